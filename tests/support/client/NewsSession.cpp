/*
 * Drives the news screens of the real main window against a scripted server. The server gives a
 * feed list with known counts and three news items. Their links lead to a port that refuses
 * connections, to a page answered late, and to a local file. Long polls are held open. Helpers
 * wait for screens and flashing states, inject classification results, and read cells, unread
 * markers and feed lines from the QML tree. openFirstFeed chains these steps: wait for the start
 * screen to flash while online, then open feed 1 and wait for its three lines and its request.
 */
#include "support/client/NewsSession.h"

#include "engine/states/MainTimerStateBeforeBlink.h"
#include "support/HttpPeer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QStringListModel>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace MainWindowFixture;

namespace NewsSession {

namespace {

// Feeds 1..16 named "Лента n"; feed n has n + 1 news and n - 1 unread ones, but feed 6 none.
QByteArray feedList()
{
    QByteArray data;
    for (int id = 1; id <= Feeds; ++id) {
        // For example, feed 3 gives news_count 4 and up_to_date 2, while the demo feed gives 0 for
        // both.
        const int news = id == DemoFeed ? 0 : id + 1;
        const int unread = id == DemoFeed ? 0 : id - 1;
        if (!data.isEmpty())
            data += ',';
        data += "\"" + QByteArray::number(id) + "\":{\"name\":\"Лента " + QByteArray::number(id)
                + "\",\"up_to_date\":" + QByteArray::number(unread) + ",\"news_count\":" + QByteArray::number(news)
                + "}";
    }
    // Every feed becomes one member, keyed by its id, inside a single data object.
    return "{\"status\":\"OK\",\"data\":{" + data + "}}";
}

} // namespace

// Binds a loopback socket to a port the system chooses but never listens, so connections to that
// port are refused while it stays reserved; m_Port stays 0 when binding fails.
DeadPort::DeadPort()
{
    m_Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Socket < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_Port = ntohs(address.sin_port);
}

DeadPort::~DeadPort()
{
    if (m_Socket >= 0)
        ::close(m_Socket);
}

void serveNews(HttpPeer& peer, quint16 dead)
{
    // Static so that the pointer handed to ServerLists stays valid after this call; each call
    // rebuilds the text.
    static QByteArray feeds;
    feeds = feedList();
    ServerLists lists;
    lists.feeds = feeds.constData();
    serveSession(peer, lists);
    // The item texts are Первая, Вторая and Третья, and the first holds an escaped line break; the
    // dead port is spliced into one link and the peer's own URL into another.
    const QByteArray news =
        "{\"status\":\"OK\",\"data\":{"
        "\"10\":{\"date\":\"2026-03-05T08:01:00Z\",\"text\":\"Третья\",\"url\":\"http://127.0.0.1:"
        + QByteArray::number(dead) + "/gone\",\"url_show_time\":30},"
        "\"20\":{\"date\":\"2026-03-05T09:02:00Z\",\"text\":\"Вторая\",\"url\":\"" + peer.url().toUtf8()
        + "/slow\",\"url_show_time\":10},"
        "\"30\":{\"date\":\"2026-03-06T10:03:00Z\",\"text\":\"Первая\\nстрока\",\"url\":\"file:///etc/hostname\","
        "\"url_show_time\":10}}}";
    peer.replyJson("GET", "/api/news/get", news);
    peer.replyJson("GET", "/api/news/unread", "{\"status\":\"OK\",\"data\":{\"3\":5}}");
    HttpPeerReply page;
    page.body = "<html><body><h1>Новость</h1></body></html>";
    page.contentType = "text/html; charset=utf-8";
    // The page arrives only after 2 s, which keeps a shown link in its loading state for a while.
    page.delayMs = 2000;
    peer.reply("GET", "/slow", page);
    peer.holdLongPolls("/sub/message_channel7.b20");
    peer.holdLongPolls("/sub/message_channelopen");
}

ProgramConfig choosingConfig(const HttpPeer& peer)
{
    ProgramConfig config = serverConfig(peer);
    // The emulated EEG and classifier run the flashing cycle without hardware; the single scheme
    // sets m_HideDialogDelay to 1.
    config.m_EegEmulator = 1;
    config.m_ClassificationEmulator = 1;
    WorkScheme scheme;
    scheme.m_HideDialogDelay = 1;
    config.m_Schemes = {scheme};
    return config;
}

MainWindowProceedAbstract* shown(MainWindow& window, int windowId)
{
    MainWindowProceedAbstract* s = window.currentScreen();
    // Null both when no screen is current and when a different window is shown.
    return s && s->windowId == windowId ? s : nullptr;
}

bool waitForWindow(MainWindow& window, int windowId, int timeoutMs)
{
    return QTest::qWaitFor([&] { return shown(window, windowId) != nullptr; }, timeoutMs);
}

bool chooseWhenFlashing(MainWindow& window, int windowId, int cell)
{
    if (!QTest::qWaitFor([&] {
            MainWindowProceedAbstract* s = shown(window, windowId);
            // Waits up to EmulatedEpochWaitMs for flashing with no classification pending.
            return s && s->currentState == STATE_BLINK && !s->classificationPending;
        }, EmulatedEpochWaitMs))
        return false;
    const QMap<int, int> result{{0, cell}};
    // Calls the window's slot by name with a map from 0 to the cell; false when the invocation
    // fails.
    return QMetaObject::invokeMethod(&window, "onNewClassificationData", QGenericArgument("QMap<int,int>", &result));
}

bool readingThenFlash(MainWindow& window)
{
    if (!QTest::qWaitFor([&] {
            MainWindowProceedAbstract* s = shown(window, WINDOW_NEWS_FEED);
            return s && s->currentState == STATE_BEFORE_BLINK;
        }, EmulatedEpochWaitMs))
        return false;
    // Gives up unless the before-blink phase lasts 3000 ms.
    if (MainTimerStateBeforeBlink::length() != 3000)
        return false;
    // Requests the blink state directly, which cuts the reading pause short.
    shown(window, WINDOW_NEWS_FEED)->requestedState = STATE_BLINK;
    return true;
}

bool startedFlashing(MainWindow& window)
{
    return QTest::qWaitFor([&] {
        MainWindowProceedAbstract* s = window.currentScreen();
        // All three must hold at once: online, on the start screen, and flashing.
        return window.m_Online && s && s->windowId == WINDOW_START && s->currentState == STATE_BLINK;
    }, EmulatedEpochWaitMs);
}

QQuickItem* cell(MainWindow& window, const QString& kind, int id)
{
    QObject* root = window.rootObject();
    // Items are found by object name and told apart by their buttonId property; an absent root
    // yields an empty list.
    const auto cells = root ? root->findChildren<QQuickItem*>(kind) : QList<QQuickItem*>();
    for (QQuickItem* c : cells) {
        if (c->property("buttonId").toInt() == id)
            return c;
    }
    return nullptr;
}

QQuickItem* feedCell(MainWindow& window, int id)
{
    return cell(window, QStringLiteral("contactbutton"), id);
}

int openLinkState(MainWindow& window)
{
    QQuickItem* c = cell(window, QStringLiteral("button"), 1);
    // -1 when button 1 is not in the tree.
    return c ? c->property("buttonState").toInt() : -1;
}

QString marker(MainWindow& window, int id)
{
    QQuickItem* c = feedCell(window, id);
    QObject* label = c ? c->findChild<QObject*>(QStringLiteral("unreadLabel")) : nullptr;
    // "?" when the feed cell or its unreadLabel child is missing.
    return label ? label->property("text").toString() : QStringLiteral("?");
}

QStringList feedLines(MainWindow& window)
{
    // The lines come from the messagesHist context property of the window's QML widget; a property
    // that is not a QStringListModel gives an empty list.
    auto* model = qobject_cast<QStringListModel*>(
        window.findChild<QQuickWidget*>()->rootContext()->contextProperty(QStringLiteral("messagesHist")).value<QObject*>());
    return model ? model->stringList() : QStringList();
}

int topItem(MainWindow& window)
{
    QObject* root = window.rootObject();
    QObject* list = root ? root->findChild<QObject*>(QStringLiteral("listMessagesHist")) : nullptr;
    // -1 when the root or listMessagesHist is absent.
    return list ? list->property("currentIndex").toInt() : -1;
}

bool sawEvent3003(const HttpPeer& peer, int window, int cell)
{
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        // A malformed extra_data parses to an empty object whose values read 0.
        const QJsonObject extra = QJsonDocument::fromJson(request.formValue("extra_data")).object();
        if (request.formValue("event") == "3003" && extra.value(QStringLiteral("window")).toInt() == window
            && extra.value(QStringLiteral("stimulId")).toInt() == cell)
            return true;
    }
    return false;
}

int newsRequests(const HttpPeer& peer, const QByteArray& feed)
{
    int count = 0;
    for (const HttpPeerRequest& r : peer.requests("/api/news/get")) {
        // Only this exact query, with the parameters in this order, counts.
        if (r.target == "/api/news/get?channel=" + feed + "&is_deleted=false&expire_check=false")
            ++count;
    }
    return count;
}

bool openFirstFeed(MainWindow& window, const HttpPeer& peer)
{
    if (!startedFlashing(window))
        return false;
    // Sets the feed id and shows the screen directly instead of choosing the feed through a flash.
    window.m_CurrentNewsFeedId = 1;
    window.showWindow(WINDOW_NEWS_FEED);
    // Three lines match the three served news, and a request for channel 1 must also have arrived,
    // each within 10 s.
    return waitForWindow(window, WINDOW_NEWS_FEED, 10000)
           && QTest::qWaitFor([&] { return feedLines(window).size() == 3 && newsRequests(peer, "1") > 0; }, 10000);
}

} // namespace NewsSession
