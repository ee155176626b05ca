/*
 * Polls the EEG device on a 10 ms tick and feeds each batch of samples through onRows, which sends
 * impedance reports, starts pending recordings, checks the electrodes and hands the rows to the
 * screen's epochs. Batches come from the device's signal or, under emulation, are generated on the
 * tick. The same tick counts silent polls through the link watch, declares the signal lost and
 * paces reconnection attempts. Those attempts open the device asynchronously and answer in
 * onConnectAnswered or onReconnectAnswered. m_Connecting, m_Connected and m_Closed are the state
 * these paths share.
 */
#include "engine/eegwatch/EegMonitor.h"

#include "common/config/ProgramConfig.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/eegwatch/EegMonitorHost.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/stimulus/StimulusLog.h"
#include "engine/timing/EegClock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>


EegMonitor::EegMonitor(EegMonitorHost& host, VexoEegDevice& eeg, ProgramConfig& config, StimulusLog& log,
                       EegClock& clock, CLogger* logger, QObject* parent)
    : QObject(parent)
    , m_Host(host)
    , m_Eeg(eeg)
    , m_Config(config)
    , m_Log(log)
    , m_Clock(clock)
    , m_Logger(logger)
    , m_WorkDir(QDir::currentPath())
    , m_Recording(eeg, log, clock, logger)
{
    // The tick is both the poll and the unit of the link watch's counts, so its period sets the
    // loss delay (350 ticks, about 3.5 s) and the pacing of reconnections.
    m_Timer.setTimerType(Qt::PreciseTimer);
    m_Timer.setInterval(TickMs);
    connect(&m_Timer, &QTimer::timeout, this, &EegMonitor::onTimerEeg);
    // Samples arrive synchronously inside UpdateData, on this thread.
    connect(&eeg, qOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>(&VexoEegDevice::OnUpdateData), this,
            &EegMonitor::onNewEegData);
    connect(&eeg, &VexoEegDevice::OnUpdateBatteryState, this, &EegMonitor::OnUpdateBatteryState);
    m_Mapper.setChannelMap(SampleRowMapper::channelMapFor(config.m_EegDeviceType));
    m_Impedance.restartTimer();
}

void EegMonitor::loadElectrodeReplaces()
{
    m_Replaces.load(m_WorkDir, m_Logger);
    // The mapper and the electrode check, through m_Replaces.table(), both read the table loaded
    // here; replaced positions are left out of the detachment test.
    m_Mapper.setReplaces(m_Replaces.table());
}

void EegMonitor::start()
{
    if (m_Config.m_EegEmulator && !m_Timer.isActive())
        m_Timer.start();
}

QString EegMonitor::deviceAddress() const
{
    return m_Config.m_EegDeviceType == 3 ? QStringLiteral("0") : m_Config.m_EegAddress;
}

int EegMonitor::currentWindow() const
{
    MainWindowProceedAbstract* screen = m_Host.currentScreen();
    return screen ? screen->windowId : -1;
}

int EegMonitor::electrodeEventWindow() const
{
    if (!m_Variant.keyboardWindow)
        return currentWindow();
    return m_Config.CurrentScheme().m_KeyboardType != 0 ? 8 : 6;
}

void EegMonitor::logProblem(const char* text)
{
    if (!m_Logger)
        return;
    if (m_Variant.warnings)
        CLogger::Warning(m_Logger, "%s", text);
    else
        CLogger::Error(m_Logger, "%s", text);
}

void EegMonitor::onNewEegData(VEXO_EEG_DEVICES dev, VEXO_EEG_DATA_LIST lst)
{
    Q_UNUSED(dev);
    // The silence count is reset before the empty-list check, so even an empty batch shows the
    // link is alive.
    m_Link.onSamples();
    if (lst.isEmpty())
        return;
    // Decided once per batch, so either every sample of the batch is folded into the impedance
    // ranges or none is, and onRows reports exactly what was folded.
    const bool reportDue = impedanceReportDue();

    QVector<SampleRow> rows;
    rows.reserve(lst.size());
    for (const QMap<int, double>& sample : qAsConst(lst)) {
        rows.append(m_Mapper.map(sample));
        if (reportDue)
            m_Impedance.fold(sample);
    }
    onRows(rows, reportDue);
}

bool EegMonitor::impedanceReportDue() const
{
    return m_Variant.impedanceReport && m_Impedance.isDue(m_Connected, m_Config.m_WebEmulator != 0);
}

