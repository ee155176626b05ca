#pragma once

#include "client/screens/ClientScreenProceed.h"

class ClientScreenServices;

// Controller of the message history (window 4): the whole history of the current chat
// beside six cells (scroll up, write, scroll down, contact list, main menu, alarm). Created
// by the main window on the first showing and kept for the run.
class ViewMessagesWindowProceed : public ClientScreenProceed
{
public:
    // The server's "recent" for the whole history.
    static constexpr int AllMessages = 2147483647;

    ViewMessagesWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~ViewMessagesWindowProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;
    void onMessages(const QList<ContactMessage>& messages) override;
    void refreshView() override { requestHistory(); }
    void requestHistory() override;
};
