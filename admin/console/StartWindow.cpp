/*
 * Builds the console's start screen and drives its start-up sequence: a server check, then a
 * headset connection, then a once-a-second judgement of electrode impedances and battery charge
 * that decides whether Start is enabled. Two single-shot timers step the sequence: the ping timer
 * leads to the server check, a passed check arms the auto-connect timer, and a failed or lost
 * connection arms that timer again. Samples from the device feed a process-wide window of
 * per-electrode minimum and maximum impedance, which evaluate reads and clears whenever the
 * wall-clock second changes. The head diagram is a QML view, changed only through methods invoked
 * by name.
 */
#include "admin/console/StartWindow.h"

#include "admin/console/ConsoleHost.h"
#include "common/config/ProgramConfig.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/services/CLogger.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Sentinels that any real reading replaces: the minimum starts above and the maximum below every
// plausible value, so evaluate can tell that an electrode reported nothing when its maximum still
// equals NoMaximum.
constexpr double NoMinimum = 9999999.0;
constexpr double NoMaximum = -9999999.0;

// The impedance display of the process: what each electrode reported since the last display,
// and the wall-clock second of that display.
struct ImpedanceWindow
{
    std::array<double, ElectrodeNames::Count> minimum;
    std::array<double, ElectrodeNames::Count> maximum;
    // -1 never matches QTime's seconds 0 to 59, so the first sample always triggers an evaluation.
    int second = -1;

    ImpedanceWindow() { reset(); }
    void reset()
    {
        minimum.fill(NoMinimum);
        maximum.fill(NoMaximum);
    }
};

// One window for the whole process, kept across StartWindow instances; a window created later
// starts with whatever the previous one left in it.
ImpedanceWindow& impedances()
{
    static ImpedanceWindow window;
    return window;
}

