/*
 * Handles the calibration form's EEG side. Each incoming block of samples may open a new recording
 * and is mapped into rows. The rows feed the impedance report and the electrode check, and unless
 * an alarm starts or ends, they fill the pending stimulus epochs that go to the classifier.
 * RegisterStimulus creates those epochs and writes the stimulus log on the recording clock that
 * startRecording restarts. The EEG timer drives reconnection, emulated data and a no-data watchdog
 * that onNewEegData resets; onReconnected restores the countdown state and marks the next block to
 * begin a fresh recording.
 */
#include "admin/console/CalibrationForm.h"

#include "admin/console/CalibrationHost.h"
#include "common/config/ProgramConfig.h"
#include "common/eeg/EpochFilling.h"
#include "common/eeg/RecordingPaths.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/services/DataNetworkWorker.h"
#include "common/services/WebService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QMutexLocker>

#include <cstdlib>

void CalibrationForm::onNewEegData(VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST lst)
{
    // Both the recording start and the electrode check read the block's last sample; a form
    // on its way out has closed its recording.
    if (lst.isEmpty() || m_Left)
        return;
    const ProgramConfig& config = m_Host->GetConfig();
    m_Mapper.setReplaces(m_Host->ElectrodeReplaceTable());

    // The recording's folder is named after the respondent the log-in brings.
    if (m_NewRecording && !m_LoginPending)
        startRecording(lst);
    // Any non-empty block resets the watchdog that onTimerEeg advances once per tick and trips
    // past 350.
    m_TicksWithoutData = 0;

    // Decided once per block, so either every sample of the block is folded into the impedance
    // figures or none is.
    const bool impedance = m_Impedance.isDue(m_DeviceConnected, webEmulated());
    QVector<SampleRow> rows;
    rows.reserve(lst.size());
    for (const QMap<int, double>& sample : qAsConst(lst)) {
        rows.append(m_Mapper.map(sample));
        if (impedance)
            m_Impedance.fold(sample);
    }
    if (impedance && m_Impedance.hasValues()) {
        m_Impedance.restartTimer();
        sendEvent(WebService::EventImpedanceRanges,
                  WebServiceEventParam::fromVariants(m_Impedance.eventParams(windowParam(), m_BatteryCharge)));
        m_Impedance.reset();
    }

    // Stays empty under the EEG emulator, so emulated data never raises an electrode alarm;
    // otherwise only the block's last row is checked.
    QList<int> off;
    if (!config.m_EegEmulator)
        off = ElectrodeWatch::detachedElectrodes(rows.constLast(), m_Mapper.channelMap(), m_Host->ElectrodeReplaceTable());
    // No alarm during the countdown or a rest: the counting goes on, the report waits.
    const bool ignore = config.m_IgnoreElectrodeLoss != 0 || m_State == STATE_COUNTDOWN;
    // A block that starts or ends an alarm is not added to the epochs; only Collect and Hold pass
    // its rows on.
    switch (m_ElectrodeWatch.onBatch(off, ignore)) {
    case ElectrodeWatch::Report:
        startAlarm(off);
        break;
    case ElectrodeWatch::Recovered:
        endAlarm();
        break;
    case ElectrodeWatch::Collect:
    case ElectrodeWatch::Hold:
        CollectEpochs(rows);
        break;
    }
}

void CalibrationForm::startRecording(const VEXO_EEG_DATA_LIST& lst)
{
    // Cleared first, so the recording is opened by the first block that arrives once no log-in is
    // pending, and by no later block until a reconnection sets the flag again.
    m_NewRecording = false;
    const SampleRow last = m_Mapper.map(lst.constLast());
    // The last sample's time becomes the origin of the recording clock, which stamps every
    // stimulus log record and every epoch's flash time.
    const qint64 base = SampleRowTime(last);

    const ProgramConfig& config = m_Host->GetConfig();
    const QString respondent = config.m_RespondentName.isEmpty() ? QStringLiteral("unknown") : config.m_RespondentName;
    const QString login = config.m_Login.isEmpty() ? QStringLiteral("unknown") : config.m_Login;
    // Both names become single safe folder names inside make, before any path is built.
    const RecordingPaths paths =
        RecordingPaths::make(QDir(m_Host->WorkDir()).absolutePath(), login, respondent, m_Host->CurrentDateTime());
    QDir().mkpath(paths.folder);
    m_RecordingFile = paths.recording;
    m_StimulusLogFile = paths.stimulusLog;

    logInfo("Начинаем запись данных с ЭЭГ в файл: '%s'\n", m_RecordingFile.toUtf8().constData());
    m_RecordingClock.restart(base);
    if (VexoEegDevice* eeg = m_Host->GetEegDevice())
        eeg->StartRecord(m_RecordingFile, respondent);

    // The records still held belong to the previous recording's own file.
    if (m_StimulusLog.count() > 0 && m_StimulusLog.fileName() != QLatin1String("unknown.csv"))
        m_StimulusLog.flush();
    m_StimulusLog.setFileName(m_StimulusLogFile);
    QFile::remove(m_StimulusLogFile);
    m_StimulusLog.clear();
    StimulusLogRecord record;
    record.time = m_RecordingClock.now();
    record.type = StimulusLogRecord::RecordingStart;
    record.values = {-1};
    m_StimulusLog.append(record);
}

