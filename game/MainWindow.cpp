/*
 * Hosts the training game. The constructor builds the settings, log, server client, EEG watch and
 * classifier link, reads the stage reached and shows the start screen. The first time the start
 * screen is created, it starts the one log-in of the run; the log-in's signals lead to
 * serverReady(), which asks the screen to connect the EEG. The level screen hands its ticks to a
 * LevelRun configured from the current stage's scheme timings. The classifier's calibration result
 * ends the run, may move the stage on, saves progress and returns to the start screen. The
 * destructor tears the parts down in a set order so the screens and EEG watch go while the members
 * they use still exist.
 */
#include "game/MainWindow.h"

#include "common/config/ServerLoginSettings.h"
#include "common/config/UsedClassifier.h"
#include "common/eeg/EpochFilling.h"
#include "common/platform/WlanReport.h"
#include "common/services/DataNetworkWorker.h"
#include "engine/eegwatch/EegMonitor.h"
#include "engine/eegwatch/WlanInfoSender.h"
#include "engine/frame/ClientSounds.h"
#include "engine/frame/OpenGLVsyncWidget.h"
#include "engine/states/MainTimerStateShowInfoMessage.h"
#include "engine/stimulus/StimulusOrderGenerators.h"
#include "game/GameLevelTable.h"
#include "game/GameProgress.h"
#include "game/screens/GameLevelWindowProceed.h"
#include "game/screens/GameMainWindowProceed.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QQuickWidget>
#include <QTimerEvent>
#include <QUrl>

namespace {

// Resource paths handed to loadQml(), one per window id; the level screen gets the stage index and
// grid size with it.
const char* const StartScreenQml = "qrc:/QML/gamemainwindow.qml";
const char* const LevelScreenQml = "qrc:/QML/gamelevelwindow.qml";

// Draws the view's changed scene and flushes it to the screen now rather than when the view's
// own precise update timer (a few milliseconds, to gather changes into one frame) fires.
void drawSceneNow(QQuickWidget* view)
{
    // A hidden view has no frame to draw, so neither its timers nor the update request are forced.
    if (!view->isVisible())
        return;
    if (const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(view->thread())) {
        // Each precise timer the view registered is fired at once by sending its timer event
        // directly; coarse timers are left to run on their own.
        for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(view)) {
            if (timer.timerType != Qt::PreciseTimer)
                continue;
            QTimerEvent due(timer.timerId);
            QCoreApplication::sendEvent(view, &due);
        }
    }
    // The update request already posted to the top-level window is delivered now, so the frame
    // rendered above reaches the screen before this returns.
    QCoreApplication::sendPostedEvents(view->window(), QEvent::UpdateRequest);
}

} // namespace

// Delegates with the process's own arguments, a null wireless report (this machine's is read),
// sounds not muted and no clock handed in.
MainWindow::MainWindow(QWidget* parent)
    : MainWindow(GameWindowSetup{QCoreApplication::arguments(), nullptr, false}, parent)
{
}

