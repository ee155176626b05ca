#pragma once

#include "common/services/ContactInfo.h"
#include "common/services/NewsFeedInfo.h"
#include "engine/states/MainTimerStateBase.h"

#include <QList>

// Loads the contacts, chats, unread counts and news feeds once, about a second after the
// first screen's log-in, then goes on to connect the EEG; any failing request ends in an error.
// The requests run on the host's server jobs, so the screen keeps painting while they wait.
class MainTimerStateContactsRead : public MainTimerStateBase
{
public:
    explicit MainTimerStateContactsRead(MainWindowProceedAbstract* owner);

    void tick() override;

    bool dialogShown = false;
    int delayTicks = 100;

    // What the requests brought, in their order; failure names the first that failed.
    struct Loaded
    {
        QList<ContactInfo> contacts;
        bool contactsLoaded = false;
        QList<NewsFeedInfo> feeds;
        const char* failure = nullptr;
    };

private:
    void apply(const Loaded& loaded);
    void fail(const char* text);

    bool m_Requested = false;
};
