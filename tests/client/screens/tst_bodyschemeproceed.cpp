/*
 * Tests both body-scheme screens: WINDOW_BODY_SCHEME, whose cells carry text captions, and
 * WINDOW_BODY_SCHEME_PARTED, whose cells carry pictures. make picks the class from the window id.
 * Each test drives the screen either through init, which fills the cells of the fake root, or
 * through a single onSelected. It then checks the cells, the phrase put on screen and spoken, the
 * state asked for and the windows opened.
 */
#include "client/screens/BodySchemePartedProceed.h"
#include "client/screens/BodySchemeProceed.h"
#include "client/screens/FakeClientScreenServices.h"
#include "support/engine/FakeScreenHost.h"

#include <QtTest>

// Stands in for a body scheme's QML root: keeps the cells it was given.
class BodyRoot : public QObject
{
    Q_OBJECT
public:
    // One entry per setBtn call, written as "id text picture state". An empty text or picture
    // therefore leaves a double space, as the expected first cells show.
    QStringList cells;
    Q_INVOKABLE QVariant setBtn(QVariant id, QVariant text, QVariant picture, QVariant state)
    {
        // The two-string arg fills %2 and %3 in one pass, so a caption or path that contains "%3"
        // is not substituted a second time.
        cells << QStringLiteral("%1 %2 %3 %4").arg(id.toInt()).arg(text.toString(), picture.toString()).arg(state.toInt());
        return {};
    }
};

// Both body schemes: which phrase each cell says, and the way out.
class TestBodySchemeProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void initFillsTheCellsOfTheLayout_data();
    void initFillsTheCellsOfTheLayout();
    void everyPartCellShowsAndSpeaksItsPhrase_data();
    void everyPartCellShowsAndSpeaksItsPhrase();
    void exitLeavesInSilenceAndOtherIdsFlashOn_data();
    void exitLeavesInSilenceAndOtherIdsFlashOn();

private:
    std::unique_ptr<MainWindowProceedAbstract> make(int windowId);

    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    BodyRoot m_Root;
};

void TestBodySchemeProceed::init()
{
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Services.m_Root = &m_Root;
    // The root is a member that outlives each test, unlike the reassigned fakes, so its cells must
    // be emptied by hand.
    m_Root.cells.clear();
}

std::unique_ptr<MainWindowProceedAbstract> TestBodySchemeProceed::make(int windowId)
{
    // Any other id builds the parted scheme. The data rows only pass the two scheme ids.
    if (windowId == WINDOW_BODY_SCHEME)
        return std::make_unique<BodySchemeProceed>(&m_Host, &m_Services);
    return std::make_unique<BodySchemePartedProceed>(&m_Host, &m_Services);
}

void TestBodySchemeProceed::initFillsTheCellsOfTheLayout_data()
{
    QTest::addColumn<int>("windowId");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("first");
    // Captioned scheme: 2 by 7 gives 14 slots, of which 13 are filled. Its first cell has text and
    // no picture. The parted scheme has 2 by 9 = 18 slots with 17 filled, and its first cell has
    // only a picture.
    QTest::newRow("captions") << int(WINDOW_BODY_SCHEME) << 2 << 7 << 13 << "0 ГОЛОВА  0";
    QTest::newRow("pieces") << int(WINDOW_BODY_SCHEME_PARTED) << 2 << 9 << 17 << "0  qrc:/PICTURES/body/head.png 0";
}

void TestBodySchemeProceed::initFillsTheCellsOfTheLayout()
{
    QFETCH(int, windowId);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, cells);
    QFETCH(QString, first);
    // Language 0 selects the captions compared in the first row.
    m_Host.m_Config.m_Language = 0;
    auto screen = make(windowId);
    QCOMPARE(screen->windowId, windowId);
    QCOMPARE(screen->rows, rows);
    QCOMPARE(screen->cols, cols);
    QVERIFY(screen->singleCell);
    // Zeroed so that the count checked afterwards is the one init itself sets.
    screen->buttonCount = 0;
    screen->init();
    QCOMPARE(screen->buttonCount, cells);
    QCOMPARE(m_Root.cells.size(), cells);
    QCOMPARE(m_Root.cells.first(), first);
}