MainWindow::MainWindow(const GameWindowSetup& setup, QWidget* parent)
    : QmlScreenWindow(parent)
    , m_WebService(QStringLiteral("game"), &m_Logger)
{
    // The test-supplied clock, tick mode and sound choice go in before the form and the log are
    // set up.
    setSteadyClock(setup.steadyClock);
    setManualTicks(setup.manualTicks);
    setUpSoundsAndWlan(setup.muteSounds, setup.wlan);

    setUpForm();

    // The log is opened before the config is read, so later steps can write to it.
    openLog("Инициализация приложения (обучающая программа)...\n");
    m_StimulusLog.setLogger(&m_Logger);
    m_Eeg.SetLogger(&m_Logger);

    // A failed load is only noted on the debug output; the run goes on with whatever the config
    // holds.
    if (!m_Config.Load(QStringLiteral("config.cfg")))
        qDebug() << "Ошибка чтения конфига";
    // Makes a current scheme exist.
    m_Config.SetCurrentScheme(m_Config.CurrentScheme());

    loadTranslation();
    m_EegUnavailableText = tr("ЭЭГ недоступно!");
    readCommandLine(setup.arguments);
    // Any non-zero m_OffSounds turns the sounds off.
    m_Sounds->setSoundsOff(m_Config.m_OffSounds != 0);

    // The stage table comes from the current scheme; the stage reached comes from the working
    // directory, clamped, and is 0 when the file is missing or unreadable.
    m_Levels = GameLevelTable::build(m_Config.CurrentScheme());
    m_LevelIndex = GameProgress::read(QDir::current().filePath(QString::fromLatin1(GameProgress::FileName)));

    m_EegMonitor = new EegMonitor(*this, m_Eeg, m_Config, m_StimulusLog, m_EegClock, &m_Logger, this);
    // The game's watch variant has no impedance report, shows warnings, uses the keyboard window
    // and starts recordings itself.
    EegMonitor::Variant variant;
    variant.impedanceReport = false;
    variant.warnings = true;
    variant.keyboardWindow = true;
    variant.ownStartRecord = true;
    m_EegMonitor->setVariant(variant);
    m_EegMonitor->loadElectrodeReplaces();

    // The epoch length depends on the EEG device type; the monitor, the reset and results
    // requests, and each flash's epoch buffer use the same value.
    m_EpochLength = EpochLengthFor(m_Config.m_EegDeviceType);
    m_EegMonitor->setEpochLength(m_EpochLength);

    m_ClassifierLink = new DataNetworkWorker(this);
    m_ClassifierLink->SetLogger(&m_Logger);

    // An empty scheme list gets one default scheme, so scheme lookups elsewhere have at least one
    // entry.
    if (m_Config.m_Schemes.isEmpty())
        m_Config.m_Schemes.append(WorkScheme());

    // The level results' classifier answers over HTTP come with the level screen.
    if (!m_Config.m_WebEmulator)
        connect(&m_WebService, &WebService::newClassificationData, this, &MainWindow::onNewClassificationData);
    // A bind failure is only noted on the debug output; the link's signals are still connected
    // below.
    if (!m_ClassifierLink->Bind(m_Config.m_ClassificatorIp, m_Config.m_ClassificatorPort, m_Config.m_ChatIp,
                                m_Config.m_ChatPort))
        qDebug() << "Ошибка инициализации сетевого подключения";
    // Classification data from the link and, unless the web service is emulated, from the web
    // service both reach the same slot.
    connect(m_ClassifierLink, &DataNetworkWorker::newClassificationData, this, &MainWindow::onNewClassificationData);
    connect(m_ClassifierLink, &DataNetworkWorker::calibrationEnd, this, &MainWindow::onCalibrationEnd);
    connect(m_ClassifierLink, &DataNetworkWorker::classificatonOk, this, &MainWindow::onClassificatorAnswer);
    // The HTTP classifier's outcomes are wired only when it is configured, so the error count
    // never moves otherwise.
    if (m_Config.ClassifierHttpConfigured()) {
        connect(&m_WebService, &WebService::calibrationEnd, this, &MainWindow::onCalibrationEnd);
        connect(&m_WebService, &WebService::classificatonOk, this, &MainWindow::onClassificatorAnswer);
        connect(&m_WebService, &WebService::classificatorError, this, &MainWindow::onClassificatorError);
        connect(&m_WebService, &WebService::classificatorSuccess, this, &MainWindow::onClassificatorSuccess);
    }

    m_ServerLogin = new ServerLogin(m_WebService, &m_Logger, nullptr, this);
    connect(m_ServerLogin, &ServerLogin::logInEnded, this, &MainWindow::onLogInEnded);
    // userInfoEnded leads to serverReady() on the start screen, or with a null screen once another
    // screen is current.
    connect(m_ServerLogin, &ServerLogin::userInfoEnded, this, [this] { serverReady(startScreen()); });

    // The device is created after the watch exists, because the emulator path starts the watch
    // directly.
    createEegDevice();

    // The start screen is the first window; its creation triggers the run's one log-in.
    showWindow(WINDOW_GAME_MAIN);
}

