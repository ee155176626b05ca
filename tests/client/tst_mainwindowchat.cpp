/*
 * Drives the real client's chat screens against a loopback HTTP peer, with the EEG and the
 * classifier emulated, and checks what reaches the server, the view and the speech engine. Each
 * test builds a Session, which holds the temporary work directory, the peer and the window.
 * startSession registers the server replies and writes the config before the window is made, and
 * showChat sets the current chat before showing a screen. The helpers reach the QML view through
 * object names and invokable methods: classifier answers, clicks, cell captions, the history model
 * and the input field. Server events are read back from the peer's recorded requests.
 */
#include "client/MainWindow.h"
#include "client/screens/BaseChatWindowProceed.h"
#include "client/screens/ChatPieWindowProceed.h"
#include "client/screens/ThreeKeyboardChatWindowProceed.h"
#include "resources/client/ClientResources.h"
#include "support/HttpPeer.h"
#include "support/client/MainWindowFixture.h"
#include "support/client/RecordingSpeechEngine.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QStringListModel>
#include <QtTest>

using namespace MainWindowFixture;

// The chat keyboards in the real client against a loopback server, the EEG and the classifier
// emulated: typing with suggestions, sending, the history with its speech, the numbers page and
// the pause, and the notebook writing notes to their file.
class TestMainWindowChat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after each test so that screens and models queued for deferred deletion are gone before
    // the next Session builds its own window.
    void cleanup();
    void typedMessageGoesToTheChatAndTheHistoryFollows();
    void contactGetsTheMessageByUserId();
    void kazakhDoubleKeysAndStoredSmileys();
    void numbersPageTextSurvivesThePause();
    void notebookWritesNotesAndRefusesToSend();
    void sectorKeyboardOpensInTwoStepsAndTypesInTwoChoices();
    void sectorKeyboardSendsErasesAndKeepsTextThroughThePause();
    void threeKeyboardsTypeSendAndLeaveForTheMenu();
    void threeKeyboardsKeepTextThroughThePause();
};

namespace {

// Two incoming messages around one of ours, one with markup of its own and a translation.
const char* const History =
    "{\"status\":\"OK\",\"messages_in_chat\":["
    "{\"id\":101,\"from_user_id\":11,\"create_time\":\"2026-12-14T09:05:00.123456Z\",\"text\":\"привет {smile1}\","
    "\"from_user__first_name\":\"Ivan\",\"from_user__last_name\":\"Petrov\"},"
    "{\"id\":102,\"from_user_id\":7,\"create_time\":\"2026-12-14T09:06:00.123456Z\",\"text\":\"да\","
    "\"from_user__first_name\":\"Anna\",\"from_user__last_name\":\"\"},"
    "{\"id\":103,\"from_user_id\":11,\"create_time\":\"2026-12-14T09:07:00.123456Z\",\"text\":\"2<3 & <b>x</b>\","
    "\"translated_text\":\"hi\",\"from_user__first_name\":\"Ivan\",\"from_user__last_name\":\"Petrov\"},"
    "{\"id\":104,\"from_user_id\":11,\"create_time\":\"2026-12-14T09:08:00.123456Z\",\"text\":\"{smile2}пока\","
    "\"from_user__first_name\":\"Ivan\",\"from_user__last_name\":\"Petrov\"}]}";

// Members are destroyed in reverse order, so the window goes first, then the peer it talks to, and
// then the work directory holding its config and notes.
struct Session
{
    TempWorkDir dir;
    HttpPeer peer;
    Window w;

