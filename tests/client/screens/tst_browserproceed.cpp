/*
 * Tests the browser screen (window 15). It has no cells. On init it hands its address and display
 * time to the page through the QML root, and it accepts from outside only id 999, which opens
 * window 11. BrowserRoot records each call as a line, so order and arguments can be compared in
 * one go.
 */
#include "client/screens/BrowserProceed.h"
#include "client/screens/FakeClientScreenServices.h"
#include "support/engine/FakeScreenHost.h"

#include <QtTest>

// Stands in for browserwindow.qml: records what the controller hands it.
class BrowserRoot : public QObject
{
    Q_OBJECT
public:
    // Calls are kept in order, so the tests also check that the address is set before the time.
    QStringList calls;
    Q_INVOKABLE QVariant setURL(QVariant url)
    {
        calls << QStringLiteral("setURL ") + url.toString();
        return {};
    }
    Q_INVOKABLE QVariant setShowTime(QVariant seconds)
    {
        calls << QStringLiteral("setShowTime %1").arg(seconds.toInt());
        return {};
    }
};

class TestBrowserProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void noCellsAndTheHomePageAtFirst();
    void initHandsTheAddressAndTimeToThePage();
    void onlyTheReturnCellLeaves_data();
    void onlyTheReturnCellLeaves();

private:
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    BrowserRoot m_Root;
};

void TestBrowserProceed::init()
{
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    // The root outlives each test, so its recorded calls are cleared here, unlike the fakes, which
    // are replaced.
    m_Root.calls.clear();
    m_Services.m_Root = &m_Root;
}

void TestBrowserProceed::noCellsAndTheHomePageAtFirst()
{
    BrowserProceed screen(&m_Host, &m_Services);
    QCOMPARE(screen.windowId, 15);
    QCOMPARE(screen.rows, 0);
    QCOMPARE(screen.cols, 0);
    QCOMPARE(screen.buttonCount, 0);
    QVERIFY(screen.singleCell);
    // Until setUrl is called, the screen holds the default home page and a display time of 10
    // seconds.
    QCOMPARE(screen.url, BrowserProceed::defaultHomePage());
    QCOMPARE(screen.showSeconds, 10);
    screen.init();
    QCOMPARE(m_Root.calls,
             (QStringList{QStringLiteral("setURL ") + BrowserProceed::defaultHomePage(), "setShowTime 10"}));
}

void TestBrowserProceed::initHandsTheAddressAndTimeToThePage()
{
    BrowserProceed screen(&m_Host, &m_Services);
    // setUrl sets the address and the seconds together; init then passes both to the page.
    screen.setUrl(QStringLiteral("http://127.0.0.1:9/a"), 3);
    screen.init();
    QCOMPARE(m_Root.calls, (QStringList{"setURL http://127.0.0.1:9/a", "setShowTime 3"}));
    // Without a QML root nothing is called.
    m_Services.m_Root = nullptr;
    screen.init();
    // The second init, with no root, adds no calls, so only the two from the first init remain.
    QCOMPARE(m_Root.calls.size(), 2);
}

void TestBrowserProceed::onlyTheReturnCellLeaves_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<int>("state");
    // Only 999 is accepted; it opens window 11 and leaves the requested state as preset. The other
    // ids are refused and set the state to blinking.
    QTest::newRow("the page is done") << 999 << true << QList<int>{11} << int(STATE_SHOW_SELECT);
    QTest::newRow("a classifier answer") << 0 << false << QList<int>{} << int(STATE_BLINK);
    QTest::newRow("another cell") << 998 << false << QList<int>{} << int(STATE_BLINK);
}

void TestBrowserProceed::onlyTheReturnCellLeaves()
{
    QFETCH(int, id);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, windows);
    QFETCH(int, state);
    BrowserProceed screen(&m_Host, &m_Services);
    // Preset so each row can see whether acceptPrediction changes the state.
    screen.requestedState = STATE_SHOW_SELECT;
    QCOMPARE(screen.acceptPrediction(id), accepted);
    QCOMPARE(m_Host.m_ShownWindows, windows);
    QCOMPARE(screen.requestedState, state);
}

QTEST_GUILESS_MAIN(TestBrowserProceed)
#include "tst_browserproceed.moc"