MainWindow::~MainWindow()
{
    deleteScreens();
    // The EEG watch holds references to the device, the log and the clock, members that go
    // before the Qt children would.
    delete m_EegMonitor;
    m_EegMonitor = nullptr;
    // What the closing queued (EventCellChosen and EventWindowClosing) goes out before the
    // handles go; a log-in step still in flight ends before them too.
    m_ServerLogin->closeService();
    // The stage reached is written once more at close, after the service's last events.
    saveProgress();
    delete m_ClassifierLink;
    m_ClassifierLink = nullptr;
    // Deleted here rather than by QWidget's own cleanup: that cleanup runs after this class's
    // members are gone, and the QML view and its screens must go while the members they use still
    // exist.
    delete centralWidget();
}

void MainWindow::setUpForm()
{
    setObjectName(QStringLiteral("MainWindow"));
    // Starting size; the view and the vsync surface fill it with no spacing or margins.
    resize(674, 608);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto* grid = new QGridLayout(central);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    QQuickWidget* view = createScreenView(central);
    // The QML view spans three rows of column 0; the vsync surface takes row 0 of column 1.
    grid->addWidget(view, 0, 0, 3, 1);
    // Space shortens a level's rest.
    view->installEventFilter(this);
    OpenGLVsyncWidget* vsync = createVsyncSurface(central);
    grid->addWidget(vsync, 0, 1);
    setScreenWidgets(view, vsync);
    setCentralWidget(central);
    setWindowTitle(tr("Игра Сенновара"));
}

void MainWindow::readCommandLine(const QStringList& arguments)
{
    // "-debugtab" anywhere in the list, case and surrounding spaces ignored, turns debug on; the
    // program path is checked too.
    m_Debug = false;
    for (const QString& raw : arguments) {
        if (raw.trimmed().toLower() == QLatin1String("-debugtab"))
            m_Debug = true;
    }
    // Also with no argument at all.
    if (!m_Debug)
        clearDebugFlags();
}

void MainWindow::loadTranslation()
{
    // The translation file is picked from the base name and the configured language.
    installTranslation(translationFile(QStringLiteral("sennovaragame"), m_Config.m_Language));
}

void MainWindow::createEegDevice()
{
    CLogger::Info(&m_Logger, "Подключение ЭЭГ...\n");
    // With the EEG emulated, no device is created and the watch starts at once; m_EegConnected
    // stays true.
    if (m_Config.m_EegEmulator) {
        CLogger::Warning(&m_Logger, "Подключение ЭЭГ прервано по причине использования эмуляции\n");
        m_EegMonitor->start();
        return;
    }
    // A failed creation marks the EEG as not connected, which checkNewScreen() later reports with
    // m_EegUnavailableText on the level screen.
    if (!CreateProgramEegDevice(m_Eeg, m_Config.m_EegDeviceType)) {
        qDebug() << "Не могу создать ЭЭГ устройство!";
        m_EegConnected = false;
        CLogger::Warning(&m_Logger, "Устройство ЭЭГ не создано!\n");
    }
}

// ---- Screens ----

void MainWindow::showWindow(int id)
{
    // Recorded before the base class acts, so lastRequestedWindow() also covers a window still
    // pending.
    m_LastRequestedWindow = id;
    QmlScreenWindow::showWindow(id);
}

bool MainWindow::switchScreen(int id)
{
    // Any other id is ignored, yet the switch still counts as done.
    if (id == WINDOW_GAME_MAIN)
        showStartWindow();
    else if (id == WINDOW_GAME_LEVEL)
        showLevelWindow();
    return true;
}