    MainWindow& window() { return *w.window; }
    // The static_cast is justified only by the windowId check, so this returns null for any screen
    // other than the chat and the notebook, including the sector and three-keyboard screens.
    BaseChatWindowProceed* screen()
    {
        MainWindowProceedAbstract* s = w.window->currentScreen();
        return s && (s->windowId == WINDOW_CHAT || s->windowId == WINDOW_CHAT_NOTES)
                   ? static_cast<BaseChatWindowProceed*>(s)
                   : nullptr;
    }
};

// Logged in as user 7 with chat 20 ("Family", kind 2) and contact 11; the EEG and the
// classifier emulated.
bool startSession(Session& s, int language = 0)
{
    // The peer must be listening before its port is written into the config that the window reads.
    if (!s.peer.start())
        return false;
    // One contact (user 11) and one chat (id 20), so the chat and contact tests can address either
    // by id.
    ServerLists lists;
    lists.contacts = "{\"status\":\"OK\",\"contacts\":{\"a\":{\"contact_user\":11}}}";
    lists.chats = "{\"count\":1,\"results\":[{\"id\":20,\"name\":\"Family\",\"picture\":\"\",\"opened\":false}]}";
    serveSession(s.peer, lists);
    // Every history request gets the same four messages, so a refetch after sending yields
    // identical lines.
    s.peer.replyJson("GET", "/core/api/messages_inchat/", History);
    // The predictions come back lower case; the chat test expects them upper case in quickPhrases.
    s.peer.replyJson("POST", "/api/predict/",
                     "{\"status\":\"OK\",\"data\":[\"ивет\",\"осто\",\"ием\"],\"endOfWord\":\"False\",\"last_word\":\"\"}");
    s.peer.replyJson("POST", "/api/write_message/", "{\"status\":\"OK\"}");
    ProgramConfig config = serverConfig(s.peer);
    config.m_Language = language;
    config.m_EegEmulator = 1;
    config.m_ClassificationEmulator = 1;
    WorkScheme scheme;
    // A one-unit dialog delay keeps the countdown before flashing short enough for the tests'
    // timeouts.
    scheme.m_HideDialogDelay = 1;
    config.m_Schemes = {scheme};
    // The config is written before makeWindow because the window reads it when it is built; a
    // failed write ends the session early.
    if (!writeConfig(config))
        return false;
    s.w = makeWindow({"-debugtab"});
    // False if the client has not reported itself online within 20 s, which covers the login and
    // list requests served above.
    return QTest::qWaitFor([&] { return s.w.window->m_Online; }, 20000);
}

// The chat id and kind must be set before showWindow, because the screen reads them when it is
// built. Waiting for m_RequestedWindow to return to -1 as well as for the windowId makes sure no
// further window change is still pending.
bool showChat(Session& s, int window, int chatId, int kind)
{
    s.window().m_CurrentChatId = chatId;
    s.window().m_CurrentChatKind = kind;
    s.window().showWindow(window);
    return QTest::qWaitFor(
        [&] {
            MainWindowProceedAbstract* screen = s.window().currentScreen();
            // The sector keyboard is initialised by its second change, as window 9.
            return screen && screen->windowId == window && s.window().m_RequestedWindow == -1;
        },
        10000);
}

// The sectors of the sector keyboard by id.
QList<QQuickItem*> sectors(MainWindow& window)
{
    // With no root object this returns an empty list, which the callers' size checks catch.
    QObject* root = window.rootObject();
    QList<QQuickItem*> out;
    if (root) {
        const auto found = root->findChildren<QQuickItem*>(QStringLiteral("piePiece"));
        for (QQuickItem* p : found)
            out.append(p);
    }
    // Sorting by buttonId makes the list index equal the sector id, so with eight pieces at(2) is
    // sector 2.
    std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->property("buttonId").toInt() < b->property("buttonId").toInt();
    });
    return out;
}

// Returns null while another window is shown, so it can serve directly as a QTRY condition.
template<typename Screen>
Screen* shown(Session& s, int window)
{
    MainWindowProceedAbstract* screen = s.window().currentScreen();
    return screen && screen->windowId == window ? static_cast<Screen*>(screen) : nullptr;
}

// The classifier's answer naming the cell, once the screen flashes and waits for one.
bool answer(Session& s, int value)
{
    // Sending an answer outside the flashing state, or while one is still pending, would not count
    // as a choice, so this waits up to one emulated epoch first.
    MainWindowProceedAbstract* screen = s.window().currentScreen();
    if (!QTest::qWaitFor([&] { return screen->currentState == STATE_BLINK && !screen->classificationPending; },
                         EmulatedEpochWaitMs))
        return false;
    // A single-entry map whose key 0 carries the chosen cell id; for example, value 3 on the
    // sector keyboard opens page 3.
    const QMap<int, int> result{{0, value}};
    return QMetaObject::invokeMethod(&s.window(), "onNewClassificationData",
                                     QGenericArgument("QMap<int,int>", &result));
}

// A click on the cell, as the view reports it.
bool click(Session& s, int id)
{
    // Goes through the view's own buttonClicked, so it takes the same path as a real click rather
    // than calling onSelected directly.
    QObject* root = s.window().rootObject();
    return root && QMetaObject::invokeMethod(root, "buttonClicked", Q_ARG(int, id));
}

// Unlocks the pause screen (a choice, and one more to confirm).
bool unlockPause(Session& s)
{
    // The screen must be WINDOW_BLOCKED before the two selections; the first unlocks and the
    // second confirms.
    if (!QTest::qWaitFor([&] { return shown<MainWindowProceedAbstract>(s, WINDOW_BLOCKED); }, 10000))
        return false;
    s.window().currentScreen()->onSelected(0);
    s.window().currentScreen()->onSelected(0);
    return true;
}

// Returns the caption of the first button with that id, or an empty string when there is no root
// or no such button.
QString cellText(MainWindow& window, int id)
{
    QObject* root = window.rootObject();
    const auto cells = root ? root->findChildren<QQuickItem*>(QStringLiteral("button")) : QList<QQuickItem*>();
    for (QQuickItem* c : cells) {
        if (c->property("buttonId").toInt() == id)
            return c->property("text").toString();
    }
    return QString();
}

// Buttons with a negative buttonId are counted as not selectable; for example, a 5 by 6 numbers
// page gives 30.
int selectableCells(MainWindow& window)
{
    QObject* root = window.rootObject();
    int count = 0;
    for (QQuickItem* c : root->findChildren<QQuickItem*>(QStringLiteral("button")))
        count += c->property("buttonId").toInt() >= 0 ? 1 : 0;
    return count;
}