void EegMonitor::onRows(const QVector<SampleRow>& rows, bool reportDue)
{
    if (reportDue && m_Impedance.hasValues()) {
        m_Impedance.restartTimer();
        m_Host.sendEvent(WebService::EventImpedanceRanges, m_Impedance.eventParams(currentWindow(), m_BatteryCharge));
        m_Impedance.reset();
    }

    // last() needs at least one row, and both callers provide it: onNewEegData returns on an empty
    // list and emulation makes 1000 rows. The copy supplies the time and status columns read
    // below.
    const SampleRow last = rows.last();
    m_Buffer.append(rows);

    if (m_Recording.isPending()) {
        const double time = last[SampleRowMapper::TimeIndex];
        // The time column becomes the recording's base only when it fits a qint64. For example
        // 1234.7 gives 1234, while NaN, infinity or 1e19 give 0, so the conversion is never
        // undefined.
        const qint64 base = std::isfinite(time) && std::abs(time) < 9.0e18 ? qint64(time) : 0;
        m_Recording.setEmulated(m_Config.m_EegEmulator != 0);
        m_Recording.startIfPending(m_WorkDir, m_Config.m_Login, m_Host.respondentName(), base);
        if (m_Variant.ownStartRecord) {
            StimulusLogRecord start;
            start.windowId = -1;
            start.values = {-1};
            start.time = m_Clock.now();
            start.type = StimulusLogRecord::RecordingStart;
            if (m_Log.count() > StimulusLog::MaxHeldRecords)
                m_Log.flush();
            m_Log.append(start);
        } else if (MainWindowProceedAbstract* screen = m_Host.currentScreen()) {
            screen->registerStimulus({-1}, StimulusLogRecord::RecordingStart);
        }
    }

    // Under emulation the list is empty, so onBatch never holds or reports and at most ends an
    // outstanding report with Recovered.
    const QList<int> detached =
        m_Config.m_EegEmulator ? QList<int>()
                               : ElectrodeWatch::detachedElectrodes(last, m_Mapper.channelMap(), m_Replaces.table());
    // Report and Recovered return early, so that batch stays in m_Buffer but never reaches the
    // screen's epochs. Hold and Collect both pass it on.
    switch (m_Electrodes.onBatch(detached, m_Config.m_IgnoreElectrodeLoss != 0)) {
    case ElectrodeWatch::Report:
        reportDetached(detached);
        return;
    case ElectrodeWatch::Recovered:
        reportRecovered();
        return;
    case ElectrodeWatch::Collect:
    case ElectrodeWatch::Hold:
        break;
    }
    if (MainWindowProceedAbstract* screen = m_Host.currentScreen())
        screen->collectEpochs(rows);
}

void EegMonitor::reportDetached(const QList<int>& electrodes)
{
    if (!m_Config.m_OffSounds)
        m_Host.playErrorSound();
    const QString text = ElectrodeWatch::offListText(
        QCoreApplication::translate("MainWindow", "Следующие контакты отошли: "), electrodes);
    if (!m_Config.m_WebEmulator) {
        auto params = ElectrodeWatch::detachedEventParams(electrodeEventWindow(), m_BatteryCharge, electrodes);
        if (m_Variant.keyboardWindow)
            params.last().second = ElectrodeWatch::offListCode(electrodes).mid(1);
        m_Host.sendEvent(WebService::EventElectrodesOff, params);
    }
    logProblem(QByteArray("Обнаружен отвал электродов, " + text.toUtf8() + '\n').constData());
    if (MainWindowProceedAbstract* screen = m_Host.currentScreen()) {
        screen->setErrorText(text);
        screen->requestedState = STATE_SHOW_ERROR;
    }
    m_Host.onElectrodesDetached(text);
}

void EegMonitor::reportRecovered()
{
    if (m_Logger && m_Variant.warnings)
        CLogger::Warning(m_Logger, "Отвал электродов устранен\n");
    else if (m_Logger)
        CLogger::Info(m_Logger, "Отвал электродов устранен\n");
    if (!m_Config.m_WebEmulator)
        m_Host.sendEvent(WebService::EventElectrodesBack, ElectrodeWatch::recoveredEventParams(electrodeEventWindow(), m_BatteryCharge));
    if (MainWindowProceedAbstract* screen = m_Host.currentScreen())
        screen->restartFlashing();
    m_Host.hideDialog();
    m_Host.onElectrodesRestored();
}