void MainWindow::showStartWindow()
{
    // A null from loadQml() leads to creating and keeping a new start screen, and only that case
    // counts as the first show; later calls return the kept one.
    MainWindowProceedAbstract* screen = loadQml(QUrl(QString::fromLatin1(StartScreenQml)), WINDOW_GAME_MAIN);
    const bool firstShow = !screen;
    if (!screen) {
        screen = new GameMainWindowProceed(this, this);
        keepScreen(screen);
    }
    m_CurrentScreen = screen;

    if (rootObject()) {
        // The Continue button reads "start" at stage 0 and "continue" after it; its state is 0
        // below FinalIndex and 2 at it. Start-over gets state 2 at stage 0, e.g. stage 3 gives
        // "continue" with 0 and start-over with 0.
        callQml("setButtonTextAndState", {int(GameMainWindowProceed::Continue),
                                          m_LevelIndex == 0 ? tr("НАЧАТЬ") : tr("ПРОДОЛЖИТЬ"),
                                          m_LevelIndex < GameLevelTable::FinalIndex ? 0 : 2});
        callQml("setButtonTextAndState",
                {int(GameMainWindowProceed::StartOver), tr("НАЧАТЬ\nСНАЧАЛА"), m_LevelIndex == 0 ? 2 : 0});
        callQml("setButtonTextAndState", {int(GameMainWindowProceed::Exit), tr("ВЫХОД"), 0});
    }
    screen->init();

    // The current stage's instruction, plus the previous calibration result once both figures are
    // set; -1 stands for none yet.
    QString text = currentLevelRecord().instruction;
    if (m_PreviousCL0 != -1 && m_PreviousCL1 != -1)
        text += tr("\nПредыдущий результат калибровки: %1/%2").arg(m_PreviousCL0).arg(m_PreviousCL1);
    showTextData(text);

    // Only the first creation in the run logs in; every later show just asks the screen to blink.
    if (!firstShow || m_StartShown) {
        screen->requestedState = STATE_BLINK;
        return;
    }
    m_StartShown = true;
    logInOnce(screen);
}

void MainWindow::logInOnce(MainWindowProceedAbstract* screen)
{
    // With the server emulated there is no log-in; the EEG connection follows at once.
    if (m_Config.m_WebEmulator) {
        serverReady(screen);
        return;
    }
    ServerLogin::Settings settings =
        ServerLoginSettings(m_Config, UsedClassifier::read(QDir::currentPath(), &m_Logger));
    settings.refusalNamesPassword = true;
    settings.fetchUserInfo = true;
    settings.waitForServer = true;
    m_ServerLogin->start(settings);
}

MainWindowProceedAbstract* MainWindow::startScreen() const
{
    // Null unless the start screen is the current one, so log-in results that arrive during a
    // level touch no screen.
    return m_CurrentScreen && m_CurrentScreen->windowId == WINDOW_GAME_MAIN ? m_CurrentScreen : nullptr;
}

void MainWindow::onLogInEnded(ServerLogin::Result result)
{
    MainWindowProceedAbstract* screen = startScreen();
    // A log-in shows the loading dialog; serverReady() follows when the user info arrives through
    // userInfoEnded.
    if (result == ServerLogin::LoggedIn) {
        // A log-in after the server came back clears the error it left; the user info is on
        // its way.
        if (screen)
            screen->setErrorText(QString());
        showDialog(QCoreApplication::translate("QWidget", "Загрузка информации с сервера..."));
        return;
    }
    // Where nobody answered, the tries go on (and log) by themselves.
    if (screen) {
        // A refusal names the login and password; anything else, whether NoServer or an
        // initialisation failure, reports the lost link.
        screen->setErrorText(result == ServerLogin::Refused ? tr("Неверный логин/пароль для связи с сервером")
                                                            : tr("Остутствует связь с сервером"));
        screen->requestedState = STATE_SHOW_ERROR;
    }
}

void MainWindow::serverReady(MainWindowProceedAbstract* screen)
{
    // Marks the server side done, even when the screen below keeps the user's choice.
    m_Online = true;
    // The user info comes while the screen already takes EXIT (the loading text, an EEG error):
    // a choice taken meanwhile is carried out, not overtaken by the connect.
    if (screen && (screen->requestedState == STATE_SHOW_SELECT || screen->currentState == STATE_SHOW_SELECT))
        return;
    // The dialog is shown even with no start screen; only the screen's state request depends on
    // one.
    showDialog(tr("Идет подключение к ЭЭГ"));
    if (screen)
        screen->requestedState = STATE_CONNECT_EEG;
}