// The model hangs off the historyList item's model property. Null until the list exists and holds
// a QStringListModel.
QStringListModel* historyModel(MainWindow& window)
{
    QObject* root = window.rootObject();
    QObject* list = root ? root->findChild<QObject*>(QStringLiteral("historyList")) : nullptr;
    return list ? qobject_cast<QStringListModel*>(list->property("model").value<QObject*>()) : nullptr;
}

// -1 means the input field is not there, which keeps it distinct from an empty field at 0.
int inputLength(MainWindow& window)
{
    QObject* root = window.rootObject();
    QObject* input = root ? root->findChild<QObject*>(QStringLiteral("inputField")) : nullptr;
    return input ? input->property("length").toInt() : -1;
}

// The parameters of each event of the code that reached the server, in order.
QList<QJsonObject> events(const HttpPeer& peer, const QByteArray& code)
{
    // Keeps only the requests whose event form field equals the code, in the order they arrived.
    // Their extra_data parsed as JSON; a value that fails to parse gives an empty object.
    QList<QJsonObject> out;
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        if (request.formValue("event") == code)
            out.append(QJsonDocument::fromJson(request.formValue("extra_data")).object());
    }
    return out;
}

} // namespace

void TestMainWindowChat::initTestCase()
{
    QVERIFY(ClientResources::load());
}

