#include "engine/frame/FullScreenShow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Qt's offscreen platform never releases its screen, and with it the connections that every
// window makes to that screen; nothing of ours is hidden by this.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:QObjectPrivate::addConnection\n";
}

// Showing the main window full screen.
class TestFullScreenShow : public QObject
{
    Q_OBJECT

private slots:
    void coversTheScreenWithoutAWindowManager();
};

void TestFullScreenShow::coversTheScreenWithoutAWindowManager()
{
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The main window's designed size.
    window.resize(815, 588);
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QVERIFY(screen->geometry().size() != QSize(815, 588));

    showFullScreenCovering(window);
    QVERIFY(window.isFullScreen());
    // What the window returns to when no window manager acts on the full-screen state.
    QCOMPARE(window.normalGeometry(), screen->geometry());
    QTRY_COMPARE(window.geometry(), screen->geometry());
}

QTEST_MAIN(TestFullScreenShow)
#include "tst_fullscreenshow.moc"
