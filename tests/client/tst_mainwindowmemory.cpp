/*
 * Plays the memory game through the real main window. memoryConfig writes one work scheme with the
 * EEG and classifier emulated. chooseWhenFlashing waits for a flashing screen, then hands it a
 * classifier answer through onNewClassificationData. The other helpers read the QML cards, named
 * text items, the big-endian records files and the /api/event/ posts the peer collected. The tests
 * play a full game from the start screen to the records and back, open the board from the main
 * menu, and open boards with unusual sides over damaged records files. Each test runs in its own
 * temporary directory.
 */
#include "client/MainWindow.h"
#include "client/screens/MemoryGameWindowProceed.h"
#include "resources/client/ClientResources.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"
#include "support/client/MainWindowFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QtEndian>
#include <QtTest>

using namespace MainWindowFixture;

// The memory game in the real client: its start screen, the board played by classifier
// answers with the EEG emulated, and the records screen with its files; the server is a
// loopback peer.
class TestMainWindowMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void perfectGameFromTheStartScreenToTheRecords();
    void mainMenuOpensTheBoardDirectly();
    void handMadeBoardsAndDamagedRecordsAreSurvived_data();
    void handMadeBoardsAndDamagedRecordsAreSurvived();
};

void TestMainWindowMemory::initTestCase()
{
    QVERIFY(ClientResources::load());
}

void TestMainWindowMemory::cleanup()
{
    // Runs now the deletes that the previous test's window handed to deleteLater, so no screen of
    // it is still around when the next test builds its window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

namespace {

// Works on a copy of the given config and returns it. The single scheme replaces any schemes the
// config had. rows and cols are passed into the scheme unchecked, which is how the damaged-board
// test hands in 0, 3 or 40.
ProgramConfig memoryConfig(ProgramConfig config, int rows = 4, int cols = 4)
{
    config.m_EegEmulator = 1;
    config.m_ClassificationEmulator = 1;
    WorkScheme scheme;
    scheme.m_HideDialogDelay = 1;
    scheme.m_MemoryStartDisplay = 4;
    scheme.m_MemorySecondCardTime = 1;
    scheme.m_MemoryGoalsTime = 3;
    scheme.m_MemoryRowsCount = rows;
    scheme.m_MemoryColsCount = cols;
    config.m_Schemes = {scheme};
    return config;
}

// Waits up to EmulatedEpochWaitMs for the asked screen to be current, flashing and not waiting on
// a classification, then delivers the cell. A true result means only that the slot was called: the
// repeated choice of an already turned card also returns true while the move count stays put.
bool chooseWhenFlashing(MainWindow& window, int windowId, int cell)
{
    if (!QTest::qWaitFor([&] {
            MainWindowProceedAbstract* s = window.currentScreen();
            return s && s->windowId == windowId && s->currentState == STATE_BLINK && !s->classificationPending;
        }, EmulatedEpochWaitMs))
        return false;
    // The answer map has key 0 holding the cell. The type name string must match the slot's
    // parameter for the call by name to succeed.
    const QMap<int, int> result{{0, cell}};
    return QMetaObject::invokeMethod(&window, "onNewClassificationData", QGenericArgument("QMap<int,int>", &result));
}

QList<QQuickItem*> cards(MainWindow& window)
{
    // Every QQuickItem named "memorybutton", in findChildren order; an empty list while no QML
    // root is loaded.
    QObject* root = window.rootObject();
    return root ? root->findChildren<QQuickItem*>(QStringLiteral("memorybutton")) : QList<QQuickItem*>();
}

QString rootText(MainWindow& window, const char* name)
{
    QObject* root = window.rootObject();
    // The first child with that object name. A missing root or item gives an empty string, so a
    // comparison fails instead of crashing.
    QObject* item = root ? root->findChild<QObject*>(QLatin1String(name)) : nullptr;
    return item ? item->property("text").toString() : QString();
}

// place, then key:text per record, read from the file's bytes by its layout.
QStringList recordsOf(const QByteArray& bytes)
{
    // The layout is: a 4-byte place, a 4-byte record count, then for each record a 4-byte key, a
    // 4-byte byte length and big-endian UTF-16 text. Example: place 1 and one record with key 14
    // and text "14" make 8 + 8 + 4 = 20 bytes, read as {"1", "14:14"}.
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    // A file too short for the header, such as the 3-byte "cut file" row, reads as empty.
    if (bytes.size() < 8)
        return {};
    QStringList out{QString::number(qFromBigEndian<qint32>(p))};
    const quint32 count = qFromBigEndian<quint32>(p + 4);
    int at = 8;
    // The loop stops at the stated count or when fewer than 8 bytes are left for a record header.
    // A count larger than the records present therefore passes if those records end exactly at the
    // end of the file.
    for (quint32 i = 0; i < count && at + 8 <= bytes.size(); ++i) {
        const qint32 key = qFromBigEndian<qint32>(p + at);
        const quint32 len = qFromBigEndian<quint32>(p + at + 4);
        at += 8;
        // A text running past the end makes the whole file unreadable rather than half read.
        if (at + int(len) > bytes.size())
            return {};
        QString text;
        // Only whole 16-bit units are read. With an odd length the last byte is skipped, but at +=
        // len below still steps over it.
        for (quint32 k = 0; k + 1 < len; k += 2)
            text += QChar(qFromBigEndian<quint16>(p + at + k));
        at += int(len);
        out << QString::number(key) + QLatin1Char(':') + text;
    }
    // Bytes left over after the last record read, or a record header cut short, reject the file.
    if (at != bytes.size())
        return {};
    return out;
}

int eventsFromWindow(const HttpPeer& peer, int windowId)
{
    int count = 0;
    // Counts event 3003 posts whose extra_data JSON names this window. Unparsable extra_data gives
    // an empty object, whose "window" reads as 0.
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        if (request.formValue("event") != "3003")
            continue;
        const QJsonObject extra = QJsonDocument::fromJson(request.formValue("extra_data")).object();
        count += extra.value(QStringLiteral("window")).toInt() == windowId ? 1 : 0;
    }
    return count;
}

} // namespace

