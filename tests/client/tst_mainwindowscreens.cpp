/*
 * Drives the real main window through the pause screen, the two body schemes and the custom screen
 * built from XML files. choosingConfig emulates the EEG and classifier, and chooseWhenFlashing
 * hands a classifier answer once the screen flashes. cellText and instructionText read the QML
 * items. DatagramListener collects the custom screen's UDP datagrams on loopback, and screenFile
 * writes a screen aimed at the listener's port. Tests that use a custom screen set
 * g_CurrentCustomScreen, and some also g_StartupCustomScreen, before the window is made. Each test
 * works in a temporary directory, with either a loopback HTTP peer or the emulated web side.
 */
#include "client/MainWindow.h"
#include "resources/client/ClientResources.h"
#include "support/HttpPeer.h"
#include "support/client/MainWindowFixture.h"
#include "support/client/RecordingClientScreen.h"
#include "support/client/RecordingSpeechEngine.h"
#include "support/TempWorkDir.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QUdpSocket>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;

// The main window with the pause screen, the body schemes and the custom screen: the real
// client, the EEG emulated, cells chosen by classifier answers, the server a loopback peer.
class TestMainWindowScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pauseLeavesOnlyAfterUnlockTwiceInARow();
    void pauseOverTheBrowserReturnsToTheNewsFeed();
    void bodySchemesShowAndSpeakWhereItHurts_data();
    void bodySchemesShowAndSpeakWhereItHurts();
    void customScreenFirstRequestWritesTheDefaultFile();
    void customScreenReportsTheChoiceAndReturnsToTheMenu();
    void customScreenOpensAnotherScreenThenSendsItsMessage();
    void hostileCustomScreenLeavesTheClientUsable_data();
    void hostileCustomScreenLeavesTheClientUsable();
};

void TestMainWindowScreens::initTestCase()
{
    QVERIFY(ClientResources::load());
}