void TestMainWindowChat::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Group chat 20 (kind 2) from quick phrases through the spoken history, typing, a suggestion,
// erasing and sending, and then the server's event log.
void TestMainWindowChat::typedMessageGoesToTheChatAndTheHistoryFollows()
{
    Session s;
    QVERIFY(startSession(s));
    QVERIFY(showChat(s, WINDOW_CHAT, 20, 2));
    MainWindow& window = s.window();

    // The empty text shows the quick phrases.
    QCOMPARE(cellText(window, 0), QStringLiteral("ПРИВЕТ!"));
    QCOMPARE(cellText(window, 9), QStringLiteral("КАК ДЕЛА?"));
    QCOMPARE(cellText(window, 18), QStringLiteral("ОТЛИЧНО"));

    // The history: the last six messages of the chat, lines with pictures, markup as written.
    QTRY_COMPARE_WITH_TIMEOUT(s.peer.count("/core/api/messages_inchat/"), 1, ScreenWaitMs);
    // The history request names the chat and asks for the six most recent messages.
    const HttpPeerRequest request = s.peer.requests("/core/api/messages_inchat/").first();
    QCOMPARE(request.queryValue("chat_id"), QByteArray("20"));
    QCOMPARE(request.queryValue("recent"), QByteArray("6"));
    QTRY_VERIFY_WITH_TIMEOUT(historyModel(window) && historyModel(window)->rowCount() == 4, ScreenWaitMs);
    // A QPointer is kept so the test can later see that this model is deleted once the history is
    // replaced.
    QPointer<QStringListModel> firstModel = historyModel(window);
    const QStringList lines = firstModel->stringList();
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("<b>(09:05) Ivan Petrov:</b> ПРИВЕТ <img src=\"file:")),
             qPrintable(lines.at(0)));
    // Messages from the logged-in user 7 are shown as "Я", and text is upper-cased.
    QCOMPARE(lines.at(1), QStringLiteral("<b>(09:06) Я:</b> ДА"));
    // Markup in the message is escaped, not rendered, and a translated_text is appended in
    // brackets.
    QCOMPARE(lines.at(2), QStringLiteral("<b>(09:07) Ivan Petrov:</b> 2&lt;3 &amp; &lt;B&gt;X&lt;/B&gt; (HI)"));

    // Three incoming messages, spoken once each in order, without their smileys.
    QTRY_COMPARE_WITH_TIMEOUT(s.w.speech->m_Said.size(), 1, ScreenWaitMs);
    s.w.speech->finish();
    QTRY_COMPARE_WITH_TIMEOUT(s.w.speech->m_Said.size(), 2, ScreenWaitMs);
    s.w.speech->finish();
    QTRY_COMPARE_WITH_TIMEOUT(s.w.speech->m_Said.size(), 3, ScreenWaitMs);
    s.w.speech->finish();
    // Only the three messages from user 11 are spoken. Smiley tokens are dropped, which leaves the
    // trailing space in the first and strips the second's leading smiley.
    QCOMPARE(s.w.speech->m_Said, (QStringList{"ПРИВЕТ ", "HI", "ПОКА"}));

    // A letter chosen by the classifier, then a suggestion from the server's predictions.
    BaseChatWindowProceed* screen = s.screen();
    // The caption is read before the choice, because the typed text is expected to equal it.
    const QString letter = cellText(window, 1);
    QTRY_VERIFY_WITH_TIMEOUT(screen->currentState == STATE_BLINK && !screen->classificationPending,
                             EmulatedEpochWaitMs);
    const QMap<int, int> answer{{0, 1}};
    // Answer value 1 names cell 1, the same cell whose caption was read above.
    QVERIFY(QMetaObject::invokeMethod(&window, "onNewClassificationData", QGenericArgument("QMap<int,int>", &answer)));
    QTRY_COMPARE_WITH_TIMEOUT(screen->typedText(), letter, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(s.peer.count("/api/predict/"), 1, ScreenWaitMs);
    QCOMPARE(s.peer.requests("/api/predict/").first().formValue("string"), letter.toUtf8());
    QTRY_COMPARE_WITH_TIMEOUT(screen->quickPhrases, (QStringList{"ИВЕТ", "ОСТО", "ИЕМ"}), ScreenWaitMs);
    // Shown when it came within 3 s of the typing; the machine may have been slower.
    screen->showPredictionButtons();
    // The second prediction, "осто", is expected at cell 9, where the quick phrase sat before.
    QCOMPARE(cellText(window, 9), QStringLiteral("ОСТО"));
    screen->onSelected(9);
    QCOMPARE(screen->typedText(), letter + QStringLiteral("ОСТО"));
    // Cell 42 removes one character here: "ОСТО" becomes "ОСТ".
    screen->onSelected(42);
    QCOMPARE(screen->typedText(), letter + QStringLiteral("ОСТ"));

    // Sending posts the text to the chat and empties the field; the confirmation brings
    // event 3004 and the history again.
    screen->onSelected(43);
    QCOMPARE(inputLength(window), 0);
    QCOMPARE(cellText(window, 0), QStringLiteral("ПРИВЕТ!"));
    QTRY_COMPARE_WITH_TIMEOUT(s.peer.count("/api/write_message/"), 1, ScreenWaitMs);
    const HttpPeerRequest sent = s.peer.requests("/api/write_message/").first();
    QCOMPARE(sent.formValue("chat_id"), QByteArray("20"));
    // For a group chat the message carries chat_id and never to_user_id.
    QVERIFY(!sent.hasFormField("to_user_id"));
    QCOMPARE(QString::fromUtf8(sent.formValue("message")), letter + QStringLiteral("ОСТ"));
    QTRY_COMPARE_WITH_TIMEOUT(eventCount(s.peer, "3004"), 1, ScreenWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(s.peer.count("/core/api/messages_inchat/"), 2, ScreenWaitMs);
    QCOMPARE(s.peer.requests("/core/api/messages_inchat/").last().queryValue("recent"), QByteArray("6"));
    QTRY_VERIFY_WITH_TIMEOUT(historyModel(window) && historyModel(window) != firstModel.data(), ScreenWaitMs);
    // The replaced history goes; the same messages are not spoken again.
    QTRY_VERIFY_WITH_TIMEOUT(firstModel.isNull(), ScreenWaitMs);
    QCOMPARE(s.w.speech->m_Said.size(), 3);

    // What the server's event log got, parameters as the screen names them.
    QTRY_COMPARE_WITH_TIMEOUT(eventCount(s.peer, "3001"), 1, ScreenWaitMs);
    // At least four choice events. The first two are the letter at cell 1 and the suggestion at
    // cell 9, both on window 0.
    const QList<QJsonObject> choices = events(s.peer, "3003");
    QVERIFY(choices.size() >= 4);
    QCOMPARE(choices.at(0).value("window").toInt(), 0);
    QCOMPARE(choices.at(0).value("stimulId").toInt(), 1);
    QCOMPARE(choices.at(0).value("stimulText").toString(), letter);
    QCOMPARE(choices.at(1).value("stimulId").toInt(), 9);
    QCOMPARE(choices.at(1).value("stimulText").toString(), QStringLiteral("ОСТО"));
    // The 3001 event records the text as it stood before the erase: letter plus "ОСТО", not "ОСТ".
    const QJsonObject erase = events(s.peer, "3001").first();
    QCOMPARE(erase.value("window").toInt(), 0);
    QCOMPARE(erase.value("text").toString(), letter + QStringLiteral("ОСТО"));
}

// Id 11 with kind 3 is a contact, so the message carries to_user_id and never chat_id.
void TestMainWindowChat::contactGetsTheMessageByUserId()
{
    Session s;
    QVERIFY(startSession(s));
    QVERIFY(showChat(s, WINDOW_CHAT, 11, 3));
    BaseChatWindowProceed* screen = s.screen();
    screen->onSelected(1);
    const QString typed = screen->typedText();
    screen->onSelected(43);
    QTRY_COMPARE_WITH_TIMEOUT(s.peer.count("/api/write_message/"), 1, ScreenWaitMs);
    const HttpPeerRequest sent = s.peer.requests("/api/write_message/").first();
    QCOMPARE(sent.formValue("to_user_id"), QByteArray("11"));
    QVERIFY(!sent.hasFormField("chat_id"));
    QCOMPARE(QString::fromUtf8(sent.formValue("message")), typed);
}

// Language 3. The stored text "AB{smile2}C" splits into four parts (A, B, {smile2}, C), and each
// cell-42 selection removes one whole part, the smiley included.
void TestMainWindowChat::kazakhDoubleKeysAndStoredSmileys()
{
    Session s;
    QVERIFY(startSession(s, 3));
    s.window().setChatInputText(20, QStringLiteral("AB{smile2}C"));
    QVERIFY(showChat(s, WINDOW_CHAT, 20, 2));
    MainWindow& window = s.window();
    BaseChatWindowProceed* screen = s.screen();
    QCOMPARE(screen->parts.size(), 4);
    screen->onSelected(42);
    QCOMPARE(screen->typedText(), QStringLiteral("AB{smile2}"));
    screen->onSelected(42);
    QCOMPARE(screen->typedText(), QStringLiteral("AB"));
    screen->onSelected(42);
    screen->onSelected(42);
    QCOMPARE(screen->typedText(), QString());

    // Cell 4 carries two letters. The first selection types Қ, and a second selection of the same
    // cell replaces it with В instead of appending.
    QCOMPARE(cellText(window, 4), QStringLiteral("Қ(В)"));
    QCOMPARE(cellText(window, 6), QStringLiteral("А"));
    screen->onSelected(4);
    screen->onSelected(4);
    QCOMPARE(screen->typedText(), QStringLiteral("В"));
    screen->onSelected(42);
    // Trace: 4 types Қ, 6 types А, and 4 after a different cell starts a new Қ, giving "ҚАҚ".
    for (int id : {4, 6, 4})
        screen->onSelected(id);
    QCOMPARE(screen->typedText(), QStringLiteral("ҚАҚ"));
    // Typed text is mirrored into the window's per-chat store while the screen is open.
    QCOMPARE(window.chatInputText(20), QStringLiteral("ҚАҚ"));
}

void TestMainWindowChat::numbersPageTextSurvivesThePause()
{
    Session s;
    QVERIFY(startSession(s));
    QVERIFY(showChat(s, WINDOW_CHAT, 20, 2));
    MainWindow& window = s.window();
    BaseChatWindowProceed* screen = s.screen();
    // One letter, then cell 41 switches to the numbers page, which has a 5 by 6 grid.
    screen->onSelected(1);
    screen->onSelected(41);
    QCOMPARE(screen->rows, 5);
    QCOMPARE(screen->cols, 6);
    QCOMPARE(selectableCells(window), 30);
    // The keyboard's own page event, beside the window changes' events without "numeric".
    const auto pageEvents = [&] {
        QList<QJsonObject> out;
        for (const QJsonObject& e : events(s.peer, "3002")) {
            if (e.contains(QStringLiteral("numeric")))
                out.append(e);
        }
        return out;
    };
    QTRY_COMPARE_WITH_TIMEOUT(pageEvents().size(), 1, ScreenWaitMs);
    const QJsonObject toNumbers = pageEvents().first();
    QCOMPARE(toNumbers.value("window").toInt(), 0);
    QCOMPARE(toNumbers.value("to_window").toInt(), 0);
    QCOMPARE(toNumbers.value("numeric").toInt(), 1);

    // These four cells each add one smiley token, so the letter plus four smileys make five parts.
    for (int id : {4, 5, 10, 11})
        screen->onSelected(id);
    const QString typed = screen->typedText();
    QVERIFY(typed.endsWith(QStringLiteral("{smile1}{smile2}{smile3}{smile4}")));
    QCOMPARE(screen->parts.size(), 5);

    // Cell 17 on this page leads to the pause screen.
    screen->onSelected(17);
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen() && window.currentScreen()->windowId == WINDOW_BLOCKED, ScreenWaitMs);
    // Unlock, and once more to confirm.
    window.currentScreen()->onSelected(0);
    window.currentScreen()->onSelected(0);
    QTRY_VERIFY_WITH_TIMEOUT(s.screen() && s.screen()->windowId == WINDOW_CHAT, ScreenWaitMs);
    // After unlocking, the chat comes back on page 0 with the text and its five parts kept, and a
    // second page event with numeric 0.
    QCOMPARE(s.screen()->page, 0);
    QCOMPARE(s.screen()->typedText(), typed);
    QCOMPARE(s.screen()->parts.size(), 5);
    QTRY_COMPARE_WITH_TIMEOUT(pageEvents().size(), 2, ScreenWaitMs);
    QCOMPARE(pageEvents().last().value("to_window").toInt(), 18);
    QCOMPARE(pageEvents().last().value("numeric").toInt(), 0);
}

