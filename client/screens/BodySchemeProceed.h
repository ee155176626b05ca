#pragma once

#include "client/screens/ClientScreenProceed.h"

#include <QString>

class ClientScreenServices;

// Controller of the body scheme with captions over one figure (window 16): the patient
// chooses where it hurts and the phrase is shown and spoken; the last cell leaves to the
// start screen. Created by the main window on the first showing and kept for the run.
class BodySchemeProceed : public ClientScreenProceed
{
public:
    static constexpr int ExitCell = 12;

    BodySchemeProceed(ScreenHost* host, ClientScreenServices* services);
    ~BodySchemeProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;

    // "У меня болит …!" for one of the sixteen parts of the pieced figure (window 17's
    // cells 0 to 15), translated; empty for any other number.
    static QString partPhrase(int part);
    // Shows and speaks the phrase; the info-message state puts it up in the dialog.
    static void complain(MainWindowProceedAbstract& screen, ClientScreenServices* services, const QString& phrase);
};