void TestMainWindowScreens::cleanup()
{
    // What a destroyed window handed to deleteLater goes now, not with the process.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

namespace {

// A client with emulated EEG and classifier whose cells the test chooses as classifier answers.
ProgramConfig choosingConfig(ProgramConfig config = baseConfig())
{
    // Works on a copy: the EEG and the classifier are emulated, and the single scheme replaces any
    // the passed config had. The default argument builds a fresh baseConfig on each call.
    config.m_EegEmulator = 1;
    config.m_ClassificationEmulator = 1;
    WorkScheme scheme;
    scheme.m_HideDialogDelay = 1;
    config.m_Schemes = {scheme};
    return config;
}

// The classifier's answer for the cell, once the screen flashes, as the link hands it over.
bool chooseWhenFlashing(MainWindow& window, int windowId, int cell)
{
    // Polls until the asked screen is current, flashing and not already waiting on a
    // classification, for at most EmulatedEpochWaitMs. A false result means the wait ran out or
    // the call by name failed. A true result does not mean the screen took the cell.
    if (!QTest::qWaitFor([&] {
            MainWindowProceedAbstract* s = window.currentScreen();
            return s && s->windowId == windowId && s->currentState == STATE_BLINK && !s->classificationPending;
        }, EmulatedEpochWaitMs))
        return false;
    // Key 0 holds the chosen cell. The type name string must match the slot's parameter for
    // invokeMethod to find it.
    const QMap<int, int> result{{0, cell}};
    return QMetaObject::invokeMethod(&window, "onNewClassificationData", QGenericArgument("QMap<int,int>", &result));
}

QString cellText(MainWindow& window, int id)
{
    QObject* root = window.rootObject();
    // Cells are matched by their buttonId property, not by their order among the children. The
    // first match's text is returned, and an empty string means no such cell.
    const auto cells = root ? root->findChildren<QQuickItem*>(QStringLiteral("button")) : QList<QQuickItem*>();
    for (QQuickItem* c : cells) {
        if (c->property("buttonId").toInt() == id)
            return c->property("text").toString();
    }
    return QString();
}

QString instructionText(MainWindow& window)
{
    QObject* root = window.rootObject();
    // The first "textfieldtext" item's text; empty when the root or the item is missing.
    QObject* text = root ? root->findChild<QObject*>(QStringLiteral("textfieldtext")) : nullptr;
    return text ? text->property("text").toString() : QString();
}

// Kept as UTF-8 char arrays and compared through fromUtf8.
const char* const FirstInstruction = "Для выхода из режима отдыха нажмите на кнопку \"РАЗБЛОКИРОВАТЬ\".";
const char* const SecondInstruction = "Для выхода из режима отдыха нажмите на кнопку \"ПРОДОЛЖИТЬ РАБОТУ\".\n"
                                      "Для продолжения отдыха нажмите на кнопку \"ОТМЕНА\"";

} // namespace

void TestMainWindowScreens::pauseLeavesOnlyAfterUnlockTwiceInARow()
{
    TempWorkDir dir;
    ProgramConfig config = choosingConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    // Cell 0 of the start screen leads to the main menu, and answer 1000 there opens the pause.
    QVERIFY(chooseWhenFlashing(window, WINDOW_START, 0));
    QVERIFY(chooseWhenFlashing(window, WINDOW_MAIN, 1000));
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_BLOCKED), ScreenWaitMs);
    QCOMPARE(window.rootObject()->objectName(), QStringLiteral("blockedwindow"));
    // Each step checks both cell captions and the instruction, so a half-changed screen does not
    // count.
    const auto firstStep = [&window] {
        return cellText(window, 0) == QStringLiteral("РАЗБЛОКИРОВАТЬ") && cellText(window, 1) == QStringLiteral("ПРОДОЛЖИТЬ ОТДЫХ")
               && instructionText(window) == QString::fromUtf8(FirstInstruction);
    };
    const auto secondStep = [&window] {
        return cellText(window, 0) == QStringLiteral("ПРОДОЛЖИТЬ РАБОТУ") && cellText(window, 1) == QStringLiteral("ОТМЕНА")
               && instructionText(window) == QString::fromUtf8(SecondInstruction);
    };
    QVERIFY(firstStep());

    // Unlock asks for confirmation; a further pause answer cancels it.
    QVERIFY(chooseWhenFlashing(window, WINDOW_BLOCKED, 0));
    QTRY_VERIFY_WITH_TIMEOUT(secondStep(), EmulatedEpochWaitMs);
    // Answer 1000 on the confirmation step goes back to the first step rather than leaving the
    // pause.
    QVERIFY(chooseWhenFlashing(window, WINDOW_BLOCKED, 1000));
    QTRY_VERIFY_WITH_TIMEOUT(firstStep(), EmulatedEpochWaitMs);
    // Unlock, cancel, unlock: still resting, asked to confirm.
    QVERIFY(chooseWhenFlashing(window, WINDOW_BLOCKED, 0));
    QTRY_VERIFY_WITH_TIMEOUT(secondStep(), EmulatedEpochWaitMs);
    // Cell 1, "ОТМЕНА", also goes back to the first step.
    QVERIFY(chooseWhenFlashing(window, WINDOW_BLOCKED, 1));
    QTRY_VERIFY_WITH_TIMEOUT(firstStep(), EmulatedEpochWaitMs);
    QVERIFY(chooseWhenFlashing(window, WINDOW_BLOCKED, 0));
    QTRY_VERIFY_WITH_TIMEOUT(secondStep(), EmulatedEpochWaitMs);
    // Three unlocks, each followed by a cancel or a further prompt, never leave the pause on their
    // own.
    QCOMPARE(window.currentScreen()->windowId, int(WINDOW_BLOCKED));
    // Confirmed: back to the menu the pause came over.
    QVERIFY(chooseWhenFlashing(window, WINDOW_BLOCKED, 0));
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_MAIN), EmulatedEpochWaitMs);
}

