#pragma once

#include "common/eeg/EegDeviceTypes.h"

#include <QWidget>

// One screen of the console (start window, settings, calibration, graph, preview). The main
// window owns the current one, hands it the EEG data and its timer ticks while it is shown,
// and deletes it when another screen is asked for. Each screen reaches the window through a
// host interface of its own, so the settings editor needs nothing of the console.
class ConsoleScreenBase : public QWidget
{
    Q_OBJECT

public:
    explicit ConsoleScreenBase(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

    // Called once the screen sits in the window, after the translation was loaded.
    virtual void retranslate() {}
    virtual void onShown() {}
    // The 10 ms EEG tick and the 10 ms main tick of the window.
    virtual void onTimerEeg() {}
    virtual void onMainTimer(int lastTickMs) { Q_UNUSED(lastTickMs); }
    virtual void onEegData(VEXO_EEG_DEVICES device, const VEXO_EEG_DATA_LIST& samples)
    {
        Q_UNUSED(device);
        Q_UNUSED(samples);
    }
    virtual void onBatteryState(int charge) { Q_UNUSED(charge); }
    // The update check has ended without installing anything.
    virtual void onStartupCheckDone() {}
};
