#pragma once

#include "engine/screen/MainWindowProceedAbstract.h"

class ClientScreenServices;

// Controller of the body scheme pieced from sixteen pictures (window 17): as window 16, with
// hands and feet of their own. Created by the main window on the first showing and kept.
class BodySchemePartedProceed : public MainWindowProceedAbstract
{
public:
    static constexpr int ExitCell = 16;

    BodySchemePartedProceed(ScreenHost* host, ClientScreenServices* services);
    ~BodySchemePartedProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;

private:
    ClientScreenServices* m_Services = nullptr;
};
