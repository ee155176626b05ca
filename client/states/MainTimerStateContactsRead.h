#pragma once

#include "engine/states/MainTimerStateBase.h"

// Loads the contacts, chats, unread counts and news feeds once, about a second after the
// first screen's log-in, then goes on to connect the EEG; any failing request ends in an error.
class MainTimerStateContactsRead : public MainTimerStateBase
{
public:
    explicit MainTimerStateContactsRead(MainWindowProceedAbstract* owner);

    void tick() override;

    bool dialogShown = false;
    int delayTicks = 100;

private:
    void fail(const char* text);
};