// The notebook (WINDOW_CHAT_NOTES, chat 0) types like a chat but refuses cells 43 and 36 with a
// message, keeps the text and stays on its window.
void TestMainWindowChat::notebookWritesNotesAndRefusesToSend()
{
    Session s;
    QVERIFY(startSession(s));
    QVERIFY(showChat(s, WINDOW_CHAT_NOTES, 0, 0));
    BaseChatWindowProceed* screen = s.screen();
    screen->onSelected(1);
    screen->onSelected(2);
    const QString note = screen->typedText();

    screen->onSelected(43);
    QCOMPARE(screen->infoText, QStringLiteral("Нельзя отправлять сообщения из блокнота"));
    screen->onSelected(36);
    QCOMPARE(screen->infoText, QStringLiteral("Истории сообщений с блокнотом не существует."));
    QCOMPARE(screen->typedText(), note);
    QVERIFY(s.window().currentScreen()->windowId == WINDOW_CHAT_NOTES);

    // Cell 27 saves the note into Notes/User_7.xml under the work directory, named after the
    // logged-in user 7.
    screen->onSelected(27);
    QCOMPARE(screen->infoText, QStringLiteral("Сообщение добавлено в заметки!"));
    QFile file(s.dir.filePath(QStringLiteral("Notes/User_7.xml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("text=\"%1\"").arg(note)));
    // The save empties the text, so a second save right away asks for a message instead.
    screen->onSelected(27);
    QCOMPARE(screen->infoText, QStringLiteral("Введите сообщение для сохранения"));

    // Typing the same two cells reproduces the same note, so saving it again is refused as a
    // duplicate. Nothing is ever posted to write_message.
    screen->onSelected(1);
    screen->onSelected(2);
    screen->onSelected(27);
    QCOMPARE(screen->infoText, QStringLiteral("Сообщение уже есть в заметках!"));
    QVERIFY(s.peer.count("/api/write_message/") == 0);
}