void MainWindow::showLevelWindow()
{
    // The final stage has no timing row and no level: the start screen stays.
    if (m_LevelIndex < 0 || m_LevelIndex >= GameLevelTable::FinalIndex) {
        // Logged one-based, so stage index 5 is reported as level 6.
        CLogger::Warning(&m_Logger, "Уровень #%i не запускается\n", m_LevelIndex + 1);
        return;
    }
    // The QML numbers the stages from 0.
    const GameLevelRecord level = currentLevelRecord();
    // The level screen receives the stage index and the grid's rows and columns.
    MainWindowProceedAbstract* screen =
        loadQml(QUrl(QString::fromLatin1(LevelScreenQml)), WINDOW_GAME_LEVEL, {m_LevelIndex, level.rows, level.cols});
    if (!screen) {
        screen = new GameLevelWindowProceed(this, this);
        keepScreen(screen);
    }
    m_CurrentScreen = screen;
    // The error-limit report is reset for each level, so the limit is logged and reported again in
    // a new level.
    m_ErrorLimitReported = false;

    // The per-stage timing arrays are indexed by L, which the guard above keeps below FinalIndex.
    const int L = m_LevelIndex;
    WorkScheme scheme = m_Config.CurrentScheme();
    scheme.m_ShowStimulTime = scheme.m_GameShowStimulTime[L];
    scheme.m_HideStimulTime = scheme.m_GameHideStimulTime[L];
    scheme.m_CalibButtonsCheck = scheme.m_GameCalibButtonsCheck[L];
    scheme.m_CalibCirclesCount = scheme.m_GameCalibCirclesCount[L];
    hideDialog();
    m_EegMonitor->clearSamples();
    // Only the settings in memory change; config.cfg is not written.
    m_Config.SetCurrentScheme(scheme);

    // Same stage as above, since m_LevelIndex has not changed in between.
    const GameLevelRecord record = currentLevelRecord();
    LevelParams params;
    params.rows = record.rows;
    params.cols = record.cols;
    params.flashTicks = scheme.m_ShowStimulTime;
    params.pauseTicks = scheme.m_HideStimulTime;
    params.letters = scheme.m_CalibButtonsCheck;
    params.cycles = scheme.m_CalibCirclesCount;
    params.keyboardType = scheme.m_KeyboardType;
    params.countdown = scheme.m_HideDialogDelay;
    params.restTime = scheme.m_CalibrationRelaxTime;
    // The raw scheme values pass through LevelRun::sane() before use; the targets below come from
    // the adjusted letters count and grid.
    params = LevelRun::sane(params);
    QList<int> targets;
    MakeTargetSequence(targets, params.letters, params.rows, params.cols);

    // With the classifier emulated, the run starts as already answered and neither the reset
    // packet nor the calibration-started event goes out.
    const bool answered = m_Config.m_ClassificationEmulator != 0;
    if (!answered) {
        // The reset goes over HTTP only when the classifier is reached that way; otherwise a null
        // service is passed.
        m_ClassifierLink->SendResetPacket(m_Config.ClassifierOverHttp() ? &m_WebService : nullptr, m_EpochLength);
        if (!m_Config.m_WebEmulator)
            m_WebService.SendEvent(WebService::EventCalibrationStarted, {});
    }
    // The run starts before the recording and the screen's init.
    m_LevelRun.start(params, targets, answered);
    m_EegMonitor->startNewRecording();
    screen->init();
}

void MainWindow::checkNewScreen(int shownId)
{
    if (!m_CurrentScreen)
        return;
    // A non-empty trouble text, such as the EEG being unavailable or electrodes being detached,
    // stops the level with that text.
    const QString trouble =
        showNewScreenTrouble(shownId, m_EegConnected, m_EegUnavailableText, m_EegMonitor->detachedElectrodes());
    if (!trouble.isEmpty())
        setLevelMessage(trouble);
}

GameLevelRecord MainWindow::currentLevelRecord() const
{
    // The index is clamped to the table: an index past its end gives the last row, and an empty
    // table gives a default record.
    return m_Levels.value(qBound(0, m_LevelIndex, m_Levels.size() - 1));
}

void MainWindow::saveProgress()
{
    // Same path as the read in the constructor; a failure is logged there and leaves the old file.
    GameProgress::save(QDir::current().filePath(QString::fromLatin1(GameProgress::FileName)), m_LevelIndex,
                       &m_Logger);
}

