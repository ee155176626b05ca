/*
 * Checks two helpers. showFullScreenCovering() puts a window in full screen and sets its normal
 * geometry to the screen's, so it covers the screen even without a window manager.
 * showMainWindow() looks for a "-maximized" argument, matched regardless of case and surrounding
 * spaces. It maximizes when the flag is there and goes full screen otherwise, keeping the frame
 * only when maximized with framedWhenMaximized set.
 */
#include "engine/frame/FullScreenShow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Showing the main window full screen.
class TestFullScreenShow : public QObject
{
    Q_OBJECT

private slots:
    void coversTheScreenWithoutAWindowManager();
    void mainWindowFollowsTheCommandLine_data();
    void mainWindowFollowsTheCommandLine();
};

void TestFullScreenShow::coversTheScreenWithoutAWindowManager()
{
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The main window's designed size.
    window.resize(815, 588);
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // The screen must differ from the window's own size, or the checks below would prove nothing.
    QVERIFY(screen->geometry().size() != QSize(815, 588));

    showFullScreenCovering(window);
    QVERIFY(window.isFullScreen());
    // What the window returns to when no window manager acts on the full-screen state.
    QCOMPARE(window.normalGeometry(), screen->geometry());
    // Retried, as the geometry can settle only after events are processed.
    QTRY_COMPARE(window.geometry(), screen->geometry());
}

void TestFullScreenShow::mainWindowFollowsTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("framedWhenMaximized");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("frameless");

    const QString program = QStringLiteral("/opt/sennovara/program");
    // "-debugtab" is not the flag, and " -MAXIMIZED " still is. The window stays frameless unless
    // it is both maximized and framedWhenMaximized is set.
    QTest::newRow("no flag") << QStringList{program} << false << false << true;
    QTest::newRow("other flag, framed when maximised")
        << QStringList{program, QStringLiteral("-debugtab")} << true << false << true;
    QTest::newRow("maximised, frameless") << QStringList{program, QStringLiteral(" -MAXIMIZED ")} << false << true
                                          << true;
    QTest::newRow("maximised, framed") << QStringList{program, QStringLiteral("-maximized")} << true << true << false;
}

void TestFullScreenShow::mainWindowFollowsTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, framedWhenMaximized);
    QFETCH(bool, maximized);
    QFETCH(bool, frameless);

    QWidget window;
    showMainWindow(window, arguments, framedWhenMaximized);
    QCOMPARE(window.isMaximized(), maximized);
    // Exactly one of maximized and full screen holds in every row.
    QCOMPARE(window.isFullScreen(), !maximized);
    QCOMPARE(window.windowFlags().testFlag(Qt::FramelessWindowHint), frameless);
}

QTEST_MAIN(TestFullScreenShow)
#include "tst_fullscreenshow.moc"