void TestMainWindowMemory::perfectGameFromTheStartScreenToTheRecords()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveSession(peer);
    QVERIFY(writeConfig(memoryConfig(serverConfig(peer))));
    // With "-memory" the client opens on the game's start screen, as the next wait requires.
    Window w = makeWindow({"-memory", "-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen() && window.currentScreen()->windowId == WINDOW_MEMORY_GAME_START,
                             10000);
    QCOMPARE(window.rootObject()->objectName(), QStringLiteral("memorygamestartwindow"));
    // Online before the first choice, so the start screen's event goes to the peer.
    QTRY_VERIFY_WITH_TIMEOUT(window.m_Online, 10000);

    QVERIFY(chooseWhenFlashing(window, WINDOW_MEMORY_GAME_START, 0));
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen()->windowId == WINDOW_MEMORY_GAME, EmulatedEpochWaitMs);
    auto* board = static_cast<MemoryGameWindowProceed*>(window.currentScreen());
    QCOMPARE(window.rootObject()->objectName(), QStringLiteral("memorywindow"));
    // A 4 by 4 board: 16 cells, in the screen and in QML.
    QCOMPARE(board->buttonCount, 16);
    QCOMPARE(cards(window).size(), 16);
    // During the countdown every card is up.
    QTRY_VERIFY_WITH_TIMEOUT(window.dialogIsDisplayed(), ScreenWaitMs);
    QCOMPARE(board->currentState, int(STATE_WAIT_DIALOG));
    for (QQuickItem* card : cards(window)) {
        QCOMPARE(card->property("buttonState").toInt(), 2);
        QVERIFY(card->property("picture").toString().startsWith(QLatin1String("qrc:/PICTURES/memory/")));
    }
    // Flashing turns them down.
    QTRY_VERIFY_WITH_TIMEOUT(board->currentState == STATE_BLINK, 10000);
    for (QQuickItem* card : cards(window)) {
        QVERIFY(card->property("buttonState").toInt() != 2);
        QVERIFY(card->property("picture").toString().isEmpty());
    }

    // Each pass picks pair p's two cells from cardPairs (cell to pair number) and turns them one
    // after the other. Each accepted choice adds exactly one move.
    for (int pair = 1; pair <= 7; ++pair) {
        QList<int> cells;
        for (auto it = board->cardPairs.cbegin(); it != board->cardPairs.cend(); ++it)
            if (it.value() == pair)
                cells << it.key();
        QCOMPARE(cells.size(), 2);
        const int moves = board->moves;
        QVERIFY(chooseWhenFlashing(window, WINDOW_MEMORY_GAME, cells[0]));
        QCOMPARE(board->moves, moves + 1);
        if (pair == 1) {
            // The turned card cannot be chosen again.
            QVERIFY(chooseWhenFlashing(window, WINDOW_MEMORY_GAME, cells[0]));
            QCOMPARE(board->moves, moves + 1);
        }
        QVERIFY(chooseWhenFlashing(window, WINDOW_MEMORY_GAME, cells[1]));
        QCOMPARE(board->moves, moves + 2);
    }
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_MEMORY_GAME_RESULT), EmulatedEpochWaitMs);
    // 7 pairs at 2 choices each give 14 moves, none of them wasted, and the result text praises
    // that.
    QCOMPARE(window.m_LastMemoryMoves, 14);
    QCOMPARE(window.rootObject()->objectName(), QStringLiteral("memoryresultwindow"));
    QCOMPARE(rootText(window, "resulttext"), QStringLiteral("ВЫ МОЛОДЕЦ"));

    // The file names are used exactly as the client writes them.
    const QStringList moves = recordsOf(dir.read(QStringLiteral("attemp_results.memory")));
    // Place 1, and one record whose key and text both hold the 14 moves.
    QCOMPARE(moves, (QStringList{QStringLiteral("1"), QStringLiteral("14:14")}));
    const QStringList times = recordsOf(dir.read(QStringLiteral("time_results.memory")));
    QCOMPARE(times.size(), 2);
    QCOMPARE(times.first(), QStringLiteral("1"));
    // The time record's key is the seconds the window kept for the game just played.
    QVERIFY(times.last().startsWith(QString::number(window.m_LastMemorySeconds) + QLatin1Char(':')));

    // Only the start screen's choice is posted as event 3003; choices on the board post none.
    QCOMPARE(eventsFromWindow(peer, WINDOW_MEMORY_GAME_START), 1);
    QCOMPARE(eventsFromWindow(peer, WINDOW_MEMORY_GAME), 0);
    // The records leave by themselves for the game's start screen.
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_MEMORY_GAME_START), EmulatedEpochWaitMs);
}

