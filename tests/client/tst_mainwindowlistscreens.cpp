/*
 * Drives the real MainWindow against an HttpPeer loopback server that serves a session, fifteen
 * chats with PNG avatars, a two-message history and held long polls, while the EEG and the
 * classifier are emulated. The helpers in the anonymous namespaces wait on the current screen's
 * windowId and currentState, find QML cells by objectName and buttonId, and stand in for the
 * classifier by invoking onNewClassificationData with a one-entry map once a screen flashes. Every
 * test builds its own TempWorkDir, peer, served replies and written config before makeWindow, so
 * the window reads that config and talks to that peer. Choices are then made cell by cell and
 * checked through the log, the peer's recorded requests and files written in the work directory.
 */
#include "client/MainWindow.h"
#include "client/screens/ContactsWindowProceed.h"
#include "client/screens/NotesWindowProceed.h"
#include "engine/styling/ContactsImageProvider.h"
#include "resources/client/ClientResources.h"
#include "support/client/MainWindowFixture.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;

// The contact list, the message history and the notes in the real client: the EEG and the
// classifier emulated, cells chosen by classifier answers, the server a loopback peer with
// the notebook and fifteen chats.
class TestMainWindowListScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void contactPagesScrollAndShowAvatars();
    void countersFollowServerAndNotices();
    // Each row pairs a scheme keyboard type with the window number that choosing a chat is
    // expected to log.
    void choosingAChatOpensTheSchemesKeyboard_data();
    void choosingAChatOpensTheSchemesKeyboard();
    void notebookOpensNotesOrIsRefusedOnSectorKeyboard();
    void historyAsksForAllScrollsLeavesAndAlarms();
    void notesAreSavedAndForwarded();
    void newNoteAndUnwritableSaves();
    void emptyNotesSayTheListIsEmpty_data();
    void emptyNotesSayTheListIsEmpty();
};

