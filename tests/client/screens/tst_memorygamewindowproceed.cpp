/*
 * Tests the memory game board over a fake QML root and a host that builds the client's own timer
 * states. init() deals cards into cardPairs (cell to pair number) and shows them all face up and
 * disabled. onFlashingStarted() turns them face down once. Each choice then passes through
 * acceptPrediction and host ticks: matched pairs are hidden, and a wrong pair stays up for the
 * second-card pause and then turns back. With one pair left the result goes to the services and
 * the result window opens. Tests set currentState and requestedState by hand to put the board in
 * its blink phase.
 */
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/MemoryGameWindowProceed.h"
#include "client/states/ClientTimerStates.h"
#include "engine/states/MainTimerStateBase.h"
#include "support/engine/FakeScreenHost.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Stands in for the board's QML: keeps each card's caption, picture, state and visibility as
// the board's functions leave them (a disabled card ignores every change of state but
// enbaleBtn).
class BoardRoot : public QObject
{
    Q_OBJECT
public:
    // State 0 is selectable and 2 is disabled, as enabled() reads it; visible false means the card
    // has been taken off the board.
    struct Card
    {
        QString caption;
        QString picture;
        int state = 0;
        bool visible = true;
    };
    QMap<int, Card> cards;
    int rows = 0;
    int cols = 0;
    int stylings = 0;

    // Rebuilds a default card for each of the rows*cols cells, so cards from an earlier board
    // never remain.
    Q_INVOKABLE QVariant initCustom(QVariant r, QVariant c)
    {
        rows = r.toInt();
        cols = c.toInt();
        cards.clear();
        for (int i = 0; i < rows * cols; ++i)
            cards.insert(i, Card());
        return {};
    }
    Q_INVOKABLE QVariant enableAllBtn()
    {
        for (Card& c : cards)
            c.state = 0;
        return {};
    }
    // Caption and picture always change, but a card already at state 2 keeps that state;
    // enableAllBtn or enbaleBtn bring it back to 0.
    Q_INVOKABLE QVariant setBtn(QVariant id, QVariant text, QVariant picture, QVariant state)
    {
        Card& c = cards[id.toInt()];
        c.caption = text.toString();
        c.picture = picture.toString();
        if (c.state != 2)
            c.state = state.toInt();
        return {};
    }
    Q_INVOKABLE QVariant enbaleBtn(QVariant id)
    {
        cards[id.toInt()].state = 0;
        return {};
    }
    Q_INVOKABLE QVariant setButtonVisible(QVariant id, QVariant visible)
    {
        cards[id.toInt()].visible = visible.toBool();
        return {};
    }
    // Only the number of styling calls is kept; tests check that it rises.
    Q_INVOKABLE QVariant setWindowParams(QVariant, QVariant, QVariant)
    {
        ++stylings;
        return {};
    }
    // Cards outside the board, removed cards and disabled cards all count as not enabled.
    bool enabled(int id) const { return cards.contains(id) && cards[id].visible && cards[id].state != 2; }
};

// The host asks the board's QML whether a card can be chosen and makes the client's own states
// (a wrong pair turning back), as the main window does.
class BoardHost : public FakeScreenHost
{
public:
    BoardRoot* root = nullptr;
    // With no root set, every card counts as disabled.
    bool buttonIsEnabled(int id) override { return root && root->enabled(id); }
    MainTimerStateBase* createProgramState(MainWindowProceedAbstract* screen, int state) override
    {
        // The client's factory lets states such as STATE_SHOW_WRONG_MEMORY_CARDS run with their
        // own timing.
        return CreateClientTimerState(screen, state);
    }
};

class TestMemoryGameWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void boardSizeIsBroughtIntoRange_data();
    void boardSizeIsBroughtIntoRange();
    void dealsTwoCardsOfEveryPair();
    void oddBoardLeavesOneBlankDisabledCell();
    void showsEveryCardUntilFlashingStarts();
    void faceDownCardShowsBackNumberOrNothing_data();
    void faceDownCardShowsBackNumberOrNothing();
    void pictureOptionsLimitTheSet_data();
    void pictureOptionsLimitTheSet();
    void pairsBeyondThePictureListReusePictures();
    void perfectGameTakesFourteenMovesAndOpensTheRecords();
    void wrongPairStaysUpForThePauseThenTurnsDown();
    void turnedCardIsNotSelectable();
    void choiceDuringTheCountdownIsRefused();