void TestMainWindowMemory::mainMenuOpensTheBoardDirectly()
{
    TempWorkDir dir;
    ProgramConfig config = memoryConfig(baseConfig());
    // No peer at all; the web side is emulated.
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen() && window.currentScreen()->windowId == WINDOW_START, 10000);
    window.showWindow(WINDOW_MAIN);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_MAIN), ScreenWaitMs);
    // Cell 6 of the main menu is the one expected to open the board.
    QVERIFY(chooseWhenFlashing(window, WINDOW_MAIN, 6));
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_MEMORY_GAME), EmulatedEpochWaitMs);
    QCOMPARE(cards(window).size(), 16);
}

void TestMainWindowMemory::handMadeBoardsAndDamagedRecordsAreSurvived_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    // cells is the board the client is expected to build from the given sides. 3x3 stays 9, while
    // 40x12 and 0x5 are expected as 100 and 10, so out-of-range sides are changed rather than
    // used.
    QTest::addColumn<int>("cells");
    QTest::addColumn<QByteArray>("records");
    QTest::newRow("odd board, huge count")
        << 3 << 3 << 9 << QByteArray("\x00\x00\x00\x01\xff\xff\xff\xff\x00\x00\x00\x10\x00\x00\x00\x02\x00\x31", 18);
    QTest::newRow("oversized board, odd text length")
        << 40 << 12 << 100 << QByteArray("\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x10\x00\x00\x00\x03\x00\x31\x00", 19);
    QTest::newRow("empty board side, cut file") << 0 << 5 << 10 << QByteArray("\x00\x00\x00", 3);
}

void TestMainWindowMemory::handMadeBoardsAndDamagedRecordsAreSurvived()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, cells);
    QFETCH(QByteArray, records);
    TempWorkDir dir;
    ProgramConfig config = memoryConfig(baseConfig(), rows, cols);
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    // Both records files get the row's damaged bytes before the window starts.
    QVERIFY(dir.write(QStringLiteral("time_results.memory"), records));
    QVERIFY(dir.write(QStringLiteral("attemp_results.memory"), records));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen() && window.currentScreen()->windowId == WINDOW_START, 10000);
    window.showWindow(WINDOW_MEMORY_GAME);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_MEMORY_GAME), ScreenWaitMs);
    QCOMPARE(window.currentScreen()->buttonCount, cells);
    QCOMPARE(cards(window).size(), cells);
    QTRY_VERIFY_WITH_TIMEOUT(window.currentScreen()->currentState == STATE_BLINK, 10000);
    int disabled = 0;
    for (QQuickItem* card : cards(window))
        disabled += card->property("buttonState").toInt() == 2 ? 1 : 0;
    // On an odd board one card has no partner and is expected to be in state 2 while flashing; an
    // even board has no such card.
    QCOMPARE(disabled, cells % 2);

    // Sets a finished game's values directly instead of playing it. Opening the result screen must
    // then leave each file readable by recordsOf, with a place and at least one record, whatever
    // it held before.
    window.m_LastMemorySeconds = 16;
    window.m_LastMemoryMoves = 16;
    window.showWindow(WINDOW_MEMORY_GAME_RESULT);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_MEMORY_GAME_RESULT), ScreenWaitMs);
    for (const char* name : {"time_results.memory", "attemp_results.memory"}) {
        const QStringList read = recordsOf(dir.read(QLatin1String(name)));
        QVERIFY2(read.size() >= 2, name);
    }
}

QTEST_MAIN(TestMainWindowMemory)
#include "tst_mainwindowmemory.moc"
