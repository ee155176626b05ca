#pragma once

#include "client/screens/ClientScreenProceed.h"

class ClientScreenServices;

// Controller of the body scheme pieced from sixteen pictures (window 17): as window 16, with
// hands and feet of their own. Created by the main window on the first showing and kept.
class BodySchemePartedProceed : public ClientScreenProceed
{
public:
    static constexpr int ExitCell = 16;

    BodySchemePartedProceed(ScreenHost* host, ClientScreenServices* services);
    ~BodySchemePartedProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;
};
