// Runs the chat client's real main window on a loopback Tarn headset at 500 Hz, recording its
// EEG, with an emulated server and its epochs going over UDP to the loopback classifier, and
// prints, for a stretch of flashing on the start screen: the flash onset interval from the
// stimulus log, the main tick's lateness against its timeline, where the GUI thread's time goes
// (by the kind of event it handled), the writes and disk syncs of the recording and on which
// thread they ran, the time from each flash's stamp to the next frame the window swapped, and
// the sample-batch-to-datagram latency.
// On a display (e.g. xvfb-run -s "-screen 0 1920x1080x24") the window is shown and drawn.
// Then it opens the matrix chat keyboard (window 0, 45 cells) and the sector keyboard (window 7,
// eight sectors that move when flashed) and prints the flash onset interval and the main tick's
// figures for a stretch of each one's flashing as well.
// Usage: bench_clientflashing [seconds of flashing on the start screen, default 205: 1000
// intervals at the defaults] [seconds on the chat keyboard, default the same] [seconds on the
// sector keyboard, default those of the chat keyboard]

#include "client/MainWindow.h"
#if __has_include("engine/timing/PreciseTickTimer.h")
#include "engine/timing/PreciseTickTimer.h"
#define HAVE_PRECISE_TICK_TIMER 1
#endif
#include "common/eeg/devices/TarnDevice.h"
#include "common/eeg/EegDeviceFactory.h"
#include "common/services/DataNetworkWorker.h"
#include "resources/client/ClientResources.h"
#include "support/ClassifierPeer.h"
#include "support/FlashOnsetFigures.h"
#include "support/client/RecordingSpeechEngine.h"
#include "support/TarnHeadsetPeer.h"
#include "support/TempWorkDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <map>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int DefaultSeconds = 205;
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

// The recording's writes and disk syncs, seen by standing in for the C library's calls: which
// thread made them and how long they took. Only the GUI thread's writes to regular files are
// timed (the recording, the logs); the syncs are timed on every thread.
pthread_t g_GuiThread;
std::atomic<bool> g_Watching{false};
QMutex g_IoMutex;
std::vector<double> g_GuiWritesMs;
std::vector<double> g_GuiSyncsMs;
std::vector<double> g_OtherSyncsMs;

bool onGuiThread()
{
    return pthread_equal(pthread_self(), g_GuiThread) != 0;
}

} // namespace

extern "C" int fdatasync(int fd)
{
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fdatasync"));
    const qint64 start = nowNs();
    const int result = real(fd);
    if (g_Watching.load()) {
        const double ms = (nowNs() - start) / 1e6;
        QMutexLocker lock(&g_IoMutex);
        (onGuiThread() ? g_GuiSyncsMs : g_OtherSyncsMs).push_back(ms);
    }
    return result;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    using Fn = ssize_t (*)(int, const void*, size_t);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "write"));
    if (!g_Watching.load() || !onGuiThread())
        return real(fd, buffer, count);
    struct stat info;
    const bool file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const qint64 start = nowNs();
    const ssize_t result = real(fd, buffer, count);
    if (file) {
        const double ms = (nowNs() - start) / 1e6;
        QMutexLocker lock(&g_IoMutex);
        g_GuiWritesMs.push_back(ms);
    }
    return result;
}

namespace {

// Times every event the GUI thread's loop hands out, by the kind of work it is, to show what
// else than the main tick holds the thread.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    QObject* mainTimer = nullptr;
    QObject* eegTimer = nullptr;
    bool measuring = false;
    std::map<std::string, std::vector<double>> byKind;
    // The due time of the main tick that just ran, on our clock (set by the probe).
    std::function<qint64()> mainTickDueNs;
    // Main ticks more than 1 ms late, by what held the thread at their due time: the kind of
    // event then running, or "nothing" (the process was not scheduled, or the timer fired late).
    std::map<std::string, int> lateTicksBusyWith;
    int lateTicks = 0;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_Depth > 0 || !measuring || !onGuiThread())
            return QApplication::notify(receiver, event);
        // Named first: some receivers (single-shot timers) are gone once they have handled it.
        const std::string kind = kindOf(receiver, event);
        ++m_Depth;
        const qint64 start = nowNs();
        const bool result = QApplication::notify(receiver, event);
        const double ms = (nowNs() - start) / 1e6;
        --m_Depth;
        byKind[kind].push_back(ms);
        if (receiver == mainTimer && mainTickDueNs
            && (event->type() == QEvent::Timer || event->type() == QEvent::MetaCall))
            attributeLateness(start, mainTickDueNs());
        m_Recent[m_Next] = {start, start + qint64(ms * 1e6), kind};
        m_Next = (m_Next + 1) % m_Recent.size();
        return result;
    }