// The training stage the game wrote, when the file holds a number.
bool readProgressStage(int* stage)
{
    // The path is relative, so the file is looked up in the current working directory.
    QFile file(QStringLiteral("progress.dat"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // A stage is a small number; a long file is not the game's.
    bool ok = false;
    *stage = QString::fromUtf8(file.read(64)).trimmed().toInt(&ok, 10);
    return ok;
}

} // namespace

StartWindow::StartWindow(ConsoleHost& host, QWidget* parent)
    : ConsoleScreen(host, parent)
{
    setObjectName(QStringLiteral("StartWindow"));
    resize(895, 748);
    QFont formFont = font();
    formFont.setPointSize(10);
    setFont(formFont);
    // Both single-shot timers take the host's retry interval in place of the fields' 3000 ms
    // defaults.
    m_AutoConnectInterval = m_Host.RetryIntervalMs();
    m_StartupPingInterval = m_Host.RetryIntervalMs();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_MenuBar = new QMenuBar(this);
    m_MenuBar->setObjectName(QStringLiteral("menuBar"));
    m_MenuBar->setMinimumHeight(25);
    m_MenuBar->setMaximumHeight(30);
    m_Menu = new QMenu(m_MenuBar);
    m_Menu->setObjectName(QStringLiteral("menu"));
    m_ActionSettings = new QAction(this);
    m_ActionSettings->setObjectName(QStringLiteral("action_Settings"));
    m_ActionSettings->setShortcut(QKeySequence(QStringLiteral("F5")));
    m_ActionSettings->setEnabled(false);
    m_ActionShowUserGuide = new QAction(this);
    m_ActionShowUserGuide->setObjectName(QStringLiteral("action_ShowUserGuide"));
    m_ActionExit = new QAction(this);
    m_ActionExit->setObjectName(QStringLiteral("action_Exit"));
    m_Menu->addAction(m_ActionSettings);
    m_Menu->addAction(m_ActionShowUserGuide);
    m_Menu->addAction(m_ActionExit);
    m_MenuBar->addMenu(m_Menu);
    layout->setMenuBar(m_MenuBar);

    auto* diagramRow = new QHBoxLayout();
    diagramRow->addStretch(1);
    m_EegInfo = new QQuickWidget(this);
    m_EegInfo->setObjectName(QStringLiteral("qw_EegInfo"));
    m_EegInfo->setMinimumSize(500, 600);
    m_EegInfo->setMaximumSize(700, 900);
    m_EegInfo->setResizeMode(QQuickWidget::SizeRootObjectToView);
    diagramRow->addWidget(m_EegInfo);
    diagramRow->addStretch(1);
    layout->addLayout(diagramRow);

    m_ConnectionInfo = new QLabel(this);
    m_ConnectionInfo->setObjectName(QStringLiteral("l_ConnectionInfo"));
    m_ConnectionInfo->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_ConnectionInfo);

    auto* strip = new QWidget(this);
    strip->setMaximumHeight(100);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->addWidget(new QWidget(strip), 1);
    m_Start = new QPushButton(strip);
    m_Start->setObjectName(QStringLiteral("pb_Start"));
    m_Start->setMinimumSize(90, 35);
    // Only the once-a-second evaluation of the electrodes enables Start.
    m_Start->setEnabled(false);
    stripLayout->addWidget(m_Start);
    stripLayout->addWidget(new QWidget(strip), 1);
    layout->addWidget(strip);

    retranslate();
    m_ConnectionInfo->setText(tr("Идет подготовка к подключению ЭЭГ..."));
    // connectSlotsByName wires the on_<objectName>_<signal> slots, so the object names set above
    // must keep matching the slot names; the timers have no object names and are connected by hand
    // below.
    QMetaObject::connectSlotsByName(this);

    m_AutoConnectTimer.setSingleShot(true);
    m_StartupPingTimer.setSingleShot(true);
    connect(&m_AutoConnectTimer, &QTimer::timeout, this, &StartWindow::on_AutoConnectEegTimerTimer);
    connect(&m_StartupPingTimer, &QTimer::timeout, this, &StartWindow::on_StartupPingTimerTimer);

    m_EegInfo->setSource(QUrl(QStringLiteral("qrc:/QML/eegDiagram.qml")));
    // addElectode gets each electrode's name and index once; if the QML failed to load, the root
    // is null and the diagram stays empty.
    if (QObject* root = diagramRoot()) {
        for (int i = 0; i < ElectrodeNames::Count; ++i) {
            QVariant result;
            QMetaObject::invokeMethod(root, "addElectode", Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, QString::fromLatin1(ElectrodeNames::Names[size_t(i)])),
                                      Q_ARG(QVariant, i));
        }
    }
}

StartWindow::~StartWindow()
{
    // An attempt of this window's own is given up with it: nobody would take its answer, and
    // the next screen may open the device itself.
    if (m_Connecting)
        m_Host.DisconnectEeg();
}

void StartWindow::retranslate()
{
    setWindowTitle(tr("Управление Sennovara"));
    m_Menu->setTitle(tr("Меню"));
    m_ActionSettings->setText(tr("Настройки"));
    m_ActionShowUserGuide->setText(tr("Посмотреть инструкцию пользователя"));
    m_ActionExit->setText(tr("Выход"));
    // The second label is used once a calibration result above 0 is known.
    m_Start->setText(m_CalibrationResult > 0 ? tr("Продолжить") : tr("Старт"));
}

void StartWindow::onShown()
{
    // The calibration result is taken each time the screen appears; the ping restarts here only
    // when the startup check already ran or the web emulator is on, otherwise onStartupCheckDone
    // restarts it later.
    SetCalibrationResult(m_Host.CalibrationResult());
    if (m_Host.IsStartupCheckDone() || m_Host.GetConfig()->m_WebEmulator != 0)
        RestartStartupPing();
}

QObject* StartWindow::diagramRoot() const
{
    return m_EegInfo->rootObject();
}

QString StartWindow::connectionInfo() const
{
    return m_ConnectionInfo->text();
}

bool StartWindow::isStartEnabled() const
{
    return m_Start->isEnabled();
}

bool StartWindow::isSettingsEnabled() const
{
    return m_ActionSettings->isEnabled();
}

void StartWindow::setInfo(const QString& text)
{
    m_ConnectionInfo->setText(text);
}