// ---- Timers and QML signals ----

void MainWindow::tickScreen(MainWindowProceedAbstract* screen)
{
    // The level screen's ticks drive the level run; every other screen runs its own states.
    if (screen->windowId == WINDOW_GAME_LEVEL)
        m_LevelRun.tick();
    else
        screen->tick();
}

void MainWindow::onKeyClicked(int id)
{
    if (!m_CurrentScreen)
        return;
    // Each manual input is logged with the window it reached before the screen handles it.
    CLogger::Info(&m_Logger, "Ручной ввод #%i в окне #%i\n", id, m_CurrentScreen->windowId);
    m_CurrentScreen->onManualInput();
}

// ---- QML of the current screen ----

void MainWindow::showTextData(const QString& text)
{
    callQml("showTextData", {text});
}

// ---- EEG, classifier and server ----

SampleRowSpan MainWindow::samples()
{
    return m_EegMonitor->samples();
}

void MainWindow::connectEegDevice()
{
    m_EegMonitor->connectEegDevice();
}

ScreenHost::EegConnection MainWindow::eegConnection()
{
    return m_EegMonitor->connection();
}

void MainWindow::onEegConnected(bool connected)
{
    m_EegConnected = connected;
}

void MainWindow::sendEegBlock(StimulusEpoch* epoch)
{
    // The block goes over HTTP only when the classifier is reached that way.
    m_ClassifierLink->SendEegBlock(m_Config.ClassifierOverHttp() ? &m_WebService : nullptr, epoch);
}

void MainWindow::sendEvent(int code, const QList<QPair<QString, QVariant>>& params)
{
    // With the server emulated there is no event log to write to.
    if (m_Config.m_WebEmulator)
        return;
    m_WebService.SendEvent(code, WebServiceEventParam::fromVariants(params));
}

void MainWindow::onEegLost(const QString& text)
{
    // A lost signal marks the EEG as disconnected and stops the level with the text.
    m_EegConnected = false;
    setLevelMessage(text);
}

void MainWindow::onEegReconnected()
{
    // After reconnecting, the level resumes through the same path as restored electrodes.
    m_EegConnected = true;
    pauseLevel();
}

void MainWindow::onElectrodesDetached(const QString& text)
{
    setLevelMessage(text);
}

void MainWindow::onElectrodesRestored()
{
    pauseLevel();
}

void MainWindow::setLevelMessage(const QString& text)
{
    // Ignored outside the level screen; there the run stops and shows the text.
    if (m_CurrentScreen && m_CurrentScreen->windowId == WINDOW_GAME_LEVEL)
        m_LevelRun.stopWithMessage(text);
}

void MainWindow::pauseLevel()
{
    if (m_CurrentScreen && m_CurrentScreen->windowId == WINDOW_GAME_LEVEL)
        m_LevelRun.resumeAfterPause();
}

// ---- The level run ----

void MainWindow::setProgress(int percents)
{
    callQml("setProgress", {percents});
}

void MainWindow::flashBtn(const QList<int>& ids)
{
    // A flash is stamped when its cells are lit, not once its frame is out: the frame's push
    // waits on the compositor, and a stamp taken after it would jitter with every redraw.
    m_FlashLitAt = m_EegClock.now();
    QmlScreenWindow::flashBtn(ids);
}

void MainWindow::swapVsync()
{
    // The view draws a changed scene on a short timer of its own, to gather changes into one
    // frame; a flash is drawn and flushed at once, so the screen shows it at its stamp.
    if (QQuickWidget* shown = view())
        drawSceneNow(shown);
    QmlScreenWindow::swapVsync();
}