namespace {

// The served chat ids run from FirstChat to FirstChat + Chats - 1, that is 20..34; serveChats
// writes the JSON "count" as a literal 15, so it has to change together with Chats.
constexpr int FirstChat = 20;
constexpr int Chats = 15;

// Builds an 8x8 PNG whose fill colour is computed from the chat id, so each avatar differs and a
// test can rebuild the same bytes to compare; for chat 21 the colour is red 147 (21*7 % 256),
// green 179 (200-21), blue 40.
QByteArray avatarPng(int chat)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor::fromRgb(chat * 7 % 256, 200 - chat, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Fifteen chats 20..34 with avatars; chat 21 has 4 unread messages.
void serveChats(HttpPeer& peer)
{
    // Static so that the buffer whose constData() is handed to lists.chats still exists after this
    // function returns; the assignment below resets it on every call.
    static QByteArray chats;
    chats = "{\"count\":15,\"results\":[";
    // Each chat's JSON points its picture at this peer's own URL, and the same iteration registers
    // the GET that answers that avatar path.
    for (int i = 0; i < Chats; ++i) {
        const int id = FirstChat + i;
        // A comma goes before every entry but the first, keeping the array valid JSON.
        if (i > 0)
            chats += ',';
        chats += "{\"id\":" + QByteArray::number(id) + ",\"name\":\"Chat " + QByteArray::number(id)
                 + "\",\"picture\":\"" + peer.url().toUtf8() + "/avatar/" + QByteArray::number(id)
                 + ".png\",\"opened\":false}";
        HttpPeerReply reply;
        reply.body = avatarPng(id);
        reply.contentType = "image/png";
        peer.reply("GET", "/avatar/" + QByteArray::number(id) + ".png", reply);
    }
    chats += "]}";
    ServerLists lists;
    lists.chats = chats.constData();
    // Only chat 21 is reported unread, with 4 messages; countersFollowServerAndNotices starts from
    // that number.
    lists.unread = "{\"status\":\"OK\",\"all_unreaded_in_chats\":{\"21\":{\"unreaded\":4}}}";
    serveSession(peer, lists);
    // The same two-message history answers for any chat id, which is why the history list is
    // expected to count 2.
    peer.replyJson("GET", "/core/api/messages_inchat/",
                   "{\"status\":\"OK\",\"messages_in_chat\":["
                   "{\"id\":3,\"from_user_id\":9,\"create_time\":\"2026-03-05T14:07:09.123456Z\",\"text\":\"hello\","
                   "\"from_user__first_name\":\"Ivan\",\"from_user__last_name\":\"P\"},"
                   "{\"id\":4,\"from_user_id\":7,\"create_time\":\"2026-03-05T14:08:09.123456Z\",\"text\":\"bye\","
                   "\"from_user__first_name\":\"Anna\",\"from_user__last_name\":\"\"}]}");
    // The alarm action and the sent message only need an OK status; the tests read the form fields
    // back from the peer's recorded requests.
    peer.replyJson("POST", "/api/actionsms/", "{\"status\":\"OK\"}");
    peer.replyJson("POST", "/api/write_message/", "{\"status\":\"OK\"}");
    // Long polls on these paths are held open rather than answered, so the client stays subscribed
    // until a test calls notify on them.
    peer.holdLongPolls("/sub/message_channel7.b20");
    peer.holdLongPolls("/sub/message_channelopen");
}

// Emulated EEG and classifier plus a single scheme whose keyboard type is the parameter; the
// default 0 is the matrix keyboard row.
ProgramConfig choosingConfig(const HttpPeer& peer, int keyboard = 0)
{
    ProgramConfig config = serverConfig(peer);
    config.m_EegEmulator = 1;
    config.m_ClassificationEmulator = 1;
    WorkScheme scheme;
    scheme.m_HideDialogDelay = 1;
    scheme.m_KeyboardType = keyboard;
    config.m_Schemes = {scheme};
    return config;
}

// Polls until a screen exists and matches both the window and the state; returns false on timeout,
// including when no screen is current.
bool waitForState(MainWindow& window, int windowId, int state, int timeoutMs = EmulatedEpochWaitMs)
{
    return QTest::qWaitFor([&] {
        MainWindowProceedAbstract* s = window.currentScreen();
        return s && s->windowId == windowId && s->currentState == state;
    }, timeoutMs);
}

// The classifier's answer for the cell, once the screen flashes, as the link hands it over.
bool chooseWhenFlashing(MainWindow& window, int windowId, int cell)
{
    // Waits for the screen to be flashing with no classification pending, so the answer arrives
    // while the screen is waiting for one.
    if (!QTest::qWaitFor([&] {
            MainWindowProceedAbstract* s = window.currentScreen();
            return s && s->windowId == windowId && s->currentState == STATE_BLINK && !s->classificationPending;
        }, EmulatedEpochWaitMs))
        return false;
    // The map's key 0 carries the chosen cell; invoking the slot by name with the "QMap<int,int>"
    // type string delivers it like the link would, and false comes back if the call cannot be
    // made.
    const QMap<int, int> result{{0, cell}};
    return QMetaObject::invokeMethod(&window, "onNewClassificationData", QGenericArgument("QMap<int,int>", &result));
}

// Logged in, the server data loaded and the start screen flashing.
bool startedFlashing(MainWindow& window)
{
    // m_Online is also required so that the server data has been loaded before a test moves off
    // the start screen.
    return QTest::qWaitFor([&] {
        MainWindowProceedAbstract* s = window.currentScreen();
        return window.m_Online && s && s->windowId == WINDOW_START && s->currentState == STATE_BLINK;
    }, EmulatedEpochWaitMs);
}

// Contact grid cells carry the objectName "contactbutton"; null comes back when the root is
// missing or no cell has that buttonId.
QQuickItem* pageCell(MainWindow& window, int id)
{
    QObject* root = window.rootObject();
    const auto cells = root ? root->findChildren<QQuickItem*>(QStringLiteral("contactbutton")) : QList<QQuickItem*>();
    for (QQuickItem* c : cells) {
        if (c->property("buttonId").toInt() == id)
            return c;
    }
    return nullptr;
}

// Returns "?" when the cell or its label is missing, so a counter comparison fails with a readable
// value instead of dereferencing null.
QString marker(MainWindow& window, int id)
{
    QQuickItem* c = pageCell(window, id);
    QObject* label = c ? c->findChild<QObject*>(QStringLiteral("unreadLabel")) : nullptr;
    return label ? label->property("text").toString() : QStringLiteral("?");
}

// Logged in, the contact list shown and counting down.
bool openContacts(MainWindow& window)
{
    // The contact list is shown only once the start screen flashes, and counts as open when its
    // cell 0 exists.
    if (!startedFlashing(window))
        return false;
    window.showWindow(WINDOW_CONTACTS);
    return QTest::qWaitFor([&] {
        MainWindowProceedAbstract* s = window.currentScreen();
        return s && s->windowId == WINDOW_CONTACTS && pageCell(window, 0);
    }, ScreenWaitMs);
}

// Matches a recorded /api/event/ request whose event is 3003 and whose extra_data JSON names the
// given window and stimulId; the tests pass window 3 for the contact list and 4 for the history.
bool sawEvent3003(const HttpPeer& peer, int window, int cell)
{
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        const QJsonObject extra = QJsonDocument::fromJson(request.formValue("extra_data")).object();
        if (request.formValue("event") == "3003" && extra.value(QStringLiteral("window")).toInt() == window
            && extra.value(QStringLiteral("stimulId")).toInt() == cell)
            return true;
    }
    return false;
}

} // namespace