void StartWindow::RestartStartupPing()
{
    // Stopping first makes a pending ping wait a full interval again instead of firing early.
    m_StartupPingTimer.stop();
    m_StartupPingTimer.start(m_StartupPingInterval);
}

void StartWindow::SetCalibrationResult(int result)
{
    m_CalibrationResult = result;
    // A result of 0 or less leaves the label as it is; only retranslate sets it back.
    if (result > 0)
        m_Start->setText(tr("Продолжить"));
}

void StartWindow::on_StartupPingTimerTimer()
{
    const ProgramConfig* config = m_Host.GetConfig();
    // Under emulation no server is asked and no headset connection is started from here; only
    // Settings is unlocked.
    if (config->m_WebEmulator != 0 || config->m_ClassificationEmulator != 0) {
        m_ActionSettings->setEnabled(true);
        setInfo(tr("Включена эмуляция веб-сервиса и/или классификатора"));
        return;
    }
    // When the host has already pinged, the check counts as passed (code 0) without a new request.
    if (m_Host.IsPingDone()) {
        takeServerCheck(0);
        return;
    }
    if (!m_ServerRetry) {
        // The list request and the online check wait seconds for a server that hangs: never on
        // the GUI thread, and asked again with growing pauses rather than every few seconds.
        m_ServerRetry = std::make_unique<ServerRetry>(m_Host.ClassifierCheckJob(), m_Host.GetLogger(),
                                                      m_Host.ServerCheckPool());
        // The first pause is the smaller of the ping interval and ServerRetry's first pause.
        m_ServerRetry->setPauses(qMin(m_StartupPingInterval, ServerRetry::FirstPauseMs), ServerRetry::LongestPauseMs);
        connect(m_ServerRetry.get(), &ServerRetry::tryStarted, this,
                [this] { setInfo(tr("Идет проверка связи с сервером...")); });
        connect(m_ServerRetry.get(), &ServerRetry::tryEnded, this, &StartWindow::onServerCheckEnded);
    }
    // The ServerRetry is built once and reused, so a later ping restarts the same object.
    m_ServerRetry->start();
    m_ServerRetry->tryNow();
}

void StartWindow::onServerCheckEnded(const ServerRetry::Outcome& outcome)
{
    // Retries stop only on a passed check; a failed one shows its message and leaves ServerRetry
    // running.
    if (takeServerCheck(m_Host.ApplyClassifierCheck(outcome.result)))
        stopServerChecks();
}

void StartWindow::stopServerChecks()
{
    m_StartupPingTimer.stop();
    if (m_ServerRetry)
        m_ServerRetry->stop();
}

// Runs the ping on the caller's thread; processEvents lets the label repaint before the blocking
// call.
bool StartWindow::RunStartupPing()
{
    setInfo(tr("Идет проверка связи с сервером..."));
    QCoreApplication::processEvents();
    return takeServerCheck(m_Host.PingClassificators(false));
}

bool StartWindow::takeServerCheck(int code)
{
    // Settings is enabled whatever the outcome. Code 0 passes, 1 and 2 have their own messages,
    // and any other code shows the message for an unreachable web service.
    m_ActionSettings->setEnabled(true);
    switch (code) {
    case 0:
        break;
    case 1:
        setInfo(tr("Ошибка инициализации подключения к веб-сервису"));
        return false;
    case 2:
        setInfo(tr("Нет доступа к классификатору"));
        return false;
    default:
        setInfo(tr("Нет доступа к веб-сервису"));
        return false;
    }
    QCoreApplication::processEvents();
    // An active device skips the timer; otherwise the first connection attempt comes one interval
    // later.
    if (m_Host.GetEegDevice()->IsActive())
        SetConnectionState(true);
    else
        m_AutoConnectTimer.start(m_AutoConnectInterval);
    return true;
}