void TestMainWindowChat::sectorKeyboardOpensInTwoStepsAndTypesInTwoChoices()
{
    Session s;
    QVERIFY(startSession(s));
    MainWindow& window = s.window();
    // The log tail shows when the screen is initialised and which window numbers were shown.
    LogTail log;
    QElapsedTimer shownAfter;
    shownAfter.start();
    window.m_CurrentChatId = 20;
    window.m_CurrentChatKind = 2;
    window.showWindow(WINDOW_CHAT_PIE);
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("Инициализация окна секторальной клавиатуры")), 10000);
    // Two changes of 200 ms each before the screen is initialised.
    QVERIFY2(shownAfter.elapsed() >= 390, qPrintable(QString::number(shownAfter.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("Отображение нового окна #9")), ScreenWaitMs);
    ChatPieWindowProceed* screen = shown<ChatPieWindowProceed>(s, WINDOW_CHAT_PIE);
    QVERIFY(screen);
    // Windows 7 and 9 are each shown once and the screen is initialised once, so no change is
    // repeated.
    QCOMPARE(log.text().count(QStringLiteral("Отображение нового окна #7\n")), 1);
    QCOMPARE(log.text().count(QStringLiteral("Отображение нового окна #9\n")), 1);
    QCOMPARE(log.text().count(QStringLiteral("Инициализация окна секторальной клавиатуры")), 1);

    QList<QQuickItem*> pieces = sectors(window);
    QCOMPARE(pieces.size(), 8);
    QCOMPARE(pieces.at(1)->property("text").toString(), QStringLiteral("А Б В Г Д Е"));
    QCOMPARE(pieces.at(6)->property("text").toString(), QStringLiteral("Ю Я _ , . ?"));

    // One sector lit per flash, moved out from its rest position.
    QTRY_VERIFY_WITH_TIMEOUT(screen->currentState == STATE_BLINK, EmulatedEpochWaitMs);
    int litSeen = 0;
    int mostLit = 0;
    // litSeen adds up lit sectors across polls until three have been seen, while mostLit keeps the
    // largest count in any one poll, which must be 1.
    const auto countLit = [&] {
        int lit = 0;
        for (QQuickItem* p : sectors(window))
            lit += p->property("buttonState").toInt() == 1 ? 1 : 0;
        mostLit = qMax(mostLit, lit);
        litSeen += lit;
        return litSeen >= 3;
    };
    QTRY_VERIFY_WITH_TIMEOUT(countLit(), EmulatedEpochWaitMs);
    QCOMPARE(mostLit, 1);

    // Group 3 by the classifier, its cell 2 by a click.
    QVERIFY(answer(s, 3));
    QTRY_COMPARE_WITH_TIMEOUT(screen->page, 3, 10000);
    QCOMPARE(sectors(window).at(2)->property("text").toString(), QStringLiteral("Н"));
    QTRY_VERIFY_WITH_TIMEOUT(screen->currentState == STATE_BLINK, EmulatedEpochWaitMs);
    QVERIFY(click(s, 2));
    QTRY_COMPARE_WITH_TIMEOUT(screen->typedText(), QStringLiteral("Н"), 10000);
    QCOMPARE(window.chatInputText(20), QStringLiteral("Н"));
    QCOMPARE(screen->page, 0);

    // One choice event on window 7 and exactly one page event (subscreen 3). This keyboard never
    // asks for predictions while typing.
    QTRY_COMPARE_WITH_TIMEOUT(events(s.peer, "3003").size(), 1, ScreenWaitMs);
    const QJsonObject typed = events(s.peer, "3003").first();
    QCOMPARE(typed.value("window").toInt(), 7);
    QCOMPARE(typed.value("stimulId").toInt(), 2);
    QCOMPARE(typed.value("stimulText").toString(), QStringLiteral("Н"));
    QList<QJsonObject> pages;
    for (const QJsonObject& e : events(s.peer, "3002")) {
        if (e.contains(QStringLiteral("subscreen")))
            pages.append(e);
    }
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().value("window").toInt(), 7);
    QCOMPARE(pages.first().value("to_window").toInt(), 7);
    QCOMPARE(pages.first().value("subscreen").toInt(), 3);
    QCOMPARE(s.peer.count("/api/predict/"), 0);
}

