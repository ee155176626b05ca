#pragma once

#include "engine/states/MainTimerStateBase.h"

#include <QString>

// Shows an error dialog once and holds until the screen is restarted or moved on.
class MainTimerStateShowError : public MainTimerStateBase
{
public:
    MainTimerStateShowError(MainWindowProceedAbstract* owner, const QString& text);

    void tick() override;

    QString text;
    bool shown = false;
};