void TestBodySchemeProceed::everyPartCellShowsAndSpeaksItsPhrase_data()
{
    QTest::addColumn<int>("windowId");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("phrase");
    const char* const parts[16] = {"голова", "горло", "грудь", "живот", "левое плечо", "левая рука",
                                   "левая кисть", "левая нога", "левая голень", "левая ступня", "правое плечо",
                                   "правая рука", "правая кисть", "правая нога", "правая голень", "правая ступня"};
    // The captioned scheme covers 12 of the 16 parts and skips indexes 6, 9, 12 and 15. Cell i
    // therefore speaks parts[captioned[i]]; for example, cell 6 speaks parts[7]. Those 12 cells
    // plus the exit make the 13 cells counted above. The parted scheme maps cell i to parts[i],
    // and its 16 parts plus the exit make 17.
    const int captioned[12] = {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 13, 14};
    for (int i = 0; i < 12; ++i)
        QTest::addRow("16: %d", i) << int(WINDOW_BODY_SCHEME) << i
                                   << QStringLiteral("У меня болит %1!").arg(QString::fromUtf8(parts[captioned[i]]));
    for (int i = 0; i < 16; ++i)
        QTest::addRow("17: %d", i) << int(WINDOW_BODY_SCHEME_PARTED) << i
                                   << QStringLiteral("У меня болит %1!").arg(QString::fromUtf8(parts[i]));
}

void TestBodySchemeProceed::everyPartCellShowsAndSpeaksItsPhrase()
{
    QFETCH(int, windowId);
    QFETCH(int, cell);
    QFETCH(QString, phrase);
    auto screen = make(windowId);
    // No init is needed: a freshly built screen already answers a part cell with its phrase and
    // asks for the info-message state.
    screen->onSelected(cell);
    QCOMPARE(screen->infoText, phrase);
    QCOMPARE(m_Services.m_Said, QStringList{phrase});
    QCOMPARE(screen->requestedState, int(STATE_SHOW_INFO_MESSAGE));
    QVERIFY(m_Host.m_ShownWindows.isEmpty());
    // Body schemes report nothing to the server themselves.
    QVERIFY(m_Services.events().isEmpty());
}

void TestBodySchemeProceed::exitLeavesInSilenceAndOtherIdsFlashOn_data()
{
    QTest::addColumn<int>("windowId");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QList<int>>("shown");
    // The exit is the cell just past the parts: 12 on the captioned scheme and 16 on the parted
    // one. Both open window 1 without speaking. The next id past the exit and a negative id open
    // nothing.
    QTest::newRow("16 exit") << int(WINDOW_BODY_SCHEME) << 12 << QList<int>{1};
    QTest::newRow("17 exit") << int(WINDOW_BODY_SCHEME_PARTED) << 16 << QList<int>{1};
    QTest::newRow("16 past the cells") << int(WINDOW_BODY_SCHEME) << 13 << QList<int>{};
    QTest::newRow("17 negative") << int(WINDOW_BODY_SCHEME_PARTED) << -1 << QList<int>{};
}

void TestBodySchemeProceed::exitLeavesInSilenceAndOtherIdsFlashOn()
{
    QFETCH(int, windowId);
    QFETCH(int, cell);
    QFETCH(QList<int>, shown);
    auto screen = make(windowId);
    screen->onSelected(cell);
    QCOMPARE(m_Host.m_ShownWindows, shown);
    QVERIFY(m_Services.m_Said.isEmpty());
    QVERIFY(screen->infoText.isEmpty());
    if (shown.isEmpty())
        QCOMPARE(screen->requestedState, int(STATE_BLINK));
}

QTEST_GUILESS_MAIN(TestBodySchemeProceed)
#include "tst_bodyschemeproceed.moc"
