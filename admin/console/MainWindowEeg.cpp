// The console's main window: the EEG device, the electrode replacements and the hand-over to
// the chat client and the game.

#include "admin/console/MainWindow.h"

#include "admin/console/ProcessLauncher.h"
#include "common/platform/CriticalMessage.h"
#include "common/platform/WlanReport.h"
#include "common/services/WebService.h"
#include "engine/eegwatch/WlanInfoSender.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

namespace {

// ProgramPath resolves these names in the program folder; StartChat and StartGame hand them to
// Launch.
const char* const ChatProgram = "sennovara";
const char* const GameProgram = "SennovaraGame";

} // namespace

// Creates the device into m_EegDevice and reports the result through `created`. True means the
// connection ends here and counts as made: with the emulator on, the settings screen's EEG actions
// are enabled and no device is opened. False means ConnectEeg goes on to open the device.
bool MainWindow::BeginConnectEeg(int type, bool* created)
{
    *created = CreateProgramEegDevice(m_EegDevice, type);
    if (!IsProgramEegType(type))
        CLogger::Warning(&m_Logger, "Устройство ЭЭГ не создано!\n");
    if (m_Config.m_EegEmulator != 0) {
        CLogger::Warning(&m_Logger, "Подключение ЭЭГ прервано по причине использования эмуляции\n");
        SettingsEegActions(true);
        return true;
    }
    // Type 4 gets its rate before StartAsync opens it.
    if (type == 4)
        m_EegDevice.SetSampleRate(500);
    return false;
}

// Type 3 is opened at "0"; every other type uses the configured address.
QString MainWindow::EegOpenAddress(int type) const
{
    return type == 3 ? QStringLiteral("0") : m_Config.m_EegAddress;
}

// `done` is never called before this returns: early exits post their answer as a queued call, and
// the device's answer comes later. `done` is skipped once `context` has been destroyed.
void MainWindow::ConnectEeg(QObject* context, std::function<void(bool)> done)
{
    const int type = m_Config.m_EegDeviceType;
    bool created = false;
    // The guard goes null when `context` is destroyed, so a late answer is dropped instead of
    // reaching a dead receiver.
    const QPointer<QObject> receiver(context);
    const auto answerLater = [this, receiver, done](bool connected) {
        QMetaObject::invokeMethod(
            this,
            [receiver, done, connected] {
                if (receiver && done)
                    done(connected);
            },
            Qt::QueuedConnection);
    };
    // The program launched next is to find the device free.
    if (m_LaunchPending) {
        // While a launch waits for the device to be free, no new connection is started and the
        // caller hears false.
        answerLater(false);
        return;
    }
    if (BeginConnectEeg(type, &created)) {
        answerLater(true);
        return;
    }
    // The amplifier's pause after its opening and its change to 1000 Hz once started are kept
    // on the worker that opens the device.
    VexoEegDevice::AfterOpen after;
    // Only type 3 gets the after-open pause and the switch to 1000 Hz; other types keep the
    // default `after`.
    if (type == 3) {
        after.pauseMs = VexoEegDevice::AmplifierPauseMs;
        after.sampleRate = 1000;
    }
    // DisconnectEeg also bumps the counter. Example: connect as attempt 1, then disconnect, which
    // makes the counter 2. When the open finishes, 1 != 2, so the answer is false and
    // FinishConnectEeg is not run.
    const int attempt = ++m_EegAttempt;
    m_EegDevice.StartAsync(
        EegOpenAddress(type), this,
        [this, type, created, receiver, done, attempt](bool opened) {
            // The && skips FinishConnectEeg for stale attempts, so they never enable the settings
            // actions or send a WLAN report.
            const bool connected = attempt == m_EegAttempt && FinishConnectEeg(type, created, opened);
            if (receiver && done)
                done(connected);
        },
        after);
}

// Logs each failure separately; started is checked even when the open failed, so both warnings can
// appear. Only created, opened and started together enable the settings actions and give true.
bool MainWindow::FinishConnectEeg(int type, bool created, bool opened)
{
    if (!opened)
        CLogger::Warning(&m_Logger, "Подключение к устройству завершилось неудачей!\n");
    else if (type == 4)
        SendWlanReport();
    const bool started = m_EegDevice.IsStarted();
    if (!started)
        CLogger::Warning(&m_Logger, "Запуск устройства завершился неудачей!\n");
    if (created && opened && started) {
        SettingsEegActions(true);
        return true;
    }
    return false;
}

// Bumping the attempt before Stop turns any connection still opening into a false answer. Always
// gives true.
bool MainWindow::DisconnectEeg()
{
    ++m_EegAttempt;
    m_EegDevice.Stop();
    SettingsEegActions(false);
    return true;
}