void StartWindow::on_AutoConnectEegTimerTimer()
{
    if (m_Host.GetConfig()->m_EegEmulator != 0) {
        setInfo(tr("Вклчючена эмуляция гарнитуры"));
        return;
    }
    // An attempt still in flight is left to finish; its callback arms the timer again if it fails.
    if (m_Connecting)
        return;
    setInfo(tr("Идет подключение к гарнитуре..."));
    if (m_Host.GetEegDevice()->IsActive()) {
        SetConnectionState(true);
        return;
    }
    // A headset that does not answer holds its connection for seconds: the device opens on a
    // worker and the result comes back here.
    m_Connecting = true;
    // The callback clears m_Connecting first, so the signal-loss watch and the timer no longer
    // wait; on failure the timer is armed and the device closed before the state is shown.
    m_Host.ConnectEeg(this, [this](bool connected) {
        m_Connecting = false;
        if (connected) {
            SetConnectionState(true);
            return;
        }
        m_AutoConnectTimer.start(m_AutoConnectInterval);
        m_Host.DisconnectEeg();
        SetConnectionState(false);
    });
}

void StartWindow::SetConnectionState(bool connected)
{
    m_AutoConnectTimer.stop();
    // Start is always disabled here; only the next evaluate can enable it, from fresh impedances.
    m_Start->setEnabled(false);
    if (connected) {
        // Zeroing the counter gives the new connection the full SignalLossTicks before it can
        // count as lost.
        m_SignalLossCounter = 0;
        setInfo(tr("Подключено!"));
        return;
    }
    setInfo(tr("Идет подготовка подключения к гарнитуре..."));
    m_AutoConnectTimer.start(m_AutoConnectInterval);
    m_Host.DisconnectEeg();
}

void StartWindow::OnUpdateBatteryState(int charge)
{
    if (QObject* root = diagramRoot()) {
        QVariant result;
        QMetaObject::invokeMethod(root, "setBattareyCharge", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, charge));
    }
    // The charge is kept for evaluate's battery warnings.
    m_BatteryCharge = charge;
}

bool StartWindow::isReplaced(int electrode) const
{
    // A replaced electrode is still drawn but never blocks Start.
    return m_Host.IsElectrodeReplaced(electrode);
}

void StartWindow::setElectrodeState(int electrode, const QVariant& resist)
{
    QObject* root = diagramRoot();
    if (!root)
        return;
    QVariant result;
    // Passes the electrode index, the value and its replaced flag to the QML setElectrodeState.
    QMetaObject::invokeMethod(root, "setElectrodeState", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, electrode),
                              Q_ARG(QVariant, resist), Q_ARG(QVariant, isReplaced(electrode)));
}

void StartWindow::OnUpdateEegData(VEXO_EEG_DEVICES device, VEXO_EEG_DATA_LIST eegData)
{
    Q_UNUSED(device);
    // Any data, even without impedances, resets the loss counter.
    m_SignalLossCounter = 0;
    ImpedanceWindow& window = impedances();
    for (const QMap<int, double>& sample : qAsConst(eegData)) {
        for (int i = 0; i < ElectrodeNames::Count; ++i) {
            // Impedances sit under FirstImpedanceKey plus the electrode index; a sample without
            // that key leaves the electrode's window unchanged.
            const auto value = sample.constFind(ElectrodeNames::FirstImpedanceKey + i);
            if (value == sample.cend())
                continue;
            window.minimum[size_t(i)] = qMin(window.minimum[size_t(i)], value.value());
            window.maximum[size_t(i)] = qMax(window.maximum[size_t(i)], value.value());
        }
    }
    // Evaluation happens on the first sample of each new wall-clock second, so it needs data to
    // arrive; samples at 12:00:05.9 and 12:00:06.1 trigger one evaluation each, while a sample
    // exactly a minute after the last with none between reads the same second and is skipped.
    const int second = QTime::currentTime().second();
    if (second == window.second)
        return;
    window.second = second;
    evaluate();
}

