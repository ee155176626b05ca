#pragma once

#include "client/screens/ClientScreenProceed.h"

class ClientScreenServices;

// Controller of the start screen (window 1): the start cell leads to the main menu, the
// alarm cell alerts the carers. Accepts a choice only once the client is ready. Created by
// the main window on the first showing and kept for the run.
class StartWindowProceed : public ClientScreenProceed
{
public:
    StartWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~StartWindowProceed() override = default;

    bool acceptPrediction(int id) override;
    void onSelected(int id) override;
    void init() override;

    void raiseAlarm();

private:
    // Server data loaded, EEG present and the classifier's authorisation, or their emulation.
    bool clientReady();
    bool webEmulated();
};