// Runs on m_CheckPool, so the window's thread does not wait for the report or the server. The
// config is copied into the task, so later edits to m_Config do not change what is sent.
void MainWindow::SendWlanReport()
{
    // The report is read without a shell; the event goes out on a client of its own, which is
    // not logged in, so it carries the user id of a new client.
    auto send = [this, config = m_Config] {
        WlanInfoSender::send(
            QStringLiteral("sennovaraadmin"), config.m_EegDeviceType, config.m_WebEmulator != 0, *m_Wlan, &m_Logger,
            [this, &config](int code, const QList<QPair<QString, QVariant>>& params) {
                // Each event gets a fresh client that is set up, used once and torn down. If Init
                // fails, the event is dropped silently.
                WebService client(QStringLiteral("SennovaraAdmin"), &m_Logger);
                if (!client.Init(config.m_WebServerAddress, false, DefaultClassifierUrl(),
                                 config.m_ClassificatorParams, config.m_EegDeviceType, false))
                    return;
                client.SendEvent(code, WebServiceEventParam::fromVariants(params));
                client.Shutdown();
                client.Deinit(true);
            });
    };
    // The future is discarded: nothing waits for the report or sees whether it failed.
    QtConcurrent::run(&m_CheckPool, send);
}

// An index outside 0..7 is false without asking m_Replaces.
bool MainWindow::IsElectrodeReplaced(int electrode) const
{
    return electrode >= 0 && electrode < 8 && m_Replaces.isReplaced(electrode);
}

// Logs all eight mappings, then writes them to the current directory. That is also the working
// directory LaunchNow gives the launched program. A failed save is only logged; the launch still
// goes on.
void MainWindow::SaveElectrodeReplaces()
{
    CLogger::Info(&m_Logger, "Сохранение списка замен электродов...\n");
    for (int i = 0; i < 8; ++i)
        CLogger::Info(&m_Logger, "\t%i=>%i\n", i, m_Replaces.at(i));
    QString failure;
    if (!m_Replaces.save(QDir::currentPath(), &failure))
        CLogger::Warning(&m_Logger, "Не удалось сохранить список замен электродов: %s\n", failure.toUtf8().constData());
}

// Flags are passed through in a fixed order. Example: maximized with memory start gives
// "-maximized -memory".
QStringList MainWindow::LaunchArguments() const
{
    QStringList args;
    if (m_Maximized)
        args << QStringLiteral("-maximized");
    if (m_DebugTab)
        args << QStringLiteral("-debugtab");
    if (m_Custom)
        args << QStringLiteral("-custom");
    if (m_Config.m_MemoryStart != 0)
        args << QStringLiteral("-memory");
    return args;
}

// An empty programFolder falls back to the console's own directory.
QString MainWindow::ProgramPath(const QString& programName) const
{
    const QString folder =
        m_Setup.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_Setup.programFolder;
    return QDir(folder).filePath(programName);
}

// A directory with the game's name does not count; only an existing regular file does.
bool MainWindow::IsGameInstalled() const
{
    const QFileInfo game(ProgramPath(QString::fromLatin1(GameProgram)));
    return game.exists() && game.isFile();
}

// Repeat calls are ignored while a launch is pending. The EEG is disconnected first and the
// program starts only after the device's jobs finish. Meanwhile m_LaunchPending makes ConnectEeg
// refuse.
void MainWindow::Launch(const QString& programName)
{
    if (m_LaunchPending)
        return;
    DisconnectEeg();
    m_LaunchPending = true;
    // The flag is cleared before LaunchNow, so a failed start leaves the console free to launch
    // again.
    m_EegDevice.WhenJobsDone(this, [this, programName] {
        m_LaunchPending = false;
        LaunchNow(programName);
    });
}

// On success the console exits with code 0. On failure it stays open and shows an error.
void MainWindow::LaunchNow(const QString& programName)
{
    const QString program = ProgramPath(programName);
    CLogger::Info(&m_Logger, "Запуск файла: %s\n", program.toUtf8().constData());
    const QStringList args = LaunchArguments();
    if (!args.isEmpty())
        CLogger::Info(&m_Logger, "Параметры запуска: %s\n", args.join(QLatin1Char(' ')).toUtf8().constData());
    // The working directory is the console's own, where the electrode replacements were just
    // saved.
    if (!m_Launcher->startDetached(program, args, QDir::currentPath())) {
        // The operator must see why nothing started, and keeps the console to try again.
        CLogger::Error(&m_Logger, "Не удалось запустить файл: %s\n", program.toUtf8().constData());
        CriticalMessage::Show(tr("Ошибка запуска"), tr("Не удалось запустить программу:\n%1").arg(program));
        return;
    }
    Exit(0);
}

void MainWindow::StartChat()
{
    CLogger::Info(&m_Logger, "Запуск чата...\n");
    // Written for every launch: the operator may have changed the electrodes since the
    // calibration wrote them, and the chat client reads the file once at start-up.
    SaveElectrodeReplaces();
    Launch(QString::fromLatin1(ChatProgram));
}

// Saves the replacements before launching, as StartChat does.
void MainWindow::StartGame()
{
    CLogger::Info(&m_Logger, "Запуск обучающей программы...\n");
    SaveElectrodeReplaces();
    Launch(QString::fromLatin1(GameProgram));
}