private:
    std::string kindOf(QObject* receiver, QEvent* event) const
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Timer || type == QEvent::MetaCall) && receiver == mainTimer)
            return "main tick (screen, flashing)";
        if (type == QEvent::Timer && receiver == eegTimer)
            return "EEG tick (headset poll, rows, epochs, recording)";
        if (qobject_cast<QSocketNotifier*>(receiver))
            return "socket notifiers (headset, classifier link)";
        if (type == QEvent::UpdateRequest || type == QEvent::Paint || type == QEvent::UpdateLater
            || receiver->inherits("QQuickWindow") || receiver->inherits("QQuickWidget"))
            return "rendering (Qt Quick, widgets)";
        if (type == QEvent::MetaCall)
            return "queued calls";
        if (type == QEvent::Timer) {
            auto* timer = qobject_cast<QTimer*>(receiver);
            if (timer && timer->interval() >= 1000)
                return "slow timers (server check, impedance, ...)";
            return std::string("other timers: ") + receiver->metaObject()->className();
        }
        return std::string("other events: ") + receiver->metaObject()->className();
    }

    void attributeLateness(qint64 arrivalNs, qint64 dueNs)
    {
        if (dueNs < 0 || arrivalNs - dueNs <= 1000000)
            return;
        ++lateTicks;
        std::string holder = "nothing";
        for (const Handled& handled : m_Recent) {
            if (handled.startNs <= dueNs && handled.endNs > dueNs)
                holder = handled.kind;
        }
        ++lateTicksBusyWith[holder];
    }

    struct Handled
    {
        qint64 startNs = 0;
        qint64 endNs = 0;
        std::string kind;
    };

    int m_Depth = 0;
    std::array<Handled, 16> m_Recent;
    size_t m_Next = 0;
};

using Spread = FlashOnsetFigures::Stats;