void TestMainWindowChat::sectorKeyboardSendsErasesAndKeepsTextThroughThePause()
{
    Session s;
    QVERIFY(startSession(s));
    MainWindow& window = s.window();
    // The input text and the edited note of chat 20 are set apart, so the test can show that
    // sending clears one and not the other.
    window.setChatInputText(20, QStringLiteral("ДАТ"));
    window.setEditedNote(20, QStringLiteral("ДА"));
    QVERIFY(showChat(s, WINDOW_CHAT_PIE, 20, 2));
    ChatPieWindowProceed* screen = shown<ChatPieWindowProceed>(s, WINDOW_CHAT_PIE);
    QVERIFY(screen);
    QCOMPARE(screen->typedText(), QStringLiteral("ДАТ"));

    // Cell 0 of a letter page returns without typing.
    screen->onSelected(2);
    screen->onSelected(0);
    QCOMPARE(screen->page, 0);
    QCOMPARE(screen->typedText(), QStringLiteral("ДАТ"));
    // Backspace on a letter page returns to the overview through the countdown, on the
    // overview it is followed by the pause before flashing.
    screen->onSelected(4);
    screen->onSelected(7);
    QCOMPARE(screen->page, 0);
    QCOMPARE(screen->requestedState, int(STATE_WAIT_DIALOG));
    QCOMPARE(screen->typedText(), QStringLiteral("ДА"));
    screen->onSelected(7);
    QCOMPARE(screen->requestedState, int(STATE_BEFORE_BLINK));
    QTRY_COMPARE_WITH_TIMEOUT(screen->currentState, int(STATE_BEFORE_BLINK), 10000);
    QCOMPARE(screen->typedText(), QStringLiteral("Д"));

    // The pause in the middle of typing, and back: two changes again, the text kept.
    QVERIFY(answer(s, MainWindowProceedAbstract::PauseAnswer));
    QVERIFY(unlockPause(s));
    QTRY_VERIFY_WITH_TIMEOUT(shown<ChatPieWindowProceed>(s, WINDOW_CHAT_PIE), 10000);
    screen = shown<ChatPieWindowProceed>(s, WINDOW_CHAT_PIE);
    QTRY_COMPARE_WITH_TIMEOUT(screen->typedText(), QStringLiteral("Д"), ScreenWaitMs);

    // The restored text asked for suggestions; sending asks for none.
    QTRY_VERIFY_WITH_TIMEOUT(s.peer.count("/api/predict/") > 0, ScreenWaitMs);
    const int predictions = s.peer.count("/api/predict/");
    // Cell 0 on the overview sends the text to chat 20, clears the field and the stored input, and
    // leaves the edited note "ДА" as it was.
    screen->onSelected(0);
    QTRY_COMPARE_WITH_TIMEOUT(s.peer.count("/api/write_message/"), 1, ScreenWaitMs);
    const HttpPeerRequest sent = s.peer.requests("/api/write_message/").first();
    QCOMPARE(sent.formValue("chat_id"), QByteArray("20"));
    QCOMPARE(QString::fromUtf8(sent.formValue("message")), QStringLiteral("Д"));
    QCOMPARE(inputLength(window), 0);
    QCOMPARE(window.chatInputText(20), QString());
    QCOMPARE(window.editedNote(20), QStringLiteral("ДА"));
    QTest::qWait(200);
    QCOMPARE(s.peer.count("/api/predict/"), predictions);

    // Two erase events. The first, on window 7, holds the text before the erase, "ДАТ".
    QTRY_COMPARE_WITH_TIMEOUT(events(s.peer, "3001").size(), 2, ScreenWaitMs);
    QCOMPARE(events(s.peer, "3001").first().value("window").toInt(), 7);
    QCOMPARE(events(s.peer, "3001").first().value("text").toString(), QStringLiteral("ДАТ"));
    QList<QJsonObject> back;
    // Exactly one return to subscreen 0 is logged, though several returns happened.
    for (const QJsonObject& e : events(s.peer, "3002")) {
        if (e.contains(QStringLiteral("subscreen")) && e.value("subscreen").toInt() == 0)
            back.append(e);
    }
    QCOMPARE(back.size(), 1);
}