private:
    // Chooses a card while flashing and lets the shown choice run out; true when accepted.
    bool choose(MemoryGameWindowProceed& board, int cell);
    QList<int> cellsOfPair(const MemoryGameWindowProceed& board, int pair) const;

    BoardHost m_Host;
    FakeClientScreenServices m_Services;
    BoardRoot m_Root;
};

void TestMemoryGameWindowProceed::init()
{
    // Fresh host and services come without a root, so both are pointed back at m_Root. m_Root is a
    // member kept across tests, so its cards and styling count are cleared by hand.
    m_Host = BoardHost();
    m_Host.root = &m_Root;
    m_Services = FakeClientScreenServices();
    m_Services.m_Root = &m_Root;
    m_Root.cards.clear();
    m_Root.stylings = 0;
}

bool TestMemoryGameWindowProceed::choose(MemoryGameWindowProceed& board, int cell)
{
    // Both states are set so the board sees itself blinking, whatever the last step left.
    board.requestedState = STATE_BLINK;
    board.currentState = STATE_BLINK;
    if (!board.acceptPrediction(cell))
        return false;
    // The state the accepted choice asked for; the loop ends when the board asks for another,
    // opens a window, or after 1000 ticks.
    const int state = board.requestedState;
    m_Host.tick(board);
    // The chosen card's display runs until the board asks for its next state.
    for (int i = 0; i < 1000 && board.requestedState == state && m_Host.m_ShownWindows.isEmpty(); ++i)
        m_Host.tick(board);
    return true;
}

QList<int> TestMemoryGameWindowProceed::cellsOfPair(const MemoryGameWindowProceed& board, int pair) const
{
    QList<int> cells;
    // cardPairs maps each cell to its pair number; a cell with no entry holds no card.
    for (auto it = board.cardPairs.cbegin(); it != board.cardPairs.cend(); ++it)
        if (it.value() == pair)
            cells << it.key();
    return cells;
}

void TestMemoryGameWindowProceed::boardSizeIsBroughtIntoRange_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("boardRows");
    QTest::addColumn<int>("boardCols");
    QTest::newRow("default") << 4 << 4 << 4 << 4;
    // Rows and columns are not swapped: 2 by 5 stays 2 rows and 5 columns.
    QTest::newRow("rows are rows") << 2 << 5 << 2 << 5;
    // Each side is clamped into 2..10, so 1, 0 and -3 become 2, and 12 and 300 become 10.
    QTest::newRow("too small") << 1 << 0 << 2 << 2;
    QTest::newRow("negative") << -3 << 4 << 2 << 4;
    QTest::newRow("too large") << 12 << 300 << 10 << 10;
}

void TestMemoryGameWindowProceed::boardSizeIsBroughtIntoRange()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, boardRows);
    QFETCH(int, boardCols);
    m_Host.m_Scheme.m_MemoryRowsCount = rows;
    m_Host.m_Scheme.m_MemoryColsCount = cols;
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    QCOMPARE(board.windowId, 21);
    QVERIFY(!board.singleCell);
    // The board is not a single-cell matrix and reports 0 cells per flash.
    QCOMPARE(board.cellsPerFlash(), 0);
    QCOMPARE(board.rows, boardRows);
    QCOMPARE(board.cols, boardCols);
    QCOMPARE(board.buttonCount, boardRows * boardCols);
    QCOMPARE(m_Root.rows, boardRows);
    QCOMPARE(m_Root.cols, boardCols);
    // Every paired card shows a picture from the list.
    for (auto it = board.cardPairs.cbegin(); it != board.cardPairs.cend(); ++it)
        QVERIFY(m_Root.cards[it.key()].picture.startsWith(QLatin1String("qrc:/PICTURES/memory/")));
}

void TestMemoryGameWindowProceed::dealsTwoCardsOfEveryPair()
{
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    // The default 4x4 board pairs all 16 cells into 8 pairs numbered 1 to 8, each on two cells.
    QCOMPARE(board.cardPairs.size(), 16);
    QCOMPARE(board.pairsLeft, 8);
    for (int pair = 1; pair <= 8; ++pair)
        QCOMPARE(cellsOfPair(board, pair).size(), 2);
    // The 56 pictures of both kinds in colour, each once.
    QCOMPARE(board.pictures.size(), 56);
    QSet<QString> distinct;
    for (int pair = 1; pair <= 8; ++pair)
        distinct << board.pairPicture(pair);
    QCOMPARE(distinct.size(), 8);
}

