#pragma once

#include "common/services/ContactInfo.h"
#include "common/services/NewsFeedInfo.h"

#include <QList>

class ServerJobs;
class WebService;

// What the loading of the server data at start-up needs of the chat client's main window
// besides ScreenHost: the server client and the shared lists it fills.
class ServerDataHost
{
public:
    virtual ~ServerDataHost() = default;

    // May be null.
    virtual WebService* serverClient() = 0;
    virtual void setContacts(const QList<ContactInfo>& contacts) = 0;
    virtual void setNewsFeeds(const QList<NewsFeedInfo>& feeds) = 0;
    virtual void setOnline(bool online) = 0;
    // Where the requests run off the GUI thread; a host without one has them run in the tick.
    virtual ServerJobs* serverJobs() { return nullptr; }
};