// Starts on keyboard 1 with a 5 by 4 grid of 20 cells. The greyed blocks still carry captions, so
// letters from other keyboards are found among the buttons.
void TestMainWindowChat::threeKeyboardsTypeSendAndLeaveForTheMenu()
{
    Session s;
    QVERIFY(startSession(s));
    QVERIFY(showChat(s, WINDOW_THREE_KEYBOARD_CHAT, 20, 2));
    MainWindow& window = s.window();
    auto* screen = shown<ThreeKeyboardChatWindowProceed>(s, WINDOW_THREE_KEYBOARD_CHAT);
    QVERIFY(screen);
    QCOMPARE(screen->keyboard, 1);
    QCOMPARE(screen->rows, 5);
    QCOMPARE(screen->cols, 4);
    QCOMPARE(selectableCells(window), 20);
    QCOMPARE(cellText(window, 0), QStringLiteral("О"));
    // All three blocks show their keys: the greyed ones keep their captions.
    QStringList captions;
    for (QQuickItem* c : window.rootObject()->findChildren<QQuickItem*>(QStringLiteral("button")))
        captions << c->property("text").toString();
    QVERIFY(captions.contains(QStringLiteral("Ы")));
    QVERIFY(captions.contains(QStringLiteral("Щ")));
    QTRY_VERIFY_WITH_TIMEOUT(historyModel(window) && historyModel(window)->rowCount() == 4, ScreenWaitMs);
    const int eventsBefore = s.peer.count("/api/event/");

    // ПРИВЕТ on K2 (a letter by the classifier, the others by clicks), smiley 1 on K3, "!" on K1.
    QVERIFY(answer(s, 11));
    QTRY_COMPARE_WITH_TIMEOUT(screen->plainText(), QStringLiteral("П"), 10000);
    for (int id : {6, 3, 9, 2, 5})
        screen->onSelected(id);
    // Cell 19 changes keyboard; the first change widens the grid to 5 columns and 25 cells.
    screen->onSelected(19);
    QCOMPARE(screen->cols, 5);
    QCOMPARE(selectableCells(window), 25);
    screen->onSelected(19);
    screen->onSelected(23);
    screen->onSelected(16);
    QCOMPARE(screen->plainText(), QStringLiteral("ПРИВЕТ{smile}!"));
    // Cell 17 erases one part at a time: "!" and then the whole {smile}.
    screen->onSelected(17);
    QCOMPARE(screen->plainText(), QStringLiteral("ПРИВЕТ{smile}"));
    screen->onSelected(17);
    QCOMPARE(screen->plainText(), QStringLiteral("ПРИВЕТ"));
    screen->onSelected(19);
    screen->onSelected(19);
    screen->onSelected(23);
    screen->onSelected(16);
    // After cell 18, the same cell 17 sends instead of erasing; the posted text keeps its {smile}
    // token.
    screen->onSelected(18);
    screen->onSelected(17);
    QTRY_COMPARE_WITH_TIMEOUT(s.peer.count("/api/write_message/"), 1, ScreenWaitMs);
    QCOMPARE(QString::fromUtf8(s.peer.requests("/api/write_message/").first().formValue("message")),
             QStringLiteral("ПРИВЕТ{smile}!"));
    QCOMPARE(inputLength(window), 0);

    // Typed again and left by the arrow: stored as plain text, the main menu next.
    screen->onSelected(1);
    screen->onSelected(19);
    screen->onSelected(19);
    // Cell 22 leaves for the main menu and stores "А{smile}" as plain text. Reopened in the
    // ordinary chat it splits into eight one-character parts, not a letter and a smiley.
    screen->onSelected(22);
    QCOMPARE(window.chatInputText(20), QStringLiteral("А{smile}"));
    QTRY_VERIFY_WITH_TIMEOUT(shown<MainWindowProceedAbstract>(s, WINDOW_MAIN), 10000);
    QVERIFY(showChat(s, WINDOW_CHAT, 20, 2));
    QCOMPARE(s.screen()->typedText(), QStringLiteral("А{smile}"));
    QCOMPARE(s.screen()->parts.size(), 8);

    // The window's own changes only: no typing events of this screen.
    for (const QByteArray& code : {QByteArray("3001"), QByteArray("3003")})
        QCOMPARE(events(s.peer, code).size(), 0);
    for (const QJsonObject& e : events(s.peer, "3002"))
        QVERIFY(!e.contains(QStringLiteral("subscreen")) && !e.contains(QStringLiteral("numeric")));
    QVERIFY(s.peer.count("/api/event/") > eventsBefore);
}

void TestMainWindowChat::threeKeyboardsKeepTextThroughThePause()
{
    Session s;
    QVERIFY(startSession(s));
    QVERIFY(showChat(s, WINDOW_THREE_KEYBOARD_CHAT, 20, 2));
    auto* screen = shown<ThreeKeyboardChatWindowProceed>(s, WINDOW_THREE_KEYBOARD_CHAT);
    // One letter, a keyboard change and one more cell make two parts, kept for comparison after
    // the pause.
    screen->onSelected(1);
    screen->onSelected(19);
    screen->onSelected(20);
    const QList<TypedPart> typed = screen->parts;
    QCOMPARE(typed.size(), 2);

    QTRY_VERIFY_WITH_TIMEOUT(screen->currentState == STATE_BLINK, EmulatedEpochWaitMs);
    // The pause comes from the view's keyClicked, like a key press, once the screen is flashing.
    QVERIFY(QMetaObject::invokeMethod(s.window().rootObject(), "keyClicked", Q_ARG(int, int(Qt::Key_Pause))));
    QVERIFY(unlockPause(s));
    QTRY_VERIFY_WITH_TIMEOUT(shown<ThreeKeyboardChatWindowProceed>(s, WINDOW_THREE_KEYBOARD_CHAT), 10000);
    // The earlier pointer is used again, so the same screen object is expected back with its parts
    // and keyboard 1; the input field shows at least those two characters.
    QCOMPARE(screen->parts, typed);
    QCOMPARE(screen->keyboard, 1);
    QObject* input = s.window().rootObject()->findChild<QObject*>(QStringLiteral("inputField"));
    QVERIFY(input && input->property("length").toInt() >= 2);
}

// QTEST_MAIN creates the application object and runs every private slot, calling cleanup after
// each test.
QTEST_MAIN(TestMainWindowChat)
#include "tst_mainwindowchat.moc"