void EegMonitor::onTimerEeg()
{
    m_Log.flushIfDue();
    // Outside emulation a disconnected state, a failed first connection included, turns the tick
    // into reconnection pacing only: no polling and no loss check.
    if (!m_Config.m_EegEmulator && !m_Connected) {
        // While the device opens on its worker the tick goes on, and the countdown to the next
        // attempt starts from its answer.
        if (m_Connecting || !m_Link.reconnectDue())
            return;
        if (m_Logger)
            CLogger::Info(m_Logger, "Подключение к устройству...\n");
        m_Connecting = true;
        // The answer goes to onReconnectAnswered, which counts a started device as success even
        // when the open reports false.
        m_Eeg.StartAsync(deviceAddress(), this, [this](bool opened) { onReconnectAnswered(opened); }, openSettings());
        return;
    }

    // UpdateData delivers samples synchronously through onNewEegData, which resets the silence
    // count before countPoll adds one, so a tick with samples leaves the count at 1. Emulated
    // samples reset it after countPoll, so under emulation the loss branch never runs.
    m_Eeg.UpdateData();
    m_Link.countPoll();

    if (m_Config.m_EegEmulator)
        onEmulatedSamples();

    // More than 350 silent ticks is a loss. Setting m_Connected false sends the following ticks to
    // the reconnect branch, so this block runs once per loss.
    if (m_Link.ticksWithoutSamples() > EegLinkWatch::LostAfterTicks) {
        if (m_Variant.warnings && m_Logger)
            CLogger::Warning(m_Logger, "Обнаружен отвал ЭЭГ\n");
        m_Connected = false;
        m_Eeg.Stop();
        // The recording ends here: its markers go to its file now.
        if (m_Log.count() > 0)
            m_Log.flush();
        m_Host.unFlashAllBtns();
        const QString text = QCoreApplication::translate("MainWindow", "ЭЭГ недоступно!");
        m_Host.showDialog(text);
        m_Host.onEegLost(text);
    }
}

int EegMonitor::emulatedKeys() const
{
    switch (m_Config.m_EegDeviceType) {
    case 2:
        return 12;
    case 3:
        return 55;
    case 4:
        return 10;
    default:
        return 0;
    }
}

// Every emulated sample holds one value under the keys 1..emulatedKeys(); the rows are built
// straight from that value, into one block a tick, rather than through a thousand sample maps
// or list nodes a tick, whose allocation made the GUI thread's tick late. Rows, their order
// and the random sequence are those the maps gave.
void EegMonitor::onEmulatedSamples()
{
    m_Link.onSamples();
    const bool reportDue = impedanceReportDue();
    const int keys = emulatedKeys();

    // fed[p] marks the row positions whose mapped key lies in 1..keys. When emulatedKeys() is 0,
    // no position is fed and every row stays zero. count stops at the shorter of the channel map
    // and the row.
    std::array<bool, std::tuple_size<SampleRow>::value> fed{};
    const int count = qMin(m_Mapper.channelMap().size(), int(fed.size()));
    for (int i = 0; i < count; ++i) {
        const int key = m_Mapper.keyFor(i);
        fed[size_t(i)] = key >= 1 && key <= keys;
    }
    // The impedance ranges read sample maps; one map is refilled when a report is due.
    QMap<int, double> sample;
    if (reportDue) {
        for (int k = 1; k <= keys; ++k)
            sample.insert(k, 0.0);
    }

    QVector<SampleRow> rows;
    rows.reserve(EmulatedSamplesPerTick);
    for (int i = 0; i < EmulatedSamplesPerTick; ++i) {
        // The numerator is 0..99 and the denominator 1..1000, divided in float and then widened.
        // For example 50 and 4 give 12.5, and every fed position of the row gets that value.
        const int numerator = std::rand() % 100;
        const int denominator = std::rand() % 1000 + 1;
        const double value = double(float(numerator) / float(denominator));
        SampleRow row{};
        for (size_t p = 0; p < row.size(); ++p) {
            if (fed[p])
                row[p] = value;
        }
        rows.append(row);
        if (reportDue) {
            for (auto it = sample.begin(); it != sample.end(); ++it)
                it.value() = value;
            m_Impedance.fold(sample);
        }
    }
    onRows(rows, reportDue);
}

void EegMonitor::connectEegDevice()
{
    // Does nothing under emulation, while an open runs or after closing. Starting the timer here
    // means the tick's reconnect branch retries a failed first connection.
    if (m_Config.m_EegEmulator || m_Connecting || m_Closed)
        return;
    if (!m_Timer.isActive())
        m_Timer.start();
    if (m_Logger)
        CLogger::Info(m_Logger, "Подключение к устройству...\n");
    m_Connecting = true;
    m_Eeg.StartAsync(deviceAddress(), this, [this](bool opened) { onConnectAnswered(opened); }, openSettings());
}

