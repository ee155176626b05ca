#pragma once

#include "client/screens/ClientScreenProceed.h"
#include "support/engine/RecordingScreen.h"

// A chat-client screen for tests: RecordingScreen's handling, and it counts the reloads of its
// history that the main window asks for.
class RecordingClientScreen : public RecordingScreenOf<ClientScreenProceed>
{
public:
    using RecordingScreenOf::RecordingScreenOf;

    void requestHistory() override { ++m_HistoryRequests; }

    int m_HistoryRequests = 0;
};