void TestMainWindowScreens::pauseOverTheBrowserReturnsToTheNewsFeed()
{
    TempWorkDir dir;
    ProgramConfig config = choosingConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    QMap<int, MainWindowSetup::Screen> screens;
    // The news feed and the browser are replaced by recording screens on the "mainwindow" QML, so
    // neither needs its real content.
    for (int id : {int(WINDOW_NEWS_FEED), int(WINDOW_BROWSER)})
        screens.insert(id, {QStringLiteral("mainwindow"),
                            [id](MainWindow* window) { return new RecordingClientScreen(window, id, 3, 3, 8); }});
    Window w = makeWindow({"-debugtab"}, {}, screens);
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen(), ScreenWaitMs);
    // The browser is shown directly, then the pause is opened over it.
    window.showWindow(WINDOW_BROWSER);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_BROWSER), ScreenWaitMs);
    window.showWindow(WINDOW_BLOCKED);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_BLOCKED), ScreenWaitMs);
    // Unlock, then confirm.
    QVERIFY(chooseWhenFlashing(window, WINDOW_BLOCKED, 0));
    QVERIFY(chooseWhenFlashing(window, WINDOW_BLOCKED, 0));
    // The window expected after the pause is the news feed, not the browser the pause was opened
    // over.
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_NEWS_FEED), EmulatedEpochWaitMs);
}

void TestMainWindowScreens::bodySchemesShowAndSpeakWhereItHurts_data()
{
    QTest::addColumn<int>("windowId");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("exitCell");
    // part is the cell chosen on the scheme, and exitCell is its last cell: 13 cells give 12, 17
    // give 16.
    QTest::addColumn<bool>("soundsOff");
    QTest::newRow("captions: left shin") << int(WINDOW_BODY_SCHEME) << 13 << 7 << "У меня болит левая голень!" << 12 << false;
    QTest::newRow("pieces: left hand") << int(WINDOW_BODY_SCHEME_PARTED) << 17 << 6 << "У меня болит левая кисть!" << 16 << false;
    QTest::newRow("captions, sounds off") << int(WINDOW_BODY_SCHEME) << 13 << 0 << "У меня болит голова!" << 12 << true;
}

void TestMainWindowScreens::bodySchemesShowAndSpeakWhereItHurts()
{
    QFETCH(int, windowId);
    QFETCH(int, cells);
    QFETCH(int, part);
    QFETCH(QString, phrase);
    QFETCH(int, exitCell);
    QFETCH(bool, soundsOff);

    TempWorkDir dir;
    ProgramConfig config = choosingConfig();
    config.m_WebEmulator = 1;
    config.m_Language = 0;
    // With sounds off, the dialog is still logged but nothing is spoken.
    config.m_OffSounds = soundsOff ? 1 : 0;
    QVERIFY(writeConfig(config));
    // Made before the window, so the log lines written from its start are kept.
    LogTail log;
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen(), ScreenWaitMs);
    window.showWindow(windowId);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, windowId, ScreenWaitMs);
    QCOMPARE(window.currentScreen()->buttonCount, cells);
    QCOMPARE(window.rootObject()->findChildren<QQuickItem*>(QStringLiteral("button")).size(), cells);

    QVERIFY(chooseWhenFlashing(window, windowId, part));
    // The log line the client writes when a dialog with this text is shown.
    const QString shown = QStringLiteral("Отображение диалога с текстом: '%1'\n").arg(phrase);
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(shown), EmulatedEpochWaitMs);
    // The recording speech engine holds the spoken phrase, or nothing when sounds are off.
    QCOMPARE(w.speech->m_Said, soundsOff ? QStringList() : QStringList{phrase});
    // Shown for the info time, then flashing goes on.
    QCOMPARE(window.currentScreen()->currentState, int(STATE_SHOW_INFO_MESSAGE));
    QVERIFY(window.dialogIsDisplayed());

    // The exit cell leaves to the start screen in silence.
    QVERIFY(chooseWhenFlashing(window, windowId, exitCell));
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_START), EmulatedEpochWaitMs);
    // No phrase is added by the exit cell.
    QCOMPARE(w.speech->m_Said.size(), soundsOff ? 0 : 1);
}

