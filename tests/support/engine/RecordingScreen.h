#pragma once

#include "engine/screen/MainWindowProceedAbstract.h"

#include <QList>

// A screen for tests: the standard answer handling, and an action that records the chosen
// cells and then requests the state it is told to.
class RecordingScreen : public MainWindowProceedAbstract
{
public:
    RecordingScreen(ScreenHost* host, int windowId, int rows, int cols, int buttons = -1);

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void onFlashingStarted() override { ++m_FlashingStarts; }
    void requestHistory() override { ++m_HistoryRequests; }

    QList<int> m_Selected;
    int m_NextState = STATE_WAIT_DIALOG;
    int m_FlashingStarts = 0;
    int m_HistoryRequests = 0;
};