void TestMemoryGameWindowProceed::oddBoardLeavesOneBlankDisabledCell()
{
    m_Host.m_Scheme.m_MemoryRowsCount = 3;
    m_Host.m_Scheme.m_MemoryColsCount = 3;
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    // 3x3 gives 9 cells: 8 paired into 4 pairs and one without an entry in cardPairs.
    QCOMPARE(board.cardPairs.size(), 8);
    int lone = -1;
    for (int cell = 0; cell < 9; ++cell)
        if (!board.cardPairs.contains(cell))
            lone = cell;
    QVERIFY(lone >= 0);
    // The lone cell is disabled with neither picture nor caption, and choosing it is refused.
    board.onFlashingStarted();
    QCOMPARE(m_Root.cards[lone].state, 2);
    QVERIFY(m_Root.cards[lone].picture.isEmpty());
    QVERIFY(m_Root.cards[lone].caption.isEmpty());
    QVERIFY(!choose(board, lone));
    // The game still ends with one of its four pairs left.
    for (int pair = 1; pair <= 3; ++pair) {
        const QList<int> cells = cellsOfPair(board, pair);
        QVERIFY(choose(board, cells[0]));
        QVERIFY(choose(board, cells[1]));
    }
    // Three matched pairs take 6 moves, one for each card. With one pair left the game ends and
    // window 22, the result screen's id, opens without the last pair being chosen.
    QCOMPARE(board.pairsLeft, 1);
    QCOMPARE(m_Services.m_MemoryMoves, 6);
    for (int i = 0; i < 1000 && m_Host.m_ShownWindows.isEmpty(); ++i)
        m_Host.tick(board);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{22});
}

void TestMemoryGameWindowProceed::showsEveryCardUntilFlashingStarts()
{
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    QCOMPARE(m_Root.cards.size(), 16);
    for (auto it = m_Root.cards.cbegin(); it != m_Root.cards.cend(); ++it) {
        // Before flashing, every card is disabled and face up with its pair's picture.
        QCOMPARE(it->state, 2);
        QCOMPARE(it->picture, board.pairPicture(board.cardPairs.value(it.key())));
    }
    const int stylings = m_Root.stylings;
    QVERIFY(stylings > 0);
    // The first start of flashing enables and blanks every card and styles the window again.
    board.onFlashingStarted();
    for (const BoardRoot::Card& card : qAsConst(m_Root.cards)) {
        QCOMPARE(card.state, 0);
        QVERIFY(card.picture.isEmpty());
    }
    QVERIFY(m_Root.stylings > stylings);
    // A later start of flashing (after each choice) leaves the board as it is.
    QVERIFY(choose(board, 0));
    const QString open = m_Root.cards[0].picture;
    board.onFlashingStarted();
    QCOMPARE(m_Root.cards[0].picture, open);
    QCOMPARE(m_Root.cards[0].state, 2);
}

void TestMemoryGameWindowProceed::faceDownCardShowsBackNumberOrNothing_data()
{
    QTest::addColumn<int>("shortCards");
    QTest::addColumn<bool>("backImage");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("numbered");
    // m_MemoryCardBack 1 with a short image gives every card the same back picture. Without the
    // image, each card shows its cell number counted from 1. Setting 0 leaves the back blank.
    QTest::newRow("card back") << 1 << true << QStringLiteral("image://memoryshortimageprovider/0") << false;
    QTest::newRow("numbers without short.png") << 1 << false << QString() << true;
    QTest::newRow("off") << 0 << true << QString() << false;
}

void TestMemoryGameWindowProceed::faceDownCardShowsBackNumberOrNothing()
{
    QFETCH(int, shortCards);
    QFETCH(bool, backImage);
    QFETCH(QString, picture);
    QFETCH(bool, numbered);
    m_Host.m_Scheme.m_MemoryCardBack = shortCards;
    m_Services.m_ShortImage = backImage;
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    board.onFlashingStarted();
    for (int cell = 0; cell < 16; ++cell) {
        QCOMPARE(m_Root.cards[cell].picture, picture);
        QCOMPARE(m_Root.cards[cell].caption, numbered ? QString::number(cell + 1) : QString());
    }
}

