#include "client/MainWindow.h"
#include "resources/client/ClientResources.h"
#include "support/IndependentEdfReader.h"
#include "support/TarnHeadsetPeer.h"
#include "support/TempWorkDir.h"
#include "support/UnansweringHeadset.h"
#include "support/client/MainWindowFixture.h"
#include "support/engine/GuiThreadWatch.h"

#include <QElapsedTimer>
#include <QQuickWidget>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;

namespace {

// The window on a network headset at 127.0.0.1, the server emulated (so it goes straight to
// connecting the device), shown so that its view paints.
Window shownWindow()
{
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    config.m_EegEmulator = 0;
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    config.m_Schemes = {WorkScheme()};
    config.m_Schemes[0].m_HideDialogDelay = 1;
    config.m_CurrentScheme = 0;
    if (!writeConfig(config))
        return Window();
    // -debugtab keeps the server's emulation.
    Window w = makeWindow({"-debugtab"});
    // Qt's offscreen platform has no OpenGL: the zero-size swap widget stays hidden.
    if (QWidget* vsync = w.window->findChild<QWidget*>(QStringLiteral("openGLWidgetVsync")))
        vsync->hide();
    w.window->show();
    return w;
}

int flashes(const QList<StimulusLogRecord>& records)
{
    int count = 0;
    for (const StimulusLogRecord& record : records)
        count += record.type == StimulusLogRecord::Flash ? 1 : 0;
    return count;
}

// A headset that answers, on the port of one that does not, which the test may take back.
std::unique_ptr<TarnHeadsetPeer> answeringInstead(UnansweringHeadset& headset)
{
    if (!headset.started())
        return nullptr;
    headset.stop();
    auto peer = std::make_unique<TarnHeadsetPeer>(TarnHeadsetPeer::Tarn(), headset.port());
    return peer->port() ? std::move(peer) : nullptr;
}

// The EEG ticks the window's timer would bring, brought at once: the countdown to a
// reconnection runs out without its seconds.
void runEegTicks(MainWindow& window, int ticks)
{
    for (int i = 0; i < ticks && !window.eegMonitor().isConnecting(); ++i)
        window.eegMonitor().onTimerEeg();
}

} // namespace

// The chat client's real window while its network headset does not answer: the device opens
// off the GUI thread, so the window paints, keeps its ticks and says why it waits.
class TestMainWindowEeg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ClientResources::load()); }
    void unansweredConnectionLeavesTheWindowResponsive_data();
    void unansweredConnectionLeavesTheWindowResponsive();
    void headsetBackIsPickedUpAndFlashingResumes();
    void closingDuringAnAttemptEndsPromptlyWithTheFilesClosed();
};

void TestMainWindowEeg::unansweredConnectionLeavesTheWindowResponsive_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("accepts, never sends") << int(UnansweringHeadset::Kind::Mute);
    QTest::newRow("connection never completes") << int(UnansweringHeadset::Kind::Unreachable);
}

void TestMainWindowEeg::unansweredConnectionLeavesTheWindowResponsive()
{
    QFETCH(int, kind);
    TempWorkDir dir;
    UnansweringHeadset headset{UnansweringHeadset::Kind(kind)};
    QVERIFY(headset.started());
    LogTail log;
    Window w = shownWindow();
    QVERIFY(w.window);
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.eegMonitor().isConnecting(), 10000);
    const MainWindowProceedAbstract* screen = window.currentScreen();
    QVERIFY(screen);

    QString report;
    QVERIFY2(GuiThreadWatch::keptResponsive(window.findChild<QQuickWidget*>(), 2000, &report), qPrintable(report));
    QVERIFY(window.eegMonitor().isConnecting());
    QCOMPARE(headset.attempts(), 1);
    QCOMPARE(screen->currentState, int(STATE_CONNECT_EEG));
    QVERIFY(window.dialogIsDisplayed());
    QTRY_VERIFY(log.text().contains(QStringLiteral("Отображение диалога с текстом: 'Идет подключение к ЭЭГ'")));
    // Nothing flashes while the device is away; a click still reaches the screen.
    QCOMPARE(flashes(window.stimulusLog().records()), 0);
    QVERIFY(QMetaObject::invokeMethod(window.rootObject(), "buttonClicked", Q_ARG(int, 1)));
    QTRY_VERIFY(log.text().contains(QStringLiteral("Ручное нажатие кнопки #1 в окне #%1").arg(screen->windowId)));
}