void StartWindow::evaluate()
{
    ImpedanceWindow& window = impedances();
    QString bad;
    for (int i = 0; i < ElectrodeNames::Count; ++i) {
        // The worst reading of the second decides: readings 12 and 35 give 35, above MaxImpedance
        // 30, so the electrode is listed unless it was replaced.
        const double maximum = window.maximum[size_t(i)];
        // An electrode that reported nothing this second shows no figure rather than the
        // placeholder of an empty window.
        const bool reported = maximum != NoMaximum;
        setElectrodeState(i, reported ? QVariant(maximum) : QVariant(QString()));
        if (reported && maximum > MaxImpedance && !isReplaced(i))
            bad += QString::fromLatin1(ElectrodeNames::Names[size_t(i)]) + QLatin1Char(' ');
    }
    // Cleared after each evaluation, so the next second starts empty.
    window.reset();

    QString text = tr("Подключено!");
    bool startEnabled = true;
    if (!bad.isEmpty()) {
        text += QLatin1Char('\n') + tr("Необходимо поправить следующие электроды: ") + bad;
        startEnabled = false;
    }
    // A device that never reports a charge (amplifiers on mains, emulation) has no battery to
    // warn about.
    if (m_BatteryCharge != BatteryUnknown) {
        // Below 10 Start is blocked, from 10 to 19 a warning is only shown, and from 20 up nothing
        // is added.
        if (m_BatteryCharge < 10) {
            text += QLatin1Char('\n') + tr("Критически низкий заряд аккумулятора!");
            startEnabled = false;
        } else if (m_BatteryCharge < 20) {
            text += QLatin1Char('\n') + tr("Внимание! Очень низкий заряд аккумулятора!");
        }
    }
    m_Start->setEnabled(startEnabled);
    setInfo(text);
}

void StartWindow::onTimerEegTick()
{
    // No loss is counted before the host's startup check is done.
    if (!m_Host.IsStartupCheckDone())
        return;
    ++m_SignalLossCounter;
    // With 350 ticks the 351st tick without data acts; a pending reconnect or an attempt in flight
    // postpones it while the counter keeps growing.
    if (m_SignalLossCounter <= SignalLossTicks || m_AutoConnectTimer.isActive() || m_Connecting)
        return;
    m_Host.DisconnectEeg();
    // The diagram shows a charge of 0, and every electrode gets the value 255.
    if (QObject* root = diagramRoot()) {
        QVariant result;
        QMetaObject::invokeMethod(root, "setBattareyCharge", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, 0));
        for (int i = 0; i < ElectrodeNames::Count; ++i)
            setElectrodeState(i, 255);
    }
    // Whether the next device reports a charge is not known yet.
    m_BatteryCharge = BatteryUnknown;
    m_AutoConnectTimer.start(m_AutoConnectInterval);
    m_Start->setEnabled(false);
    setInfo(tr("Потеряна связь с гарнитурой.\nПодготовка к повторному подключению..."));
}

void StartWindow::on_pb_Start_clicked()
{
    // Also guards calls that don't come from the button itself.
    if (!m_Start->isEnabled())
        return;
    // Any non-zero calibration result goes straight to the chat.
    if (m_CalibrationResult != 0) {
        m_Host.StartChat();
        return;
    }
    // The game is skipped when the config disables it or progress.dat holds a stage of 5 or more;
    // a missing or unreadable file does not skip it. The game starts only when it is installed and
    // not skipped, otherwise screen 3 opens.
    bool skip = m_Host.GetConfig()->m_RunGameBefore == 0;
    int stage = 0;
    if (readProgressStage(&stage))
        skip = skip || stage >= 5;
    if (m_Host.IsGameInstalled() && !skip)
        m_Host.StartGame();
    else
        m_Host.ShowScreen(3);
}

void StartWindow::on_action_Settings_triggered()
{
    CLogger::Info(m_Host.GetLogger(), "Юзер форма: Выбран пункт меню 'Настройки'\n");
    // The timer and the server retries stop before the screen changes, so no new check or
    // connection attempt starts behind the next screen.
    m_AutoConnectTimer.stop();
    stopServerChecks();
    m_Host.ShowScreen(2);
}

void StartWindow::on_action_Exit_triggered()
{
    CLogger::Info(m_Host.GetLogger(), "Юзер форма: Выбран пункт меню 'Выход'\n");
    m_AutoConnectTimer.stop();
    stopServerChecks();
    m_Host.Quit();
}

void StartWindow::on_action_ShowUserGuide_triggered()
{
    // The guide is looked up as user_guide.pdf in the current working directory and opened with
    // the system's default viewer.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().filePath(QStringLiteral("user_guide.pdf"))));
}