void MainWindow::pushFlashMarker(const QList<int>& ids, int code)
{
    // Labelled flashes use the stamp taken when their cells were lit; every other marker is
    // stamped now.
    const qint64 now = code == StimulusLogRecord::LabelledFlash ? m_FlashLitAt : m_EegClock.now();
    // The flash is on target when its cell ids include the run's current target.
    const bool onTarget = ids.contains(m_LevelRun.currentTarget());
    if (code == StimulusLogRecord::LabelledFlash && m_CurrentScreen) {
        // Each labelled flash opens an epoch on the current screen's pending list. Its rows are
        // reserved to the epoch length and filled later from the samples. Its packet type differs
        // between a flash on target and one off target.
        auto* epoch = new StimulusEpoch;
        epoch->done = 0;
        epoch->needsBackfill = 1;
        epoch->rows.reserve(m_EpochLength);
        epoch->stimulusIds = ids;
        epoch->flashTime = now;
        epoch->packetType = {{quint8(onTarget ? 11 : 10), 0}};
        epoch->windowId = 0;
        m_CurrentScreen->pendingEpochs.append(epoch);
    }
    // Once the log holds more than MaxHeldRecords, it is flushed before the next record is added.
    if (m_StimulusLog.count() > StimulusLog::MaxHeldRecords)
        m_StimulusLog.flush();
    StimulusLogRecord record;
    record.windowId = -1;
    record.time = now;
    record.type = code;
    // A labelled flash records 1 or 0 for on target before its cell ids; other markers carry the
    // ids alone.
    if (code == StimulusLogRecord::LabelledFlash)
        record.values.append(onTarget ? 1 : 0);
    record.values.append(ids);
    m_StimulusLog.append(record);
}

bool MainWindow::epochsPending()
{
    // With no current screen, epochs count as pending.
    return !m_CurrentScreen || !m_CurrentScreen->pendingEpochs.isEmpty();
}

void MainWindow::requestResults()
{
    // Over HTTP also with the classifier emulated, as the game has always asked for a level's
    // figures.
    m_ClassifierLink->SendResultsRequest(m_Config.ClassifierHttpConfigured() ? &m_WebService : nullptr, m_EpochLength);
    if (!m_Config.m_WebEmulator)
        m_WebService.SendEvent(WebService::EventCalibrationSequenceDone, {});
}

LevelRunHost::Link MainWindow::link()
{
    // An emulated server always counts as linked.
    if (m_Config.m_WebEmulator)
        return Link::Ok;
    const bool loggedIn = m_ServerLogin->isLoggedIn();
    // NoServer when the online check never passed, or when logged in with 50 or more classifier
    // errors; reached but not logged in is BadLogin.
    if (!m_ServerLogin->reachedServer() || (loggedIn && m_ClassifierErrors >= ClassifierErrorLimit))
        return Link::NoServer;
    if (!loggedIn)
        return Link::BadLogin;
    return Link::Ok;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Space on the level screen goes to the run, and its answer decides whether the key is
    // consumed; everything else goes to the base filter.
    if (watched == view() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && m_CurrentScreen
        && m_CurrentScreen->windowId == WINDOW_GAME_LEVEL)
        return m_LevelRun.shortenRest();
    return QMainWindow::eventFilter(watched, event);
}

// ---- Classifier outcomes ----

