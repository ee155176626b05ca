#pragma once

#include "client/screens/BaseChatWindowProceed.h"

// Controller of the matrix chat keyboard (window 0): the patient writes a message to the
// current chat cell by cell, with suggestions, smileys, the notes and the chat's history.
// Created by the main window on the first showing and kept for the run.
class ChatWindowProceed : public BaseChatWindowProceed
{
public:
    ChatWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~ChatWindowProceed() override = default;

    void init() override;
    void onSelected(int id) override;

private:
    void onMainPage(int id);
    void onNumbersPage(int id);
};
