#pragma once

#include "client/screens/ClientScreenProceed.h"

class ClientScreenServices;

// Controller of the main menu (window 2): chats, the three needs and tiredness reported to
// the carers, news feeds, memory game and the custom screen. Created by the main window on
// the first showing and kept for the run.
class MainWindowProceed : public ClientScreenProceed
{
public:
    MainWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~MainWindowProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;

private:
    // Puts the text up in the dialog for the info-message time, then flashing goes on.
    void showInfo(const QString& text);
    void openCustomScreen();
};
