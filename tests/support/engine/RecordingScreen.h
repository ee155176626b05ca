#pragma once

#include "engine/screen/MainWindowProceedAbstract.h"

#include <QList>

// A screen for tests: the standard answer handling, and an action that records the chosen
// cells and then requests the state it is told to. Screen is the screen base it stands on
// (a program's own base takes the host as its first argument and has defaults for the rest).
template <class Screen>
class RecordingScreenOf : public Screen
{
public:
    RecordingScreenOf(ScreenHost* host, int windowId, int rows, int cols, int buttons = -1)
        : Screen(host)
    {
        this->windowId = windowId;
        this->rows = rows;
        this->cols = cols;
        this->buttonCount = buttons < 0 ? rows * cols : buttons;
    }

    bool acceptPrediction(int id) override { return this->standardAcceptPrediction(id); }
    void onSelected(int id) override
    {
        m_Selected.append(id);
        this->requestedState = m_NextState;
    }
    void onFlashingStarted() override { ++m_FlashingStarts; }

    QList<int> m_Selected;
    int m_NextState = STATE_WAIT_DIALOG;
    int m_FlashingStarts = 0;
};

using RecordingScreen = RecordingScreenOf<MainWindowProceedAbstract>;