Spread spread(std::vector<double> values)
{
    return FlashOnsetFigures::stats(std::move(values));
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

// The due time of the window's current main tick, where the window keeps a timeline for it.
template<typename W>
auto tickDueMsOf(W& window, int) -> decltype(window.tickDueMs(), qint64())
{
    return window.tickDueMs();
}
template<typename W>
qint64 tickDueMsOf(W&, long)
{
    return -1;
}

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
    QObject* mainTimer() const { return m_MainTimer; }
    bool mainTimerFound() const { return m_MainTimer != nullptr; }

    void startMeasuring() { m_Measuring = true; }
    // Measures another screen from now on, with every figure gathered so far dropped.
    void watchWindow(int windowId)
    {
        m_Watched = windowId;
        m_FlashTimesMs.clear();
        m_TickIntervalsMs.clear();
        m_TickLatenessMs.clear();
        m_StampToSwapMs.clear();
        m_UnshownStampsNs.clear();
        m_EegSends.clear();
        m_TicksOffFlashing = 0;
        m_LastMainTickNs = 0;
        m_LastDueMs = -1;
        m_Frames = 0;
    }
    int watchedWindow() const { return m_Watched; }
    void stopMeasuring() { m_Measuring = false; }

    const std::vector<double>& tickIntervalsMs() const { return m_TickIntervalsMs; }
    const std::vector<double>& tickLatenessMs() const { return m_TickLatenessMs; }
    // The due time of the last main tick on our clock, -1 where the window keeps no timeline.
    qint64 lastTickDueNs() const
    {
        const qint64 dueMs = dueOnOurClockMs();
        return dueMs < 0 ? -1 : dueMs * 1000000;
    }

    // The main tick's due time in whole milliseconds of our clock: the tick timer's own (both
    // read the monotonic clock), or the window's, moved onto our clock.
    qint64 dueOnOurClockMs() const
    {
#ifdef HAVE_PRECISE_TICK_TIMER
        if (auto* precise = qobject_cast<PreciseTickTimer*>(m_MainTimer))
            return precise->dueMs();
#endif
        const qint64 dueMs = tickDueMsOf(m_Window, 0);
        return dueMs < 0 ? -1 : dueMs + m_SteadyOffsetNs / 1000000;
    }
    const std::vector<double>& stampToSwapMs() const { return m_StampToSwapMs; }
    const char* swapSignal() const { return m_SwapSignal; }
    int frames() const { return m_Frames; }

    // The window's steady clock against ours: its whole milliseconds turn over at a moment
    // this loop catches to within a microsecond or so.
    void calibrateSteadyClock()
    {
        const qint64 first = m_Window.steadyMs();
        qint64 at = nowNs();
        while (m_Window.steadyMs() == first)
            at = nowNs();
        m_SteadyOffsetNs = at - m_Window.steadyMs() * 1000000;
    }

    // The frames the window's Qt Quick scene swaps (or, where the scene is drawn into the
    // widget and never swapped on its own, the end of its rendering).
    void watchFrames(QQuickWindow* scene)
    {
        if (!scene)
            return;
        QObject::connect(scene, &QQuickWindow::frameSwapped, this, [this] { onFrame(true); }, Qt::DirectConnection);
        QObject::connect(scene, &QQuickWindow::afterRendering, this, [this] { onFrame(false); }, Qt::DirectConnection);
    }
    const std::vector<qint64>& flashTimesMs() const { return m_FlashTimesMs; }
    const std::vector<EegSend>& eegSends() const { return m_EegSends; }
    int ticksOffFlashing() const { return m_TicksOffFlashing; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The main tick comes as a timer event, or as a call posted by its own timer thread.
        if (event->type() == QEvent::MetaCall) {
            if (watched == m_MainTimer || (!m_MainTimer && isNamedMainTimer(watched)))
                onMainTick(nowNs());
            return false;
        }
        if (event->type() != QEvent::Timer)
            return false;
        if (watched == m_EegTimer) {
            m_EegTickNs = nowNs();
            m_PendingBefore = m_Link ? m_Link->pendingCount() : 0;
        } else if (watched == m_MainTimer
                   || (!m_MainTimer && (isNamedMainTimer(watched) || isMainTimer(watched, event)))) {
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

    bool isNamedMainTimer(QObject* watched)
    {
        if (watched->objectName() != QLatin1String("mainTick"))
            return false;
        if (auto* timer = qobject_cast<QTimer*>(watched)) {
            QObject::connect(timer, &QTimer::timeout, this, [this] { onMainTickDone(); });
#ifdef HAVE_PRECISE_TICK_TIMER
        } else if (auto* precise = qobject_cast<PreciseTickTimer*>(watched)) {
            QObject::connect(precise, &PreciseTickTimer::timeout, this, [this] { onMainTickDone(); });
#endif
        } else {
            return false;
        }
        m_MainTimer = watched;
        return true;
    }

    void onFrame(bool swapped)
    {
        if (swapped)
            m_SawSwap = true;
        else if (m_SawSwap)
            return;
        m_SwapSignal = swapped ? "frameSwapped" : "afterRendering";
        if (m_Measuring)
            ++m_Frames;
        const qint64 at = nowNs();
        for (qint64 stamp : m_UnshownStampsNs)
            m_StampToSwapMs.push_back((at - stamp) / 1e6);
        m_UnshownStampsNs.clear();
    }

    void onMainTick(qint64 ns)
    {
        if (m_Measuring && m_LastMainTickNs != 0)
            m_TickIntervalsMs.push_back((ns - m_LastMainTickNs) / 1e6);
        m_LastMainTickNs = ns;
    }

    void onMainTickDone()
    {
        const size_t flashesBefore = m_FlashTimesMs.size();
        readLog();
        if (!m_Measuring)
            return;
        // The flash is stamped at the end of the screen's tick, which has just ended.
        if (m_FlashTimesMs.size() > flashesBefore)
            m_UnshownStampsNs.push_back(nowNs());
        // Late against the time the tick was armed for: the one after the last tick's due time,
        // however many due times a stall let pass.
        const qint64 dueMs = dueOnOurClockMs();
        if (dueMs >= 0) {
            const qint64 armedForMs = m_LastDueMs >= 0 && m_LastDueMs < dueMs ? m_LastDueMs + MainWindow::MainTickMs : dueMs;
            m_TickLatenessMs.push_back((m_LastMainTickNs - armedForMs * 1000000) / 1e6);
            m_LastDueMs = dueMs;
        }
        const MainWindowProceedAbstract* screen = m_Window.currentScreen();
        if (!screen || screen->windowId != m_Watched || screen->currentState != STATE_BLINK)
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
            if (records.at(i).type == StimulusLogRecord::Flash && records.at(i).windowId == m_Watched)
                m_FlashTimesMs.push_back(records.at(i).time);
        }
        m_LogSeen = records.size();
    }

    MainWindow& m_Window;
    QTimer* m_EegTimer = nullptr;
    QObject* m_MainTimer = nullptr;
    DataNetworkWorker* m_Link = nullptr;
    bool m_Measuring = false;
    qint64 m_LastMainTickNs = 0;
    qint64 m_EegTickNs = 0;
    int m_PendingBefore = 0;
    int m_LogSeen = 0;
    int m_TicksOffFlashing = 0;
    int m_Watched = WINDOW_START;
    std::vector<double> m_TickIntervalsMs;
    std::vector<double> m_TickLatenessMs;
    std::vector<double> m_StampToSwapMs;
    std::vector<qint64> m_UnshownStampsNs;
    qint64 m_SteadyOffsetNs = 0;
    qint64 m_LastDueMs = -1;
    bool m_SawSwap = false;
    int m_Frames = 0;
    const char* m_SwapSignal = "none";
    std::vector<qint64> m_FlashTimesMs;
    std::vector<EegSend> m_EegSends;
};

bool writeConfig(quint16 classifierPort)
{
    ProgramConfig config;
    config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:9");
    config.m_Language = 1;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_EegEmulator = 0;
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

void printSpread(const char* what, const std::vector<double>& values)
{
    const Spread s = spread(values);
    std::printf("%s (%zu):  p50 %.3f ms   p99 %.3f ms   max %.3f ms\n", what, s.count, s.p50, s.p99, s.max);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform has no OpenGL; Qt Quick draws with its software renderer there.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QUICK_BACKEND", "software");
    g_GuiThread = pthread_self();
    TimedApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultSeconds;
    const int chatSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : seconds;
    const int pieSeconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : chatSeconds;

    ClientResources::load();
    TempWorkDir dir;
    PeerThread peer;
    if (!dir.isValid() || !peer.start()) {
        std::fprintf(stderr, "the loopback classifier cannot listen on 127.0.0.1\n");
        return 1;
    }
    TarnHeadsetPeer headset;
    headset.setResistances({100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    const quint16 headsetPort = headset.port();
    EegDeviceFactory::SetCreator(EegDeviceType::Tarn, [headsetPort](VexoEegDevice* owner) -> BaseEegDevice* {
        return new TarnDevice(owner, headsetPort);
    });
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
    // there only fails to compose; on a display the window is shown and drawn.
    const bool shown = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (shown) {
        window->resize(1280, 800);
        window->show();
    }

    const bool flashing = waitFor(
        [&] {
            const MainWindowProceedAbstract* screen = window->currentScreen();
            return screen && screen->windowId == WINDOW_START && screen->currentState == STATE_BLINK
                && QFileInfo::exists(window->eegMonitor().recording().paths().recording);
        },
        StartUpLimitMs);
    if (!flashing || !probe.mainTimerFound()) {
        std::fprintf(stderr, "the start screen did not begin flashing and recording within %d s\n",
                     StartUpLimitMs / 1000);
        return 1;
    }
    auto* quick = window->findChild<QQuickWidget*>();
    probe.watchFrames(quick ? quick->quickWindow() : nullptr);
    app.mainTimer = probe.mainTimer();
    app.eegTimer = &window->eegMonitor().timer();
    probe.calibrateSteadyClock();
    app.mainTickDueNs = [&probe] { return probe.lastTickDueNs(); };

    const WorkScheme scheme = window->currentScheme();
    const int expectedMs = 10 * (scheme.m_ShowStimulTime + scheme.m_HideStimulTime + 1);
    std::printf("flashing for %d s on %d cores (F = %d, P = %d ticks of 10 ms), %s, Tarn headset at %d Hz,"
                " recording\n",
                seconds, QThread::idealThreadCount(), scheme.m_ShowStimulTime, scheme.m_HideStimulTime,
                shown ? qPrintable(QStringLiteral("shown on ") + QGuiApplication::platformName())
                      : "not shown (offscreen)",
                headset.rate());
    std::fflush(stdout);

    const size_t flashesBefore = probe.flashTimesMs().size();
    probe.startMeasuring();
    app.measuring = true;
    g_Watching = true;
    runFor(seconds * 1000);
    g_Watching = false;
    app.measuring = false;
    probe.stopMeasuring();
    const size_t flashesAfter = probe.flashTimesMs().size();
    runFor(DrainMs);

    std::vector<double> onsetMs;
    std::vector<double> deviationMs;
    const std::vector<qint64>& flashes = probe.flashTimesMs();
    for (size_t i = std::max<size_t>(flashesBefore, 1); i < flashesAfter; ++i) {
        onsetMs.push_back(double(flashes[i] - flashes[i - 1]));
        deviationMs.push_back(std::abs(onsetMs.back() - expectedMs));
    }
    const Spread onset = spread(onsetMs);
    const Spread deviation = spread(deviationMs);
    const size_t within = size_t(std::count_if(deviationMs.begin(), deviationMs.end(), [](double d) { return d <= 1; }));
    const Latency latency = batchToDatagram(probe.eegSends(), peer.arrivals());
    const Spread toDatagram = spread(latency.ms);
    const Spread inTick = spread(latency.inTickMs);

    std::printf("flash onset interval (stimulus log, %zu intervals): median %.0f ms   p1 %.0f ms   p99 %.0f ms"
                "   max deviation %.0f ms   within 1 ms %zu   expected 10*(F+P+1) = %d ms\n",
                onset.count, onset.p50, onset.p1, onset.p99, deviation.max, within, expectedMs);
    printSpread("main tick interval", probe.tickIntervalsMs());
    if (probe.tickLatenessMs().empty())
        std::printf("main tick lateness: the window keeps no timeline for its tick\n");
    else
        printSpread("main tick lateness against its timeline", probe.tickLatenessMs());
    {
        QMutexLocker lock(&g_IoMutex);
        printSpread("GUI thread: writes to files (recording, logs)", g_GuiWritesMs);
        printSpread("GUI thread: disk syncs", g_GuiSyncsMs);
        printSpread("other threads: disk syncs", g_OtherSyncsMs);
    }
    std::printf("GUI thread, by the kind of event handled:\n");
    std::vector<std::pair<double, std::string>> kinds;
    for (const auto& kind : app.byKind)
        kinds.push_back({spread(kind.second).max, kind.first});
    std::sort(kinds.rbegin(), kinds.rend());
    for (const auto& kind : kinds) {
        const std::vector<double>& values = app.byKind[kind.second];
        const Spread s = spread(values);
        double total = 0;
        for (double v : values)
            total += v;
        std::printf("  %-52s %7zu events   p50 %.3f   p99 %.3f   max %.3f ms   total %.0f ms\n", kind.second.c_str(),
                    s.count, s.p50, s.p99, s.max, total);
    }
    if (app.lateTicks > 0) {
        std::printf("main ticks more than 1 ms late (%d), by what the GUI thread was doing at their due time:\n",
                    app.lateTicks);
        for (const auto& holder : app.lateTicksBusyWith)
            std::printf("  %-52s %d\n", holder.first.c_str(), holder.second);
    }
    if (probe.stampToSwapMs().empty()) {
        std::printf("flash stamp to frame: no frame was drawn (the window is not shown)\n");
    } else {
        const Spread swap = spread(probe.stampToSwapMs());
        std::printf("flash stamp to the next %s (%zu flashes, %d frames): median %.3f ms   p1 %.3f ms   p99 %.3f ms"
                    "   max %.3f ms\n",
                    probe.swapSignal(), swap.count, probe.frames(), swap.p50, swap.p1, swap.p99, swap.max);
    }
    std::printf("sample batch to datagram at the peer (%zu epochs):  p50 %.3f ms   p99 %.3f ms   max %.3f ms\n",
                toDatagram.count, toDatagram.p50, toDatagram.p99, toDatagram.max);
    std::printf("  the EEG ticks that sent them, start to end:        p50 %.3f ms   p99 %.3f ms\n",
                inTick.p50, inTick.p99);
    if (latency.unmatched != 0)
        std::printf("epochs sent and datagrams received differ by %d\n", latency.unmatched);
    int status = 0;
    if (probe.ticksOffFlashing() != 0) {
        std::printf("the start screen stopped flashing for %d main ticks\n", probe.ticksOffFlashing());
        status = 1;
    }

    // A chat screen flashed for a stretch: its flash onset interval and main tick figures.
    const auto measureScreen = [&](int windowId, const char* name, int screenSeconds) -> bool {
        window->m_CurrentChatId = 0;
        window->m_CurrentChatKind = 0;
        window->showWindow(windowId);
        const bool screenFlashing = waitFor(
            [&] {
                const MainWindowProceedAbstract* screen = window->currentScreen();
                return screen && screen->windowId == windowId && screen->currentState == STATE_BLINK;
            },
            StartUpLimitMs);
        if (!screenFlashing) {
            std::fprintf(stderr, "the %s did not begin flashing within %d s\n", name, StartUpLimitMs / 1000);
            return false;
        }
        probe.watchWindow(windowId);
        probe.startMeasuring();
        app.measuring = true;
        runFor(screenSeconds * 1000);
        app.measuring = false;
        probe.stopMeasuring();
        runFor(DrainMs);

        std::vector<double> screenOnsetMs;
        std::vector<double> screenDeviationMs;
        const std::vector<qint64>& screenFlashes = probe.flashTimesMs();
        for (size_t i = 1; i < screenFlashes.size(); ++i) {
            screenOnsetMs.push_back(double(screenFlashes[i] - screenFlashes[i - 1]));
            screenDeviationMs.push_back(std::abs(screenOnsetMs.back() - expectedMs));
        }
        const Spread screenOnset = spread(screenOnsetMs);
        const Spread screenDeviation = spread(screenDeviationMs);
        const size_t screenWithin = size_t(
            std::count_if(screenDeviationMs.begin(), screenDeviationMs.end(), [](double d) { return d <= 1; }));
        std::printf("%s (window %d, %d cells, %d s): flash onset interval (%zu intervals): median %.0f ms"
                    "   p1 %.0f ms   p99 %.0f ms   max deviation %.0f ms   within 1 ms %zu   expected %d ms\n",
                    name, windowId, window->currentScreen() ? window->currentScreen()->buttonCount : 0,
                    screenSeconds, screenOnset.count, screenOnset.p50, screenOnset.p1, screenOnset.p99,
                    screenDeviation.max, screenWithin, expectedMs);
        printSpread((std::string(name) + ": main tick interval").c_str(), probe.tickIntervalsMs());
        if (!probe.tickLatenessMs().empty())
            printSpread((std::string(name) + ": main tick lateness against its timeline").c_str(),
                        probe.tickLatenessMs());
        if (probe.ticksOffFlashing() != 0) {
            std::printf("the %s stopped flashing for %d main ticks\n", name, probe.ticksOffFlashing());
            status = 1;
        }
        return true;
    };

    // The chat keyboard: 45 cells flashed by rows and columns; the sector keyboard: eight
    // sectors, one per flash, each moved out and back (window 7, shown through window 9).
    const bool measured = measureScreen(WINDOW_CHAT, "chat keyboard", chatSeconds)
                          && measureScreen(WINDOW_CHAT_PIE, "sector keyboard", pieSeconds);
    window->close();
    peer.stop();
    if (!measured)
        return 1;
    return status;
}