void TestMainWindowScreens::customScreenFirstRequestWritesTheDefaultFile()
{
    TempWorkDir dir;
    ProgramConfig config = choosingConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    Window w = makeWindow({"-debugtab"});
    QTRY_VERIFY_WITH_TIMEOUT(w.window->currentScreen(), ScreenWaitMs);
    // No default screen file exists before the first request.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("CustomScreen.xml"))));
    w.window->showWindow(WINDOW_CUSTOM);
    QTRY_COMPARE_WITH_TIMEOUT(w.window->currentScreen()->windowId, int(WINDOW_CUSTOM), ScreenWaitMs);
    const QByteArray bytes = dir.read(QStringLiteral("CustomScreen.xml"));
    // The default file's header attributes are expected in exactly this order and with these
    // values.
    QVERIFY(bytes.contains("<data version=\"0\" udp_ip=\"127.0.0.1\" udp_port=\"9085\" single_flashing_mode=\"0\""
                           " images_opacity=\"0.5\" row_count=\"4\" col_count=\"4\" button_width=\"300\""
                           " button_height=\"200\" screen_offset_x=\"200\" screen_offset_y=\"200\">"));
    // 4 rows by 4 columns of the default give one button element per cell.
    QCOMPARE(bytes.count("<button id="), 16);
    // Written beside the program, not among the screens, and never read: the grid is empty.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("CustomScreens"))));
    QCOMPARE(w.window->rootObject()->objectName(), QStringLiteral("customwindow"));
    QCOMPARE(w.window->currentScreen()->buttonCount, 16);
    // No cell of the grid is enabled, none of the 16.
    for (int id = 0; id < 16; ++id)
        QVERIFY(!w.window->buttonIsEnabled(id));
}

namespace {

// A listener for the custom screen's datagrams on loopback.
struct DatagramListener
{
    QUdpSocket socket;
    // Port 0 lets the system choose a free port; screenFile is given socket.localPort().
    bool listen() { return socket.bind(QHostAddress(QHostAddress::LocalHost), 0); }
    // Drains the pending datagrams into m_Received and returns all that arrived so far. Repeated
    // calls therefore accumulate, and a size of 1 twice over means no second datagram.
    QList<QByteArray> received()
    {
        while (socket.hasPendingDatagrams()) {
            // The buffer is sized from the pending datagram, so each datagram is read whole.
            QByteArray datagram(int(socket.pendingDatagramSize()), '\0');
            socket.readDatagram(datagram.data(), datagram.size());
            m_Received.append(datagram);
        }
        return m_Received;
    }
    QList<QByteArray> m_Received;
};

// The frame defaults to 2 rows by 3 columns, that is 6 cells. single_flashing_mode is 1, which the
// test checks as singleCell. The listener's port number is placed into udp_port.
QByteArray screenFile(quint16 port, const QByteArray& buttons, const QByteArray& frame = "row_count=\"2\" col_count=\"3\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data version=\"0\" udp_ip=\"127.0.0.1\" udp_port=\""
           + QByteArray::number(port) + "\" single_flashing_mode=\"1\" " + frame + ">\n" + buttons + "</data>\n";
}

} // namespace

void TestMainWindowScreens::customScreenReportsTheChoiceAndReturnsToTheMenu()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveSession(peer);
    DatagramListener listener;
    QVERIFY(listener.listen());
    QVERIFY(writeConfig(choosingConfig(serverConfig(peer))));
    // Screen files are read from CustomScreens, unlike the default file, which is written beside
    // the program.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("CustomScreens")));
    QVERIFY(dir.write(QStringLiteral("CustomScreens/CustomScreen.xml"),
                      screenFile(listener.socket.localPort(),
                                 "<button id=\"5\" name=\"Домой\" message=\"\" load_screen=\" MAIN \"/>\n")));
    // Both globals are set before the window is made.
    g_StartupCustomScreen = QStringLiteral("CustomScreen.xml");
    g_CurrentCustomScreen = QStringLiteral("CustomScreen.xml");
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.m_Online, ScreenWaitMs);
    window.showWindow(WINDOW_CUSTOM);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_CUSTOM), ScreenWaitMs);
    QCOMPARE(window.currentScreen()->buttonCount, 6);
    QVERIFY(window.currentScreen()->singleCell);
    // Only cells that have a button element are enabled: 5 is, 4 is not.
    QVERIFY(window.buttonIsEnabled(5));
    QVERIFY(!window.buttonIsEnabled(4));
    QCOMPARE(cellText(window, 5), QStringLiteral("Домой"));

    QVERIFY(chooseWhenFlashing(window, WINDOW_CUSTOM, 5));
    QTRY_COMPARE_WITH_TIMEOUT(listener.received().size(), 1, EmulatedEpochWaitMs);
    // The datagram for this choice ends in the chosen cell's id.
    QCOMPARE(listener.received().first(), QByteArray("SENNOVARA5"));
    QTRY_COMPARE_WITH_TIMEOUT(eventCount(peer, "3003"), 1, ScreenWaitMs);
    QJsonObject extra;
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        if (request.formValue("event") == "3003")
            extra = QJsonDocument::fromJson(request.formValue("extra_data")).object();
    }
    // The event's extra data names the window, the chosen cell and the screen the cell leads to.
    QCOMPARE(extra.value(QStringLiteral("window")).toInt(), 12);
    QCOMPARE(extra.value(QStringLiteral("stimulId")).toInt(), 5);
    QCOMPARE(extra.value(QStringLiteral("screenName")).toString(), QStringLiteral("main"));
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_MAIN), ScreenWaitMs);
    // Leaving for the main menu sends no further datagram.
    QCOMPARE(listener.received().size(), 1);
}

