#pragma once

#include "client/MainWindow.h"
#include "support/client/MainWindowFixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class HttpPeer;
class QQuickItem;

// What the tests of the news screens and the browser in the real client share: a server peer
// with sixteen feeds and three news items, and the ways to reach, read and choose their cells.
namespace NewsSession {

constexpr int Feeds = 16;
// The feed that has neither news nor unread items.
constexpr int DemoFeed = 6;

// A loopback port that refuses connections for as long as this lives: bound, so that nothing
// else takes it meanwhile, but never listening.
class DeadPort
{
public:
    DeadPort();
    ~DeadPort();
    DeadPort(const DeadPort&) = delete;
    DeadPort& operator=(const DeadPort&) = delete;
    // 0 when no port could be reserved.
    quint16 port() const { return m_Port; }

private:
    int m_Socket = -1;
    quint16 m_Port = 0;
};

// Feeds 1..16 named "Лента n" (feed n has n + 1 news and n - 1 unread ones, but feed 6 none);
// the news of every feed, newest first: a local file's link, the slow page, the dead port;
// unread news counts {3: 5}; the page /slow, which answers after 2 s; held long polls.
void serveNews(HttpPeer& peer, quint16 dead);
ProgramConfig choosingConfig(const HttpPeer& peer);

MainWindowProceedAbstract* shown(MainWindow& window, int windowId);
bool waitForWindow(MainWindow& window, int windowId, int timeoutMs = MainWindowFixture::EmulatedEpochWaitMs);
// The classifier's answer for the cell, once the screen flashes, as the link hands it over.
bool chooseWhenFlashing(MainWindow& window, int windowId, int cell);
// The feed counts down 30 s of reading before it flashes: checked, then cut short.
bool readingThenFlash(MainWindow& window);
// Logged in, the server data loaded and the start screen flashing.
bool startedFlashing(MainWindow& window);
// Logged in, feed 1 open and its news shown.
bool openFirstFeed(MainWindow& window, const HttpPeer& peer);

// A cell of the shown screen by its QML object name ("button", "contactbutton") and id.
QQuickItem* cell(MainWindow& window, const QString& kind, int id);
QQuickItem* feedCell(MainWindow& window, int id);
// State of the feed's cell 1: 0 normal, 2 disabled, -1 missing.
int openLinkState(MainWindow& window);
// The unread marker's text of a feed cell.
QString marker(MainWindow& window, int id);
QStringList feedLines(MainWindow& window);
// The list's current item, which the feed shows at the top.
int topItem(MainWindow& window);
bool sawEvent3003(const HttpPeer& peer, int window, int cell);
// How many times the feed's news were asked for.
int newsRequests(const HttpPeer& peer, const QByteArray& feed);

} // namespace NewsSession
