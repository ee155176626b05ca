// Runs the chat client's real main window headless on emulated EEG and an emulated server,
// with its epochs going over UDP to the loopback classifier, and prints, for a stretch of
// flashing on the start screen: the flash onset interval from the stimulus log, the main
// tick interval and the sample-batch-to-datagram latency.
// Usage: bench_clientflashing [seconds of flashing, default 60]

#include "client/MainWindow.h"
#include "common/services/DataNetworkWorker.h"
#include "resources/client/ClientResources.h"
#include "support/ClassifierPeer.h"
#include "support/client/RecordingSpeechEngine.h"
#include "support/TempWorkDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// Qt's offscreen platform never releases its screen, nor the connections that the window
// makes to that screen; a sanitized run leaves out these leaks, which are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:QObjectPrivate::addConnection\n";
}

namespace {

constexpr int DefaultSeconds = 60;
// The start-up (emulated server data, EEG connection, countdown) takes a few seconds.
constexpr int StartUpLimitMs = 30000;
// Time left after the last flash for that epoch's datagram to reach the peer.
constexpr int DrainMs = 300;

// One steady clock for both threads, so that a batch on the GUI thread and a datagram on the
// peer's thread are on the same scale.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Spread
{
    size_t count = 0;
    double p1 = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Spread spread(std::vector<double> values)
{
    Spread s;
    s.count = values.size();
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.p1 = values[n / 100];
    s.p50 = values[n / 2];
    s.p99 = values[std::min(n - 1, n * 99 / 100)];
    s.max = values.back();
    return s;
}

// The loopback classifier on a thread of its own: the GUI thread's event loop is the thing
// under measurement, so a peer on it would stamp arrivals only when the window lets it run.
class PeerThread
{
public:
    struct Arrival
    {
        quint32 packetNumber = 0;
        qint64 atNs = 0;
        bool epoch = false;
    };

    bool start()
    {
        m_Thread.start();
        m_Context.moveToThread(&m_Thread);
        bool ok = false;
        QMetaObject::invokeMethod(
            &m_Context,
            [this, &ok] {
                m_Peer = new ClassifierPeer;
                ok = m_Peer->listen();
                m_Port = m_Peer->port();
                // "Accepted": no cell is chosen, so the screen goes on flashing, and the link
                // drops each epoch from its pending list as it would with a live service.
                m_Peer->answerAccept();
                QObject::connect(m_Peer, &ClassifierPeer::requestReceived, m_Peer, [this](int index) {
                    const qint64 at = nowNs();
                    const ClassifierRequest& request = m_Peer->requests().at(index);
                    const bool epoch = request.wellFormed && !request.rows.isEmpty() && request.typeWord == 0;
                    {
                        QMutexLocker lock(&m_Mutex);
                        m_Arrivals.push_back({request.packetNumber, at, epoch});
                    }
                    // Only the figures above are needed; a minute of epochs would hold tens of MB.
                    m_Peer->clear();
                });
            },
            Qt::BlockingQueuedConnection);
        return ok;
    }

    void stop()
    {
        if (!m_Thread.isRunning())
            return;
        QMetaObject::invokeMethod(
            &m_Context,
            [this] {
                delete m_Peer;
                m_Peer = nullptr;
            },
            Qt::BlockingQueuedConnection);
        m_Thread.quit();
        m_Thread.wait();
    }

    ~PeerThread() { stop(); }

    quint16 port() const { return m_Port; }

    std::vector<Arrival> arrivals()
    {
        QMutexLocker lock(&m_Mutex);
        return m_Arrivals;
    }

private:
    QThread m_Thread;
    QObject m_Context;
    ClassifierPeer* m_Peer = nullptr;
    quint16 m_Port = 0;
    QMutex m_Mutex;
    std::vector<Arrival> m_Arrivals;
};

// Watches the window from outside: the QTimer events of its main timer and of the EEG
// monitor's timer (seen by an application event filter before the timers emit), the end of
// each EEG tick (a slot connected after the monitor's own), the classifier link's pending
// count and the stimulus log in memory.
class WindowProbe : public QObject
{
public:
    struct EegSend
    {
        qint64 batchNs = 0;
        qint64 tickEndNs = 0;
        int datagrams = 0;
    };

    explicit WindowProbe(MainWindow& window)
        : m_Window(window)
        , m_EegTimer(&window.eegMonitor().timer())
        , m_Link(window.findChild<DataNetworkWorker*>())
    {
        QObject::connect(m_EegTimer, &QTimer::timeout, this, [this] { onEegTickDone(); });
        qApp->installEventFilter(this);
    }

    ~WindowProbe() override { qApp->removeEventFilter(this); }

    bool linkFound() const { return m_Link != nullptr; }
    bool mainTimerFound() const { return m_MainTimer != nullptr; }

    void startMeasuring() { m_Measuring = true; }
    void stopMeasuring() { m_Measuring = false; }

    const std::vector<double>& tickIntervalsMs() const { return m_TickIntervalsMs; }
    const std::vector<qint64>& flashTimesMs() const { return m_FlashTimesMs; }
    const std::vector<EegSend>& eegSends() const { return m_EegSends; }
    int ticksOffFlashing() const { return m_TicksOffFlashing; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        if (watched == m_EegTimer) {
            m_EegTickNs = nowNs();
            m_PendingBefore = m_Link ? m_Link->pendingCount() : 0;
        } else if (watched == m_MainTimer || (!m_MainTimer && isMainTimer(watched, event))) {
            onMainTick(nowNs());
        }
        return false;
    }

private:
    // The main timer is a plain member of the window, not a child: it is the one 10 ms
    // precise QTimer inside the window object's own storage.
    bool isMainTimer(QObject* watched, QEvent* event)
    {
        auto* timer = qobject_cast<QTimer*>(watched);
        if (!timer || timer->interval() != MainWindow::MainTickMs || timer->timerType() != Qt::PreciseTimer
            || static_cast<QTimerEvent*>(event)->timerId() != timer->timerId())
            return false;
        const auto* begin = reinterpret_cast<const char*>(&m_Window);
        const auto* at = reinterpret_cast<const char*>(timer);
        if (at < begin || at >= begin + sizeof(MainWindow))
            return false;
        m_MainTimer = timer;
        // The tick that follows is the screen's; the log is read after it.
        QObject::connect(timer, &QTimer::timeout, this, [this] { onMainTickDone(); });
        return true;
    }

    void onMainTick(qint64 ns)
    {
        if (m_Measuring && m_LastMainTickNs != 0)
            m_TickIntervalsMs.push_back((ns - m_LastMainTickNs) / 1e6);
        m_LastMainTickNs = ns;
    }

    void onMainTickDone()
    {
        readLog();
        if (!m_Measuring)
            return;
        const MainWindowProceedAbstract* screen = m_Window.currentScreen();
        if (!screen || screen->windowId != WINDOW_START || screen->currentState != STATE_BLINK)
            ++m_TicksOffFlashing;
    }

    void onEegTickDone()
    {
        readLog();
        // The tick runs to the end without the event loop, so no answer drops a packet in
        // between: what the pending list gained is what this batch sent.
        const int sent = m_Link ? m_Link->pendingCount() - m_PendingBefore : 0;
        if (sent > 0)
            m_EegSends.push_back({m_EegTickNs, nowNs(), sent});
    }

    // The log is flushed to its file past a thousand records, before the next is added; a
    // shorter list than last seen means the records seen so far went to the file.
    void readLog()
    {
        const QList<StimulusLogRecord>& records = m_Window.stimulusLog().records();
        if (records.size() < m_LogSeen)
            m_LogSeen = 0;
        for (int i = m_LogSeen; i < records.size(); ++i) {
            if (records.at(i).type == StimulusLogRecord::Flash && records.at(i).windowId == WINDOW_START)
                m_FlashTimesMs.push_back(records.at(i).time);
        }
        m_LogSeen = records.size();
    }

    MainWindow& m_Window;
    QTimer* m_EegTimer = nullptr;
    QTimer* m_MainTimer = nullptr;
    DataNetworkWorker* m_Link = nullptr;
    bool m_Measuring = false;
    qint64 m_LastMainTickNs = 0;
    qint64 m_EegTickNs = 0;
    int m_PendingBefore = 0;
    int m_LogSeen = 0;
    int m_TicksOffFlashing = 0;
    std::vector<double> m_TickIntervalsMs;
    std::vector<qint64> m_FlashTimesMs;
    std::vector<EegSend> m_EegSends;
};

bool writeConfig(quint16 classifierPort)
{
    ProgramConfig config;
    config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:9");
    config.m_Language = 1;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    config.m_EegEmulator = 1;
    config.m_WebEmulator = 1;
    config.m_ClassificationEmulator = 0;
    config.m_UseHTTP = 0;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ClassificatorPort = classifierPort;
    config.m_ChatIp = QStringLiteral("127.0.0.1");
    config.m_ChatPort = 0;
    // The default scheme's flash timing; only the countdown before flashing is shortened.
    WorkScheme scheme;
    scheme.m_HideDialogDelay = 1;
    config.m_Schemes = {scheme};
    return config.Save(QStringLiteral("config.cfg"));
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        runFor(10);
    }
    return true;
}

// The latency of an epoch is measured from the start of the EEG tick whose batch completed
// it (the emulated device is read at the start of the tick; the epoch is cut, built and sent
// within the same tick) to the moment the peer's thread has the datagram. Epochs are sent
// only from EEG ticks, one per completed flash, so the epoch datagrams in packet-number order
// belong, in turn, to the ticks that made the link's pending list grow, by as many as it grew.
// The peer stamps a datagram once it has decoded its rows, so that decoding is counted too.
struct Latency
{
    std::vector<double> ms;
    // The whole of the EEG tick that sent the datagram, start to end: how much of the above
    // is the client's own work rather than the way to the peer.
    std::vector<double> inTickMs;
    int unmatched = 0;
};

Latency batchToDatagram(const std::vector<WindowProbe::EegSend>& sends, std::vector<PeerThread::Arrival> arrivals)
{
    arrivals.erase(std::remove_if(arrivals.begin(), arrivals.end(), [](const auto& a) { return !a.epoch; }),
                   arrivals.end());
    std::sort(arrivals.begin(), arrivals.end(),
              [](const auto& a, const auto& b) { return a.packetNumber < b.packetNumber; });
    Latency latency;
    size_t next = 0;
    for (const WindowProbe::EegSend& send : sends) {
        for (int i = 0; i < send.datagrams; ++i) {
            if (next >= arrivals.size()) {
                ++latency.unmatched;
                continue;
            }
            latency.ms.push_back((arrivals[next++].atNs - send.batchNs) / 1e6);
            latency.inTickMs.push_back((send.tickEndNs - send.batchNs) / 1e6);
        }
    }
    latency.unmatched += int(arrivals.size() - next);
    return latency;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform has no OpenGL; Qt Quick draws with its software renderer there.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultSeconds;

    ClientResources::load();
    TempWorkDir dir;
    PeerThread peer;
    if (!dir.isValid() || !peer.start()) {
        std::fprintf(stderr, "the loopback classifier cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (!writeConfig(peer.port())) {
        std::fprintf(stderr, "config.cfg cannot be written in %s\n", qPrintable(dir.path()));
        return 1;
    }

    MainWindowSetup setup;
    setup.arguments = QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("-debugtab")};
    setup.speech = new RecordingSpeechEngine;
    setup.muteSounds = true;
    auto window = std::make_unique<MainWindow>(setup);
    WindowProbe probe(*window);
    if (!probe.linkFound()) {
        std::fprintf(stderr, "the window has no classifier link\n");
        return 1;
    }
    // Qt's offscreen platform has no OpenGL for the window's v-sync widget, and a shown window
    // there only fails to compose; on a real display the window is shown and drawn.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->show();

    const bool flashing = waitFor(
        [&] {
            const MainWindowProceedAbstract* screen = window->currentScreen();
            return screen && screen->windowId == WINDOW_START && screen->currentState == STATE_BLINK;
        },
        StartUpLimitMs);
    if (!flashing || !probe.mainTimerFound()) {
        std::fprintf(stderr, "the start screen did not begin flashing within %d s\n", StartUpLimitMs / 1000);
        return 1;
    }

    const WorkScheme scheme = window->currentScheme();
    const int expectedMs = 10 * (scheme.m_ShowStimulTime + scheme.m_HideStimulTime + 1);
    std::printf("flashing for %d s on %d cores (F = %d, P = %d ticks of 10 ms)\n", seconds,
                QThread::idealThreadCount(), scheme.m_ShowStimulTime, scheme.m_HideStimulTime);
    std::fflush(stdout);

    const size_t flashesBefore = probe.flashTimesMs().size();
    probe.startMeasuring();
    runFor(seconds * 1000);
    probe.stopMeasuring();
    const size_t flashesAfter = probe.flashTimesMs().size();
    runFor(DrainMs);
    window->close();
    peer.stop();

    std::vector<double> onsetMs;
    const std::vector<qint64>& flashes = probe.flashTimesMs();
    for (size_t i = std::max<size_t>(flashesBefore, 1); i < flashesAfter; ++i)
        onsetMs.push_back(double(flashes[i] - flashes[i - 1]));
    const Spread onset = spread(onsetMs);
    const Spread tick = spread(probe.tickIntervalsMs());
    const Latency latency = batchToDatagram(probe.eegSends(), peer.arrivals());
    const Spread toDatagram = spread(latency.ms);
    const Spread inTick = spread(latency.inTickMs);

    std::printf("flash onset interval (stimulus log, %zu intervals): median %.0f ms   p1 %.0f ms   p99 %.0f ms"
                "   expected 10*(F+P+1) = %d ms\n",
                onset.count, onset.p50, onset.p1, onset.p99, expectedMs);
    std::printf("main tick interval (%zu ticks):                     p50 %.3f ms   p99 %.3f ms   max %.3f ms"
                "   (timer %d ms)\n",
                tick.count, tick.p50, tick.p99, tick.max, MainWindow::MainTickMs);
    std::printf("sample batch to datagram at the peer (%zu epochs):  p50 %.3f ms   p99 %.3f ms   max %.3f ms\n",
                toDatagram.count, toDatagram.p50, toDatagram.p99, toDatagram.max);
    std::printf("  the EEG ticks that sent them, start to end:        p50 %.3f ms   p99 %.3f ms\n",
                inTick.p50, inTick.p99);
    if (latency.unmatched != 0)
        std::printf("epochs sent and datagrams received differ by %d\n", latency.unmatched);
    if (probe.ticksOffFlashing() != 0) {
        std::printf("the start screen stopped flashing for %d main ticks\n", probe.ticksOffFlashing());
        return 1;
    }
    return 0;
}