void CalibrationForm::RegisterStimulus(QList<int> cells, int code)
{
    const qint64 t = m_RecordingClock.now();
    const int target = m_Targets->currentTarget();
    if (code == StimulusLogRecord::LabelledFlash) {
        // Each labelled flash opens one epoch, held in m_PendingEpochs, which deletePendingEpochs
        // frees. Its packet type is 11 when the current target is among the flashed cells and 10
        // otherwise.
        auto* epoch = new StimulusEpoch;
        epoch->rows.reserve(m_EpochLength);
        epoch->stimulusIds = cells;
        epoch->flashTime = t;
        epoch->packetType = {{quint8(cells.contains(target) ? 11 : 10), 0}};
        epoch->windowId = 0;
        m_PendingEpochs.append(epoch);
    }
    if (m_StimulusLog.count() > StimulusLog::MaxHeldRecords)
        m_StimulusLog.flush();
    StimulusLogRecord record;
    record.time = t;
    record.type = code;
    // A labelled flash is logged with a leading 1 or 0 for whether the target flashed: cells {3,
    // 12} with target 12 give {1, 3, 12}.
    if (code == StimulusLogRecord::LabelledFlash)
        record.values = QList<int>{cells.contains(target) ? 1 : 0} + cells;
    else
        record.values = cells;
    m_StimulusLog.append(record);
}

void CalibrationForm::CollectEpochs(const QVector<SampleRow>& rows)
{
    m_SampleBuffer.append(rows);
    // The classifier link is looked up once per block and shared by every epoch the callback sends
    // for this block.
    WebService* http = classifierHttp();
    FillEpochs(m_PendingEpochs, m_SampleBuffer.rows(), rows, m_EpochLength, m_Host->GetConfig().m_EegEmulator != 0,
               [this, http](StimulusEpoch* epoch) { m_Link->SendEegBlock(http, epoch); });
}

void CalibrationForm::deletePendingEpochs()
{
    qDeleteAll(m_PendingEpochs);
    m_PendingEpochs.clear();
}

VEXO_EEG_DATA_LIST CalibrationForm::emulatedBlock() const
{
    // Only device types 2, 3 and 4 produce samples (12, 55 and 11 per block); any other type
    // yields an empty block, which onTimerEeg does not pass on.
    int samples = 0;
    switch (m_Host->GetConfig().m_EegDeviceType) {
    case 2:
        samples = 12;
        break;
    case 3:
        samples = 55;
        break;
    case 4:
        samples = 11;
        break;
    default:
        break;
    }
    VEXO_EEG_DATA_LIST block;
    for (int i = 0; i < samples; ++i) {
        QMap<int, double> sample;
        for (int key = 1; key <= 12; ++key)
            sample.insert(key, double(float(std::rand() % 100) / float(std::rand() % 1000 + 1)));
        block.append(sample);
    }
    return block;
}

void CalibrationForm::onTimerEeg()
{
    if (m_Left)
        return;
    if (!m_DeviceConnected) {
        // The device opens off the GUI thread; the countdown to the next attempt runs once its
        // answer is in.
        if (!m_Reconnecting && --m_ReconnectCountdown < 1) {
            logInfo("Подключение к устройству...\n");
            m_ReconnectCountdown = 500;
            m_Host->DisconnectEeg();
            m_Reconnecting = true;
            m_Host->ConnectEeg(this, [this](bool connected) { onReconnected(connected); });
        }
        return;
    }
    ++m_TicksWithoutData;
    if (m_Host->GetConfig().m_EegEmulator) {
        const VEXO_EEG_DATA_LIST block = emulatedBlock();
        if (!block.isEmpty())
            onNewEegData(m_Host->GetConfig().m_EegDeviceType, block);
    }
    // 350 ticks without a block end the connection unless a countdown is on; later ticks then
    // count down to a reconnection attempt.
    if (m_TicksWithoutData > 350 && m_State != STATE_COUNTDOWN) {
        logWarning("Обнаружен отвал ЭЭГ\n");
        m_DeviceConnected = false;
        m_Host->DisconnectEeg();
        m_View->unFlashAllBtns();
        m_State = STATE_ALERT;
        m_Message = tr("ЭЭГ не отвечает!");
    }
}

void CalibrationForm::onReconnected(bool connected)
{
    m_Reconnecting = false;
    if (m_Left)
        return;
    if (!connected) {
        logWarning("Не удалось установить связь с устройством\n");
        return;
    }
    m_TicksWithoutData = 0;
    m_DeviceConnected = true;
    m_View->hideDialog();
    m_State = STATE_COUNTDOWN;
    m_StateStart = now();
    // Samples and epochs from before the drop are discarded, and the next block opens a new
    // recording with a new clock origin.
    m_NewRecording = true;
    m_SampleBuffer.clear();
    deletePendingEpochs();
}

void CalibrationForm::startAlarm(const QList<int>& off)
{
    if (!m_Host->GetConfig().m_OffSounds) {
        if (!m_AlarmPlayer)
            m_AlarmPlayer = new QMediaPlayer(this);
        m_AlarmPlayer->setMedia(QUrl(QStringLiteral("qrc:/SOUNDS/error.wav")));
        m_AlarmPlayer->play();
    }
    const QString text = ElectrodeWatch::offListText(tr("Следующие контакты отошли: "), off);
    // The console's list has no leading "=".
    const QString code = ElectrodeWatch::offListCode(off).mid(1);
    sendEvent(WebService::EventElectrodesOff, {{QStringLiteral("window"), windowParam()},
                                               {QStringLiteral("charges"), m_BatteryCharge},
                                               {QStringLiteral("offlist"), code}});
    logWarning("Обнаружен отвал электродов, %s\n", text.toUtf8().constData());
    m_Message = text;
    m_State = STATE_ALERT;
}

void CalibrationForm::endAlarm()
{
    logWarning("Отвал электродов устранен\n");
    sendEvent(WebService::EventElectrodesBack, {{QStringLiteral("window"), windowParam()}, {QStringLiteral("charges"), m_BatteryCharge}});
    m_StateStart = now();
    m_State = STATE_BEFORE_FLASHING;
    ShowCalibrationResult();
}