void TestMainWindowScreens::customScreenOpensAnotherScreenThenSendsItsMessage()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveSession(peer);
    peer.replyJson("POST", "/api/write_message/", "{\"status\":\"OK\"}");
    DatagramListener listener;
    QVERIFY(listener.listen());
    QVERIFY(writeConfig(choosingConfig(serverConfig(peer))));
    // The nested directory receives the second screen, named with a backslash path in the first
    // screen's file.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("CustomScreens/rooms")));
    QVERIFY(dir.write(QStringLiteral("CustomScreens/CustomScreen.xml"),
                      screenFile(listener.socket.localPort(),
                                 "<button id=\"0\" name=\"Кухня\" message=\"\" load_screen=\"rooms\\Kitchen.xml\"/>\n")));
    // The second screen names no destination: the first one's stays.
    QVERIFY(dir.write(QStringLiteral("CustomScreens/rooms/Kitchen.xml"),
                      "<data row_count=\"2\" col_count=\"2\"><button id=\"3\" name=\"Чай\" message=\"Принесите чаю\""
                      " send_messsage_to_contact_id=\"41\" send_messsage_to_contact_type=\"3\"/></data>"));
    g_StartupCustomScreen = QStringLiteral("CustomScreen.xml");
    g_CurrentCustomScreen = QStringLiteral("CustomScreen.xml");
    LogTail log;
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.m_Online, ScreenWaitMs);
    // Contact 41, of the contact kind, matches the target of the Kitchen cell. It is added to the
    // list by hand before the screen opens.
    ContactInfo contact;
    contact.m_Id = 41;
    contact.m_Kind = WebService::KindContact;
    window.m_Contacts.append(contact);
    window.showWindow(WINDOW_CUSTOM);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_CUSTOM), ScreenWaitMs);

    QVERIFY(chooseWhenFlashing(window, WINDOW_CUSTOM, 0));
    // The current screen name is kept exactly as written in the file, backslash included.
    QTRY_COMPARE_WITH_TIMEOUT(g_CurrentCustomScreen, QStringLiteral("rooms\\Kitchen.xml"), EmulatedEpochWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(cellText(window, 3) == QStringLiteral("Чай"), ScreenWaitMs);
    // Kitchen.xml's 2 by 2 frame gives 4 cells.
    QCOMPARE(window.currentScreen()->buttonCount, 4);

    QVERIFY(chooseWhenFlashing(window, WINDOW_CUSTOM, 3));
    QTRY_COMPARE_WITH_TIMEOUT(peer.count("/api/write_message/"), 1, EmulatedEpochWaitMs);
    const HttpPeerRequest sent = peer.requests("/api/write_message/").first();
    QCOMPARE(sent.formValue("to_user_id"), QByteArray("41"));
    // The message arrives percent-encoded in the form and is decoded before comparing.
    QCOMPARE(QUrl::fromPercentEncoding(sent.formValue("message")), QStringLiteral("Принесите чаю"));
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("Отображение диалога с текстом: 'Принесите чаю'\n")), ScreenWaitMs);
    // One datagram for each choice, in order, both to the first screen's port, since Kitchen.xml
    // names none.
    QTRY_COMPARE_WITH_TIMEOUT(listener.received(), (QList<QByteArray>{"SENNOVARA0", "SENNOVARA3"}), ScreenWaitMs);
    // Sending the message does not leave the custom screen.
    QCOMPARE(window.currentScreen()->windowId, int(WINDOW_CUSTOM));
}