void TestMemoryGameWindowProceed::pictureOptionsLimitTheSet_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("pattern");
    // m_MemoryPictures picks the kinds (0 both, 1 F, 2 A) and m_MemoryColor the suffix (0 _1, 1
    // _3, 2 both). Values out of range act as 0.
    QTest::newRow("both kinds, colour") << 0 << 0 << 56 << QStringLiteral("[FA]_\\d+_1");
    QTest::newRow("fruit, black and white") << 1 << 1 << 34 << QStringLiteral("F_\\d+_3");
    QTest::newRow("animals, both colours") << 2 << 2 << 44 << QStringLiteral("A_\\d+_[13]");
    QTest::newRow("out of range acts as 0") << 5 << -1 << 56 << QStringLiteral("[FA]_\\d+_1");
}

void TestMemoryGameWindowProceed::pictureOptionsLimitTheSet()
{
    QFETCH(int, kinds);
    QFETCH(int, colours);
    QFETCH(int, count);
    QFETCH(QString, pattern);
    m_Host.m_Scheme.m_MemoryPictures = kinds;
    m_Host.m_Scheme.m_MemoryColor = colours;
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    QCOMPARE(board.pictures.size(), count);
    const QRegularExpression shown(QStringLiteral("^qrc:/PICTURES/memory/") + pattern + QStringLiteral("\\.svg$"));
    QSet<QString> distinct;
    for (const MemoryGameWindowProceed::Picture& p : qAsConst(board.pictures)) {
        QVERIFY2(shown.match(p.shown).hasMatch(), qPrintable(p.shown));
        distinct << p.shown;
    }
    // The list holds no picture twice.
    QCOMPARE(distinct.size(), count);
}

void TestMemoryGameWindowProceed::pairsBeyondThePictureListReusePictures()
{
    // 50 pairs, 22 pictures.
    m_Host.m_Scheme.m_MemoryRowsCount = 10;
    // 10x10 gives 50 pairs for 22 pictures of one kind in one colour, so pictures are reused and
    // every card still shows an A_ picture.
    m_Host.m_Scheme.m_MemoryColsCount = 10;
    m_Host.m_Scheme.m_MemoryPictures = 2;
    m_Host.m_Scheme.m_MemoryColor = 1;
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    QCOMPARE(board.pictures.size(), 22);
    for (int cell = 0; cell < 100; ++cell)
        QVERIFY(m_Root.cards[cell].picture.startsWith(QLatin1String("qrc:/PICTURES/memory/A_")));
}

void TestMemoryGameWindowProceed::perfectGameTakesFourteenMovesAndOpensTheRecords()
{
    // A 2 s second-card time sets the final pause checked at the end.
    m_Host.m_Scheme.m_MemorySecondCardTime = 2;
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    board.onFlashingStarted();
    const qint64 started = m_Host.m_NowMs;
    for (int pair = 1; pair <= 7; ++pair) {
        const QList<int> cells = cellsOfPair(board, pair);
        // The first card leaves the board blinking for the second. A matching second card moves
        // the board to STATE_SHOW_SELECT, and once that ends both cards are hidden.
        QVERIFY(choose(board, cells[0]));
        QCOMPARE(board.requestedState, int(STATE_BLINK));
        board.currentState = STATE_BLINK;
        QVERIFY(board.acceptPrediction(cells[1]));
        // The seventh pair is not ticked here, so its display is still running after the loop.
        if (pair < 7) {
            QCOMPARE(board.requestedState, int(STATE_SHOW_SELECT));
            const int state = board.requestedState;
            for (int i = 0; i < 1000 && board.requestedState == state; ++i)
                m_Host.tick(board);
            QVERIFY(!m_Root.cards[cells[0]].visible);
            QVERIFY(!m_Root.cards[cells[1]].visible);
        }
    }
    // Each chosen card is one move: 7 pairs take 14 moves.
    QCOMPARE(board.moves, 14);
    // The seventh pair is removed after the 3 s display; the last pair then shows face up.
    QCOMPARE(board.requestedState, int(STATE_SHOW_SELECT));
    for (int i = 0; i < 1000 && board.requestedState == STATE_SHOW_SELECT; ++i)
        m_Host.tick(board);
    // With one pair left, the board holds the final view in STATE_SHOW_WRONG_MEMORY_CARDS. It
    // hands the results to the services once: the moves and the whole seconds since flashing
    // started.
    QCOMPARE(board.requestedState, int(STATE_SHOW_WRONG_MEMORY_CARDS));
    QCOMPARE(m_Services.m_MemoryResults, 1);
    QCOMPARE(m_Services.m_MemoryMoves, 14);
    // Elapsed milliseconds divided by 1000 with the fraction dropped, so 25400 ms gives 25.
    QCOMPARE(qint64(m_Services.m_MemorySeconds), (m_Host.m_NowMs - started) / 1000);
    for (int cell : cellsOfPair(board, 8)) {
        QVERIFY(m_Root.cards[cell].visible);
        QCOMPARE(m_Root.cards[cell].picture, board.pairPicture(8));
    }
    // The last pair stays for the second-card pause, then the records follow.
    const qint64 shown = m_Host.m_NowMs;
    for (int i = 0; i < 1000 && m_Host.m_ShownWindows.isEmpty(); ++i)
        m_Host.tick(board);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{22});
    // With a 2 s pause the window opens between 1 s and 2.1 s after the final view, as the state
    // gives way in its last second.
    QVERIFY(m_Host.m_NowMs - shown >= 1000 && m_Host.m_NowMs - shown <= 2100);
    QVERIFY(m_Services.m_Events.isEmpty());
}