VexoEegDevice::AfterOpen EegMonitor::openSettings() const
{
    // The amplifier settles 200 ms after its opening and again before its change to 1000 Hz, on
    // the worker that opens it; a reconnection opens it afresh at its own 250 Hz, so it needs the
    // same, or its recording and epochs would run at a quarter of the rate.
    VexoEegDevice::AfterOpen after;
    if (m_Config.m_EegDeviceType == 3) {
        after.pauseMs = VexoEegDevice::AmplifierPauseMs;
        after.ratePauseMs = VexoEegDevice::AmplifierPauseMs;
        after.sampleRate = 1000;
    }
    return after;
}

ScreenHost::EegConnection EegMonitor::connection() const
{
    if (m_Connecting)
        return ScreenHost::EegConnection::Connecting;
    return m_Connected || m_Config.m_EegEmulator ? ScreenHost::EegConnection::Connected
                                                 : ScreenHost::EegConnection::Failed;
}

void EegMonitor::onConnectAnswered(bool opened)
{
    // m_Connecting is cleared before the m_Closed check, so an answer that arrives after closing
    // still ends the attempt but reports nothing.
    m_Connecting = false;
    if (m_Closed)
        return;
    if (!opened) {
        qDebug() << "Не могу подключиться к ЭЭГ устройству!";
        m_Connected = false;
        logProblem("Не удалось установить связь с устройством\n");
        m_Host.onEegConnected(false);
        return;
    }
    m_Host.sendWlanInfo();
    if (!m_Eeg.IsStarted()) {
        qDebug() << "Не могу стартонуть ЭЭГ устройство!";
        logProblem("Не удалось запустить устройство\n");
        m_Connected = false;
        m_Host.onEegConnected(false);
        return;
    }
    m_Connected = true;
    m_Impedance.restartTimer();
    m_Impedance.reset();
    m_Host.onEegConnected(true);
}

void EegMonitor::onReconnectAnswered(bool opened)
{
    m_Connecting = false;
    if (m_Closed)
        return;
    // Failure needs both a false answer and a stopped device. It leaves m_Connected false, so the
    // tick keeps pacing further attempts.
    if (!opened && !m_Eeg.IsStarted()) {
        logProblem("Не удалось установить связь с устройством\n");
        return;
    }
    m_Host.sendWlanInfo();
    // The silence count stayed above 350 since the loss; without this reset the first tick after
    // reconnecting would declare the signal lost again.
    m_Link.onConnected();
    m_Connected = true;
    m_Host.hideDialog();
    if (MainWindowProceedAbstract* screen = m_Host.currentScreen())
        screen->restartFlashing();
    // The next batch after a reconnection starts a new recording.
    m_Recording.setPending();
    m_Host.onEegReconnected();
}

bool EegMonitor::checkReadyToFlash()
{
    MainWindowProceedAbstract* screen = m_Host.currentScreen();
    if (screen && screen->currentState == STATE_SHOW_ERROR)
        return true;
    QString message;
    if (m_Connected || m_Config.m_EegEmulator) {
        if (m_Config.m_WebEmulator || !m_Host.isOnline() || m_Host.isClassifierAuthorised())
            return true;
        message = QCoreApplication::translate("MainWindow", "Не пройдена калибровка!");
    } else {
        message = QCoreApplication::translate("MainWindow", "ЭЭГ недоступно!");
    }
    m_Host.unFlashAllBtns();
    m_Host.showDialog(message);
    if (screen) {
        screen->setErrorText(message);
        screen->requestedState = STATE_SHOW_ERROR;
    }
    return false;
}

void EegMonitor::closing()
{
    // m_Closed is set first, so the answer of an open still running, which checks it, changes
    // nothing after closing.
    m_Closed = true;
    if (!m_Config.m_WebEmulator) {
        QList<QPair<QString, QVariant>> params;
        if (MainWindowProceedAbstract* screen = m_Host.currentScreen())
            params.append({QStringLiteral("window"), screen->windowId});
        m_Host.sendEvent(WebService::EventWindowClosing, params);
    }
    m_Log.flush();
    m_Timer.stop();
    // Also gives up an open still running: its worker stops the device where it is.
    m_Eeg.Stop();
}