void MainWindow::onCalibrationEnd(int cl0, int cl1)
{
    // Only the answer to this level's own request ends it: a stray or second one would move
    // the stage on (or wrap the finished training back to the start).
    if (!m_LevelRun.awaitsResult()) {
        CLogger::Warning(&m_Logger, "Результат калибровки %i/%i без запроса отброшен\n", cl0, cl1);
        return;
    }
    // The run ends first, then the recording stops and the stimulus log is flushed, so the records
    // up to the result are written.
    m_LevelRun.end();
    m_Eeg.StopRecord();
    m_StimulusLog.flush();
    m_PreviousCL0 = cl0;
    m_PreviousCL1 = cl1;
    CLogger::Info(&m_Logger, "Калибровка завершена, точность: %i/%i\n", cl0, cl1);
    if (!m_Config.m_WebEmulator)
        m_WebService.SendEvent(WebService::EventCalibrationResult, {WebServiceEventParam(QStringLiteral("cl0"), cl0),
                                                                    WebServiceEventParam(QStringLiteral("cl1"), cl1)});
    const GameLevelRecord record = currentLevelRecord();
    QString message;
    // The stage passes when both figures reach the row's thresholds: thresholds 70/70 with a
    // result of 75/72 pass, 75/65 does not.
    if (cl0 >= record.thrCL0 && cl1 >= record.thrCL1) {
        MainTimerStateShowInfoMessage::setDuration(5);
        message = m_LevelIndex >= 4 ? tr("Отлично! Теперь можно приступить к настоящей калибровке!")
                                    : tr("Отлично! Теперь возможен переход к следующему уровню тренировки.");
        CLogger::Info(&m_Logger, "Переход на новый уровень %i->%i\n", m_LevelIndex, m_LevelIndex + 1);
        // The stage moves on by one and wraps to 0 past the last: with StageCount 6, index 5
        // becomes 0.
        m_LevelIndex = (m_LevelIndex + 1) % GameLevelTable::StageCount;
    } else {
        MainTimerStateShowInfoMessage::setDuration(20);
        message = tr("Необходимо потренироваться еще. Сделайте небольшую паузу и повторите процесс. Старайтесь "
                     "более четко и эмоционально отмечать моменты целевых подсветок и меньше отвлекаться на "
                     "другие подсветки, а также посторонние мысли.");
    }
    // Saved after every result, passed or not, so a crash keeps the stage reached.
    saveProgress();
    // The pending window switch is cleared and the start screen is shown directly, so a queued
    // switch cannot follow the result.
    m_ShowWindowTimer.stop();
    m_RequestedWindow = -1;
    m_LastRequestedWindow = WINDOW_GAME_MAIN;
    showStartWindow();
    showDialog(message);
    if (m_CurrentScreen) {
        // The message goes both to the dialog and to the screen's info state, which shows it for
        // the duration set above.
        m_CurrentScreen->infoText = message;
        m_CurrentScreen->requestedState = STATE_SHOW_INFO_MESSAGE;
    }
}

void MainWindow::onClassificatorAnswer()
{
    m_LevelRun.setClassifierAnswered();
    CLogger::Info(&m_Logger, "Получен ответ от классификатора на команду сброса калибровки\n");
}

void MainWindow::onClassificatorError()
{
    // Errors are counted until a success resets them; when the count reaches the limit, the limit
    // is logged and reported only once until a success or a new level.
    ++m_ClassifierErrors;
    if (m_ClassifierErrors >= ClassifierErrorLimit && !m_ErrorLimitReported) {
        CLogger::Info(&m_Logger, "Лимит ошибок, полученных при работе с классификатором достигнут\n");
        m_ErrorLimitReported = true;
        m_WebService.SendEvent(WebService::EventPacketsLost, {WebServiceEventParam(QStringLiteral("packets_lost"), m_ClassifierErrors)});
    }
}

void MainWindow::onClassificatorSuccess()
{
    // A success clears the count; only when the limit had been reported does the level resume at
    // its target.
    m_ClassifierErrors = 0;
    if (!m_ErrorLimitReported)
        return;
    CLogger::Info(&m_Logger, "Работа с классификатором восстановлена\n");
    m_ErrorLimitReported = false;
    WebServiceFoundTimer();
}

void MainWindow::WebServiceFoundTimer()
{
    // Outside the level screen, recovery changes nothing but the count and the report flag.
    if (m_CurrentScreen && m_CurrentScreen->windowId == WINDOW_GAME_LEVEL)
        m_LevelRun.resumeAtTarget();
}

void MainWindow::logWlanInfo()
{
    // Only the network headset goes over the wireless link.
    if (m_Config.m_EegDeviceType != 4)
        return;
    // A query that hangs holds no window: it is read on a worker.
    WlanInfoSender::readInBackground(m_WlanReport, m_WlanReads, this, [this](bool read, const QString& report) {
        if (!read) {
            CLogger::Warning(&m_Logger, "Не удалось получить информацию о подключенной WLAN сети!!!\n");
            return;
        }
        CLogger::Info(&m_Logger, "Информация о подключенной WLAN сети:\n");
        emit m_Logger.logMessage(report);
    });
}

// ---- Closing ----

void MainWindow::closeProgram()
{
    CLogger::Info(&m_Logger, "Закрытие формы обучающей программы\n");
    // The close is logged and handed to the EEG watch; the destructor does the rest of the
    // teardown.
    m_EegMonitor->closing();
}