void TestMainWindowListScreens::initTestCase()
{
    QVERIFY(ClientResources::load());
}

void TestMainWindowListScreens::cleanup()
{
    // Runs pending deleteLater deletions and events left by the previous test before the next one
    // builds its window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestMainWindowListScreens::contactPagesScrollAndShowAvatars()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveChats(peer);
    QVERIFY(writeConfig(choosingConfig(peer)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QVERIFY(openContacts(window));
    // Sixteen contacts: the notebook plus the fifteen served chats.
    QCOMPARE(window.m_Contacts.size(), 16);

    // Page 1: the notebook and 14 chats; scroll up disabled, down enabled.
    for (int i = 0; i < 18; ++i) {
        QQuickItem* c = pageCell(window, i);
        QVERIFY(c);
        const qreal kx = window.rootObject()->property("width").toReal() / 1920;
        const qreal ky = window.rootObject()->property("height").toReal() / 1080;
        QCOMPARE(c->position(), QPointF((215 + 265 * (i % 6)) * kx, (185 + 265 * (i / 6)) * ky));
    }
    QCOMPARE(pageCell(window, 0)->property("picture").toString(), QStringLiteral("qrc:/PICTURES/Zametki.png"));
    QCOMPARE(pageCell(window, 1)->property("picture").toString(), QStringLiteral("image://contactsimageprovider/1"));
    // Per the comment above, buttonState 2 marks the disabled scroll cell and 0 the enabled one:
    // cell 5 scrolls up, cell 17 down.
    QCOMPARE(pageCell(window, 5)->property("buttonState").toInt(), 2);
    QCOMPARE(pageCell(window, 17)->property("buttonState").toInt(), 0);
    // Image 0 the default picture, then the avatars in list order.
    const QList<QImage> images = window.contactsImageProvider()->images();
    // The provider holds the default picture at index 0 followed by one avatar per chat, sixteen
    // in all.
    QCOMPARE(images.size(), 16);
    QVERIFY(!images.at(0).isNull());
    const QImage first = images.at(1);
    QVERIFY(!first.isNull());
    // The first pixel of image 1 must equal a freshly built avatar for contact 1's id, proving the
    // avatars are stored in list order.
    QCOMPARE(first.pixelColor(0, 0), QImage::fromData(avatarPng(int(window.m_Contacts.at(1).m_Id))).pixelColor(0, 0));

    // Scrolling down shows the screen again through its countdown, on page 2.
    QVERIFY(chooseWhenFlashing(window, WINDOW_CONTACTS, 17));
    // Scrolling passes through STATE_WAIT_DIALOG before page 2 is painted, so the cell checks wait
    // with a timeout.
    QVERIFY(waitForState(window, WINDOW_CONTACTS, STATE_WAIT_DIALOG));
    QTRY_COMPARE_WITH_TIMEOUT(pageCell(window, 5)->property("buttonState").toInt(), 0, ScreenWaitMs);
    QCOMPARE(pageCell(window, 17)->property("buttonState").toInt(), 2);
    // On page 2 cell 0 shows provider image 15, the last chat, and cell 1 is hidden because no
    // chat is left for it.
    QCOMPARE(pageCell(window, 0)->property("picture").toString(), QStringLiteral("image://contactsimageprovider/15"));
    QVERIFY(!pageCell(window, 1)->isVisible());
    // The scroll choice is also reported to the server as event 3003 for window 3 and stimulus 17.
    QVERIFY(sawEvent3003(peer, 3, 17));
    // Choosing cell 5 scrolls back up, so on page 1 the up cell is disabled again.
    QVERIFY(chooseWhenFlashing(window, WINDOW_CONTACTS, 5));
    QVERIFY(waitForState(window, WINDOW_CONTACTS, STATE_WAIT_DIALOG));
    QTRY_COMPARE_WITH_TIMEOUT(pageCell(window, 5)->property("buttonState").toInt(), 2, ScreenWaitMs);
}

void TestMainWindowListScreens::countersFollowServerAndNotices()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveChats(peer);
    QVERIFY(writeConfig(choosingConfig(peer)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QVERIFY(openContacts(window));
    // Finds chat 21's index in m_Contacts; it must lie between 1 and 14 so it is a chat cell on
    // page 1, not the notebook.
    int chat21 = -1;
    for (int i = 0; i < window.m_Contacts.size(); ++i)
        chat21 = window.m_Contacts.at(i).m_Id == 21 ? i : chat21;
    QVERIFY(chat21 > 0 && chat21 < 15);
    QTRY_COMPARE_WITH_TIMEOUT(marker(window, chat21), QStringLiteral("4"), ScreenWaitMs);

    // A long-polled message for the chat adds one; the unread counts that the notice asks
    // for are held back until the test has seen that, then they replace the counter.
    // Shared with the peer's thread, which may answer after this function has returned.
    const auto release = std::make_shared<QSemaphore>();
    peer.route("GET", "/core/api/unread_messages_inchats/", [release](const HttpPeerRequest&) {
        release->tryAcquire(1, 30000);
        HttpPeerReply reply;
        reply.body = "{\"status\":\"OK\",\"all_unreaded_in_chats\":{\"21\":{\"unreaded\":7}}}";
        return reply;
    });
    // However the test ends, the peer's thread is not left waiting.
    const auto releaseOnExit = qScopeGuard([release] { release->release(1000); });
    // The notice can only be delivered once the client is actually holding that long poll.
    QVERIFY(peer.waitForHeld("/sub/message_channel7.b20", ScreenWaitMs));
    peer.notify("/sub/message_channel7.b20", "{\"type\":\"message\",\"from\":\"21\"}");
    // The notice raises the counter from 4 to 5 before the held server answer is let through.
    QTRY_COMPARE_WITH_TIMEOUT(marker(window, chat21), QStringLiteral("5"), ScreenWaitMs);
    release->release();
    // The server's answer of 7 then replaces the locally raised count rather than adding to it.
    QTRY_COMPARE_WITH_TIMEOUT(marker(window, chat21), QStringLiteral("7"), ScreenWaitMs);

    // An open chat shows "!".
    window.m_Contacts[chat21].m_Kind = WebService::KindOpenChat;
    auto* screen = dynamic_cast<ContactsWindowProceed*>(window.findWindow(WINDOW_CONTACTS));
    QVERIFY(screen);
    screen->buildPages();
    screen->showPage(0);
    emit window.webService().longPollingNewMessage(21);
    QCOMPARE(marker(window, chat21), QStringLiteral("!"));

    // The server's counts replace the counters.
    emit window.webService().onUnreadMessages({{21, 9}});
    QCOMPARE(marker(window, chat21), QStringLiteral("9"));
    // A server count of 0 leaves the label text empty rather than showing "0".
    emit window.webService().onUnreadMessages({{21, 0}});
    QCOMPARE(marker(window, chat21), QString());
}

void TestMainWindowListScreens::choosingAChatOpensTheSchemesKeyboard_data()
{
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<int>("window");
    // Keyboard type 0 expects window 0, type 4 window 7 and type 1 window 5.
    QTest::newRow("matrix keyboard") << 0 << 0;
    QTest::newRow("sector keyboard") << 4 << 7;
    QTest::newRow("three keyboards") << 1 << 5;
}

void TestMainWindowListScreens::choosingAChatOpensTheSchemesKeyboard()
{
    QFETCH(int, keyboard);
    QFETCH(int, window);
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveChats(peer);
    QVERIFY(writeConfig(choosingConfig(peer, keyboard)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& main = *w.window;
    QVERIFY(openContacts(main));
    // Cell 2 on page 1 is contact index 2, so its id is read before the choice changes anything.
    const qint64 chosen = main.m_Contacts.at(2).m_Id;
    LogTail log;
    // Opening the chat reads it, and the client asks for the unread counts again: from now on
    // the server lists no unread chat, as a real one would, so what the list shows after the
    // choice is the client's own reset, whenever that answer comes.
    peer.replyJson("GET", "/core/api/unread_messages_inchats/", "{\"status\":\"OK\",\"all_unreaded_in_chats\":{}}");

    QVERIFY(chooseWhenFlashing(main, WINDOW_CONTACTS, 2));

    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("Отображение нового окна #%1\n").arg(window)),
                             EmulatedEpochWaitMs);
    QCOMPARE(main.m_CurrentChatId, int(chosen));
    QCOMPARE(main.m_CurrentChatKind, int(WebService::KindChat));
    QTRY_VERIFY_WITH_TIMEOUT(sawEvent3003(peer, 3, 2), ScreenWaitMs);
    // Only the row whose window is WINDOW_CHAT checks that the chosen chat's history was
    // requested.
    if (window == WINDOW_CHAT) {
        // The keyboard asks for the chosen chat's history.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const HttpPeerRequest& r : peer.requests("/core/api/messages_inchat/"))
                    if (r.queryValue("chat_id") == QByteArray::number(chosen))
                        return true;
                return false;
            }(),
            ScreenWaitMs);
    }
    // The counter of the chosen chat is reset.
    auto* screen = dynamic_cast<ContactsWindowProceed*>(main.findWindow(WINDOW_CONTACTS));
    // Page 0, cell 2 is the chosen chat's entry; its unread count is expected to be reset to 0.
    QCOMPARE(screen->pages.at(0).at(2).contact.m_UnreadCount, 0);
}

void TestMainWindowListScreens::notebookOpensNotesOrIsRefusedOnSectorKeyboard()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveChats(peer);
    QVERIFY(writeConfig(choosingConfig(peer, 4)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QVERIFY(openContacts(window));
    // With the sector keyboard (type 4) choosing the notebook is refused with an info message, and
    // the contact list returns to flashing.
    QVERIFY(chooseWhenFlashing(window, WINDOW_CONTACTS, 0));
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen()->currentState == STATE_SHOW_INFO_MESSAGE, EmulatedEpochWaitMs);
    QCOMPARE(window.currentScreen()->infoText, QStringLiteral("Выберите другого пользователя"));
    QVERIFY(waitForState(window, WINDOW_CONTACTS, STATE_BLINK));
    QCOMPARE(window.currentScreen()->windowId, int(WINDOW_CONTACTS));
}

namespace {

// List screens use cells named "button", unlike the contact grid's "contactbutton".
QQuickItem* listCell(MainWindow& window, int id)
{
    QObject* root = window.rootObject();
    const auto cells = root ? root->findChildren<QQuickItem*>(QStringLiteral("button")) : QList<QQuickItem*>();
    for (QQuickItem* c : cells) {
        if (c->property("buttonId").toInt() == id)
            return c;
    }
    return nullptr;
}

// Returns -1 when no message list is found, which no count comparison in these tests accepts.
int listCount(MainWindow& window)
{
    QObject* root = window.rootObject();
    QObject* list = root ? root->findChild<QObject*>(QStringLiteral("listMessagesHist")) : nullptr;
    return list ? list->property("count").toInt() : -1;
}

bool showAndWait(MainWindow& window, int id)
{
    if (!startedFlashing(window))
        return false;
    window.showWindow(id);
    return QTest::qWaitFor([&] {
        MainWindowProceedAbstract* s = window.currentScreen();
        return s && s->windowId == id && listCell(window, 0);
    }, ScreenWaitMs);
}

bool saysInfo(MainWindow& window, const QString& text)
{
    return QTest::qWaitFor([&] {
        MainWindowProceedAbstract* s = window.currentScreen();
        return s && s->currentState == STATE_SHOW_INFO_MESSAGE && s->infoText == text;
    }, EmulatedEpochWaitMs);
}

// Returns the text of the single SavedNotes file matching the prefix; otherwise it returns a
// "files: ..." listing or "unreadable", so a failed comparison prints what was found.
QByteArray savedFile(const QString& prefix)
{
    const QStringList files = QDir(QStringLiteral("SavedNotes")).entryList({prefix + QStringLiteral("*.txt")}, QDir::Files);
    if (files.size() != 1)
        return "files: " + files.join(QLatin1Char(',')).toUtf8();
    QFile file(QStringLiteral("SavedNotes/") + files.first());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// Writes three notes A, B and C for user 7 into the work directory; a QVERIFY failure here returns
// from this helper only, though the failure is still recorded.
void writeNotes()
{
    QDir().mkpath(QStringLiteral("Notes"));
    QFile file(QStringLiteral("Notes/User_7.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<data version=\"0\"><note text=\"A\"/><note text=\"B\"/><note text=\"C\"/></data>");
}

} // namespace

void TestMainWindowListScreens::historyAsksForAllScrollsLeavesAndAlarms()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveChats(peer);
    QVERIFY(writeConfig(choosingConfig(peer)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    // The current chat and an edited note are set before the history opens so leaving it can be
    // shown to clear that note.
    window.m_CurrentChatId = 21;
    window.m_CurrentChatKind = WebService::KindChat;
    window.setEditedNote(21, QStringLiteral("заметка"));
    QVERIFY(showAndWait(window, WINDOW_VIEW_MESSAGES));
    QCOMPARE(listCell(window, 1)->property("text").toString(), QStringLiteral("Написать"));
    QCOMPARE(listCell(window, 3)->property("text").toString(), QStringLiteral("Окно\nконтактов"));
    QCOMPARE(listCell(window, 4)->property("text").toString(), QStringLiteral("Главный\nэкран"));
    QTRY_COMPARE_WITH_TIMEOUT(listCount(window), 2, ScreenWaitMs);
    // The client is expected to ask for the whole history of chat 21, passing the int maximum
    // 2147483647 as "recent".
    bool all = false;
    for (const HttpPeerRequest& r : peer.requests("/core/api/messages_inchat/"))
        all = all || (r.queryValue("chat_id") == "21" && r.queryValue("recent") == "2147483647");
    QVERIFY(all);

    // Cell 5 raises the alarm: an info message, one actionsms request with action 6 and an event
    // for window 4, cell 5.
    QVERIFY(chooseWhenFlashing(window, WINDOW_VIEW_MESSAGES, 5));
    QVERIFY(saysInfo(window, QStringLiteral("Тревога!!!")));
    QTRY_COMPARE_WITH_TIMEOUT(peer.count("/api/actionsms/"), 1, ScreenWaitMs);
    QCOMPARE(peer.requests("/api/actionsms/").first().formValue("action"), QByteArray("6"));
    QVERIFY(sawEvent3003(peer, 4, 5));

    // Scrolling keeps the screen; leaving to the contact list clears the chat's edited note.
    QVERIFY(chooseWhenFlashing(window, WINDOW_VIEW_MESSAGES, 2));
    // Cell 2 scrolls and returns the screen to STATE_BEFORE_BLINK without touching the note; cell
    // 3 leaves for the contact list and clears it.
    QVERIFY(waitForState(window, WINDOW_VIEW_MESSAGES, STATE_BEFORE_BLINK));
    QCOMPARE(window.editedNote(21), QStringLiteral("заметка"));
    QVERIFY(chooseWhenFlashing(window, WINDOW_VIEW_MESSAGES, 3));
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_CONTACTS), EmulatedEpochWaitMs);
    QCOMPARE(window.editedNote(21), QString());
}

void TestMainWindowListScreens::notesAreSavedAndForwarded()
{
    TempWorkDir dir;
    writeNotes();
    HttpPeer peer;
    QVERIFY(peer.start());
    serveChats(peer);
    QVERIFY(writeConfig(choosingConfig(peer)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QVERIFY(showAndWait(window, WINDOW_NOTES));
    // The notes come from the file written by writeNotes, in file order.
    QCOMPARE(window.notes().notes(), (QStringList{"A", "B", "C"}));
    QCOMPARE(listCell(window, 5)->property("text").toString(), QStringLiteral("Сохранить\nвсе\nзаметки"));
    QTRY_COMPARE_WITH_TIMEOUT(listCount(window), 3, ScreenWaitMs);

    // The next note, then saving it alone and all of them.
    QVERIFY(chooseWhenFlashing(window, WINDOW_NOTES, 6));
    auto* notes = dynamic_cast<NotesWindowProceed*>(window.findWindow(WINDOW_NOTES));
    QVERIFY(notes);
    QTRY_COMPARE_WITH_TIMEOUT(notes->selectedNote, 1, EmulatedEpochWaitMs);
    QVERIFY(chooseWhenFlashing(window, WINDOW_NOTES, 4));
    QTRY_COMPARE_WITH_TIMEOUT(savedFile(QStringLiteral("note_")), QByteArray("B"), EmulatedEpochWaitMs);
    QVERIFY(window.currentScreen()->infoText.startsWith(QStringLiteral("Заметка сохранена в файл: SavedNotes/note_")));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NOTES, 5));
    QTRY_COMPARE_WITH_TIMEOUT(savedFile(QStringLiteral("all_notes_")), QByteArray("A\n\nB\n\nC\n\n"), EmulatedEpochWaitMs);

    // Forwarding B: the contact list, then the chat's keyboard with B typed.
    QVERIFY(chooseWhenFlashing(window, WINDOW_NOTES, 3));
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_CONTACTS), EmulatedEpochWaitMs);
    QCOMPARE(window.m_ForwardedNoteIndex, qint64(1));
    const int chat = int(window.m_Contacts.at(1).m_Id);
    LogTail log;
    QVERIFY(chooseWhenFlashing(window, WINDOW_CONTACTS, 1));
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("Отображение нового окна #0\n")), EmulatedEpochWaitMs);
    QCOMPARE(window.chatInputText(chat), QStringLiteral("B"));
    QCOMPARE(window.editedNote(chat), QStringLiteral("B"));
    QCOMPARE(window.m_ForwardedNoteIndex, qint64(-1));
    QCOMPARE(window.m_CurrentChatId, chat);

    // Sent from the chat keyboard, B leaves the notes and their file.
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_CHAT), EmulatedEpochWaitMs);
    // Cell 43 on the chat keyboard sends the typed text; once B is sent it is removed from both
    // the notes in memory and the stored file for user 7.
    QVERIFY(chooseWhenFlashing(window, WINDOW_CHAT, 43));
    QTRY_COMPARE_WITH_TIMEOUT(peer.count("/api/write_message/"), 1, EmulatedEpochWaitMs);
    QCOMPARE(peer.requests("/api/write_message/").first().formValue("message"), QByteArray("B"));
    QTRY_COMPARE_WITH_TIMEOUT(window.notes().notes(), (QStringList{"A", "C"}), ScreenWaitMs);
    NotesStorage saved;
    saved.load(7);
    QCOMPARE(saved.notes(), (QStringList{"A", "C"}));
}