void TestMainWindowScreens::hostileCustomScreenLeavesTheClientUsable_data()
{
    // cell is the cell to choose, or -1 when the matrix itself is refused and no cell works.
    // buttons is the expected cell count: 4 for an accepted 2 by 2 frame, 16 when a refused matrix
    // falls back to the 4 by 4 default. Even the broken XML keeps its frame and the button read
    // before the break.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<int>("buttons");
    QTest::newRow("load_screen climbs out") << QByteArray("<data row_count=\"2\" col_count=\"2\"><button id=\"1\" message=\"Остаюсь\" load_screen=\"../../config.cfg\"/></data>")
                                            << 1 << "Имя пользовательского экрана отклонено: ../../config.cfg" << 4;
    QTest::newRow("absolute load_screen and picture") << QByteArray("<data row_count=\"2\" col_count=\"2\"><button id=\"2\" message=\"Остаюсь\" image=\"/etc/hostname\" load_screen=\"/etc/hostname\"/></data>")
                                                      << 2 << "Картинка ячейки #2 не найдена или отклонена" << 4;
    QTest::newRow("100000 rows") << QByteArray("<data row_count=\"100000\" col_count=\"100000\"><button id=\"0\" message=\"x\"/></data>")
                                 << -1 << "Матрица пользовательского экрана 100000x100000 отклонена" << 16;
    QTest::newRow("negative columns") << QByteArray("<data row_count=\"3\" col_count=\"-4\"/>") << -1
                                      << "Матрица пользовательского экрана 3x-4 отклонена" << 16;
    QTest::newRow("broken XML") << QByteArray("<data row_count=\"2\" col_count=\"2\"><button id=\"0\" message=\"Остаюсь\"/><button id=")
                                << 0 << "Ошибка XML" << 4;
}

void TestMainWindowScreens::hostileCustomScreenLeavesTheClientUsable()
{
    QFETCH(QByteArray, file);
    QFETCH(int, cell);
    QFETCH(QString, logged);
    QFETCH(int, buttons);

    TempWorkDir dir;
    ProgramConfig config = choosingConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("CustomScreens")));
    QVERIFY(dir.write(QStringLiteral("CustomScreens/CustomScreen.xml"), file));
    g_CurrentCustomScreen = QStringLiteral("CustomScreen.xml");
    LogTail log;
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen(), ScreenWaitMs);
    window.showWindow(WINDOW_CUSTOM);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_CUSTOM), ScreenWaitMs);
    QCOMPARE(window.currentScreen()->buttonCount, buttons);
    // The refused load_screen or picture leaves the cell working: its message is shown and the
    // screen stays.
    if (cell >= 0) {
        // The file's name is refused: the cell's message is shown instead.
        QVERIFY(chooseWhenFlashing(window, WINDOW_CUSTOM, cell));
        QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("Отображение диалога с текстом: 'Остаюсь'\n")),
                                 EmulatedEpochWaitMs);
        QCOMPARE(window.currentScreen()->windowId, int(WINDOW_CUSTOM));
    } else {
        // After a refused matrix every cell is disabled.
        for (int id = 0; id < buttons; ++id)
            QVERIFY(!window.buttonIsEnabled(id));
    }
    // The log is written on the logger's own thread, a moment after the screen was read.
    QTRY_VERIFY2_WITH_TIMEOUT(log.text().contains(logged), qPrintable(log.text().right(2000)), ScreenWaitMs);
    // Still answering: the pause comes and goes.
    QVERIFY(chooseWhenFlashing(window, WINDOW_CUSTOM, 1000));
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_BLOCKED), EmulatedEpochWaitMs);
}

QTEST_MAIN(TestMainWindowScreens)
#include "tst_mainwindowscreens.moc"