void TestMainWindowEeg::headsetBackIsPickedUpAndFlashingResumes()
{
    TempWorkDir dir;
    UnansweringHeadset headset(UnansweringHeadset::Kind::Mute);
    std::unique_ptr<TarnHeadsetPeer> peer = answeringInstead(headset);
    QVERIFY(peer);
    LogTail log;
    Window w = shownWindow();
    QVERIFY(w.window);
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.eegMonitor().isConnected(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(flashes(window.stimulusLog().records()) > 0, 20000);
    const QString firstRecording = window.eegMonitor().recording().paths().recording;
    QVERIFY(!firstRecording.isEmpty());

    // The headset goes away: the loss is shown and nothing flashes.
    peer.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!window.eegMonitor().isConnected(), 20000);
    QTRY_VERIFY(window.dialogIsDisplayed());
    window.stimulusLog().flush();
    QTest::qWait(300);
    QCOMPARE(flashes(window.stimulusLog().records()), 0);

    // An attempt while nothing listens fails; the headset is back for the next one.
    runEegTicks(window, 1000);
    QVERIFY(window.eegMonitor().isConnecting());
    QTRY_VERIFY(!window.eegMonitor().isConnecting());
    QVERIFY(!window.eegMonitor().isConnected());
    peer = std::make_unique<TarnHeadsetPeer>(TarnHeadsetPeer::Tarn(), headset.port());
    QVERIFY(peer->port());
    QTest::qWait(1100); // the new recording's name has a later second
    runEegTicks(window, 100);
    QTRY_VERIFY_WITH_TIMEOUT(window.eegMonitor().isConnected(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(flashes(window.stimulusLog().records()) > 0, 20000);
    QTRY_VERIFY(window.eegMonitor().recording().paths().recording != firstRecording);
    QCOMPARE(headset.attempts(), 3);
    QTRY_VERIFY(log.text().contains(QStringLiteral("Не удалось установить связь с устройством")));
}

void TestMainWindowEeg::closingDuringAnAttemptEndsPromptlyWithTheFilesClosed()
{
    TempWorkDir dir;
    UnansweringHeadset headset(UnansweringHeadset::Kind::Mute);
    std::unique_ptr<TarnHeadsetPeer> peer = answeringInstead(headset);
    QVERIFY(peer);
    Window w = shownWindow();
    QVERIFY(w.window);
    QTRY_VERIFY_WITH_TIMEOUT(flashes(w.window->stimulusLog().records()) > 0, 40000);
    const RecordingPaths paths = w.window->eegMonitor().recording().paths();

    // The headset goes flat: the recording ends with the loss, and the next attempt finds a
    // headset that takes the connection and never sends.
    peer.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!w.window->eegMonitor().isConnected(), 20000);
    QVERIFY(headset.restart());
    runEegTicks(*w.window, 1000);
    QVERIFY(w.window->eegMonitor().isConnecting());
    QTRY_COMPARE(headset.attempts(), 2);

    QElapsedTimer closing;
    closing.start();
    w.window->close();
    w.window.reset();
    QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));

    IndependentEdfReader recording;
    QVERIFY2(recording.Read(paths.recording), qPrintable(recording.Error()));
    QVERIFY(recording.RecordCount() > 0);
    QFile markers(paths.stimulusLog);
    QVERIFY(markers.open(QIODevice::ReadOnly));
    QVERIFY(markers.readAll().count('\n') > 1);
}

QTEST_MAIN(TestMainWindowEeg)
#include "tst_mainwindoweeg.moc"