void TestMainWindowListScreens::newNoteAndUnwritableSaves()
{
    TempWorkDir dir;
    writeNotes();
    // A plain file named SavedNotes sits where the folder would go, so both saves must report
    // failure.
    QVERIFY(dir.write(QStringLiteral("SavedNotes"), "a file where the folder should be"));
    HttpPeer peer;
    QVERIFY(peer.start());
    serveChats(peer);
    QVERIFY(writeConfig(choosingConfig(peer)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    // Chat 0's input is filled beforehand so cell 7, the new note, can be shown to clear it while
    // opening window 20 titled Notepad.
    window.setChatInputText(0, QStringLiteral("старое"));
    QVERIFY(showAndWait(window, WINDOW_NOTES));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NOTES, 4));
    QVERIFY(saysInfo(window, QStringLiteral("Не удалось сохранить заметку в файл")));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NOTES, 5));
    QVERIFY(saysInfo(window, QStringLiteral("Не удалось сохранить заметки в файл")));

    LogTail log;
    QVERIFY(chooseWhenFlashing(window, WINDOW_NOTES, 7));
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("Отображение нового окна #20\n")), EmulatedEpochWaitMs);
    QCOMPARE(window.chatInputText(0), QString());
    QCOMPARE(window.m_CurrentChatId, 0);
    QCOMPARE(window.m_CurrentChatKind, 0);
    QCOMPARE(window.m_CurrentChatTitle, QStringLiteral("Notepad"));
}

void TestMainWindowListScreens::emptyNotesSayTheListIsEmpty_data()
{
    QTest::addColumn<int>("cell");
    // With no notes file, forwarding, saving one and saving all each report an empty list and
    // create no SavedNotes folder.
    QTest::newRow("forward") << 3;
    QTest::newRow("save one") << 4;
    QTest::newRow("save all") << 5;
}

void TestMainWindowListScreens::emptyNotesSayTheListIsEmpty()
{
    QFETCH(int, cell);
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveChats(peer);
    QVERIFY(writeConfig(choosingConfig(peer)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QVERIFY(showAndWait(window, WINDOW_NOTES));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NOTES, cell));
    QVERIFY(saysInfo(window, QStringLiteral("Список заметок пуст!")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("SavedNotes")));
}

QTEST_MAIN(TestMainWindowListScreens)
#include "tst_mainwindowlistscreens.moc"