void TestMemoryGameWindowProceed::wrongPairStaysUpForThePauseThenTurnsDown()
{
    // The pause here is 4 s; with its last second given up, it lasts at least 3 s.
    m_Host.m_Scheme.m_MemorySecondCardTime = 4;
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    board.onFlashingStarted();
    const int a = cellsOfPair(board, 1)[0];
    const int b = cellsOfPair(board, 2)[0];
    QVERIFY(choose(board, a));
    board.currentState = STATE_BLINK;
    // A card of pair 2 after one of pair 1 makes a wrong pair, and the second card still shows its
    // picture.
    QVERIFY(board.acceptPrediction(b));
    QCOMPARE(board.requestedState, int(STATE_SHOW_WRONG_MEMORY_CARDS));
    QCOMPARE(m_Root.cards[b].picture, board.pairPicture(2));
    const qint64 shown = m_Host.m_NowMs;
    for (int i = 0; i < 1000 && board.requestedState == STATE_SHOW_WRONG_MEMORY_CARDS; ++i) {
        m_Host.tick(board);
        // Throughout the pause the first card stays disabled, so it can't be chosen again.
        if (board.requestedState == STATE_SHOW_WRONG_MEMORY_CARDS)
            QCOMPARE(m_Root.cards[a].state, 2);
    }
    // Up for the pause (the state gives way in its last second), then both face down again.
    QVERIFY(m_Host.m_NowMs - shown >= 3000);
    QCOMPARE(board.requestedState, int(STATE_BLINK));
    for (int cell : {a, b}) {
        QCOMPARE(m_Root.cards[cell].state, 0);
        QVERIFY(m_Root.cards[cell].picture.isEmpty());
        QVERIFY(m_Root.cards[cell].visible);
    }
    // firstCell -1 means no card is waiting for its partner; both choices counted as moves and no
    // pair was removed.
    QCOMPARE(board.firstCell, -1);
    QCOMPARE(board.moves, 2);
    QCOMPARE(board.pairsLeft, 8);
    QVERIFY(m_Services.m_Events.isEmpty());
}

void TestMemoryGameWindowProceed::turnedCardIsNotSelectable()
{
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    board.onFlashingStarted();
    const int a = cellsOfPair(board, 3)[0];
    QVERIFY(choose(board, a));
    const int resets = m_Host.m_ResetPackets;
    board.currentState = STATE_BLINK;
    // The open card is disabled, so choosing it again is refused. No move is counted, the board
    // stays blinking and the host's packet reset counter rises by one.
    QVERIFY(!board.acceptPrediction(a));
    QCOMPARE(board.moves, 1);
    QCOMPARE(board.requestedState, int(STATE_BLINK));
    QCOMPARE(m_Host.m_ResetPackets, resets + 1);
}

void TestMemoryGameWindowProceed::choiceDuringTheCountdownIsRefused()
{
    MemoryGameWindowProceed board(&m_Host, &m_Services);
    board.init();
    board.onFlashingStarted();
    // Once STATE_WAIT_DIALOG is ticked in, the choice is refused and the move count and state stay
    // as they were.
    board.requestedState = STATE_WAIT_DIALOG;
    m_Host.tick(board);
    QVERIFY(!board.acceptPrediction(0));
    QCOMPARE(board.moves, 0);
    QCOMPARE(board.requestedState, int(STATE_WAIT_DIALOG));
}

QTEST_GUILESS_MAIN(TestMemoryGameWindowProceed)
#include "tst_memorygamewindowproceed.moc"
