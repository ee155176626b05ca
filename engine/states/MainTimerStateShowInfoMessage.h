#pragma once

#include "engine/states/MainTimerStateBase.h"

#include <QString>

// Shows an information text for a few seconds (shared by all screens; the game changes it),
// then pauses before flashing again.
class MainTimerStateShowInfoMessage : public MainTimerStateBase
{
public:
    static constexpr int DefaultSeconds = 5;

    MainTimerStateShowInfoMessage(MainWindowProceedAbstract* owner, const QString& text);

    void tick() override;

    static int duration();
    static void setDuration(int seconds);

    QString text;
};
