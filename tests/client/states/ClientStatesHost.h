#pragma once

#include "client/states/ClientTimerStates.h"
#include "support/engine/FakeScreenHost.h"

// The fake host that makes the chat client's own timer states, as the client's main window does.
class ClientStatesHost : public FakeScreenHost
{
public:
    MainTimerStateBase* createProgramState(MainWindowProceedAbstract* screen, int state) override
    {
        return CreateClientTimerState(screen, state);
    }
};
