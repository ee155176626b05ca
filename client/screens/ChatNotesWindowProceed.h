#pragma once

#include "client/screens/BaseChatWindowProceed.h"

// Controller of the chat keyboard in notebook mode (window 20): the same keyboard writes or
// edits a note; it sends nothing, has no history to open and returns to the notes screen.
// Created by the main window on the first showing and kept for the run.
class ChatNotesWindowProceed : public BaseChatWindowProceed
{
public:
    ChatNotesWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~ChatNotesWindowProceed() override = default;

    void init() override;
    void onSelected(int id) override;

private:
    void onMainPage(int id);
    void onNumbersPage(int id);
};
