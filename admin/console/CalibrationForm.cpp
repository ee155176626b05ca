/*
 * Runs the console's classifier calibration screen: it shows a target cell, flashes groups of
 * cells, logs each stimulus, and asks the classifier for two accuracy figures when the targets run
 * out. The constructor wires a UDP classifier link and a server client, then starts an
 * asynchronous log-in; until that ends, events and an HTTP reset are held. The host's ticks drive
 * onMainTimer, a state machine that moves from countdown to target, a pause before flashing,
 * flashing, waiting for epochs and then a message. Leaving through leave/leaveThen or the
 * destructor hands the server client to a thread-pool shutdown, so that queued events and any
 * upload still go out.
 */
#include "admin/console/CalibrationForm.h"

#include "admin/console/CalibrationHost.h"
#include "admin/console/CalibrationMetadata.h"
#include "admin/console/CalibrationPictures.h"
#include "common/config/ProgramConfig.h"
#include "common/config/ServerLoginSettings.h"
#include "common/eeg/EpochFilling.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/services/CLogger.h"
#include "common/services/DataNetworkWorker.h"
#include "common/services/ServerLogin.h"
#include "common/services/WebService.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/styling/ContactsImageProvider.h"
#include "engine/styling/ScreenStyling.h"

#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QPushButton>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cstdarg>
#include <cmath>

namespace {

// Upper bound on the picture pairs placed in InitChatScreen; pairs past this count are ignored.
constexpr int PictureCells = 16;

// The form's lines are formatted before the logger sees them, so that a name or path inside
// one is never read as a format.
void writeLine(void (*write)(CLogger*, const char*, ...), CLogger* logger, const char* format, va_list args)
{
    // The text is fully formatted first and passed as a "%s" argument, so any '%' that comes from
    // a substituted name or path reaches the logger as plain text.
    write(logger, "%s", QString::vasprintf(format, args).toUtf8().constData());
}

} // namespace

// Construction order matters: setupUi must create m_QuickWidget before the image provider, the QML
// source and the event filter use it. The targets, the link and the server client must exist
// before sendReset and sendEvent run.
CalibrationForm::CalibrationForm(CalibrationHost* host, QString classifierUrl, QWidget* parent, CalibrationView* view)
    : QWidget(parent)
    , m_Host(host)
    , m_View(view)
    , m_RecordingClock([host] { return host->MonotonicMs(); })
{
    m_StateStart = now();
    setupUi();
    if (!m_View) {
        // With no view given, the form builds a QML view; m_View owns it and m_QmlView is only a
        // typed alias that marks the QML path.
        auto* qml = new QmlCalibrationView;
        m_QmlView = qml;
        m_View.reset(qml);
    }
    m_Impedance.restartTimer();
    m_Impedance.reset();

    ProgramConfig& config = m_Host->GetConfig();
    const WorkScheme current = scheme();
    m_StimulusLog.setLogger(m_Host->GetLogger());

    m_Mapper.setChannelMap(SampleRowMapper::channelMapFor(config.m_EegDeviceType));
    logInfo("Создание окна калибровки...\n");
    qRegisterMetaType<QMap<int, int>>("QMap<int,int>");

    m_EpochLength = EpochLengthFor(config.m_EegDeviceType);
    m_SampleBuffer.setEpochLength(m_EpochLength);

    CalibrationTargets::Settings settings;
    settings.layout = CalibrationTargets::layoutFor(current.m_KeyboardType, current.m_CalibrationKeyboard);
    settings.checkerboard = current.m_CheckboardParadigm != 0;
    settings.cellsPerFlash = current.m_CheckboardParadigmStimulusCount;
    settings.cycles = current.m_CalibCirclesCount;
    settings.letters = current.m_CalibButtonsCheck;

    if (m_QmlView) {
        m_ImageProvider = new ContactsImageProvider;
        m_ImageProvider->append(QImage(QStringLiteral(":/PICTURES/unknown_contact.svg")));
        // The engine owns the provider from here on.
        m_QuickWidget->engine()->addImageProvider(QStringLiteral("contactsimageprovider"), m_ImageProvider);
    }

    // Rest comes after every ceil(letters / 3) targets, and at least after every 1: for example 10
    // letters gives 4 and 0 letters gives 1.
    m_RestEvery = qMax(1, int(std::ceil(current.m_CalibButtonsCheck / 3.0)));
    m_TargetsUntilRest = m_RestEvery;
    logInfo("Номер устройства: %i\n", config.m_EegDeviceType);
    logInfo("Эмуляции:\n\tЭЭГ: %i\n\tВеб-сервис: %i\n\tКлассификатор: %i, использование HTTP: %i\n\t"
            "Игнорирование отвала электродов: %i\n",
            config.m_EegEmulator != 0, config.m_WebEmulator != 0, config.m_ClassificationEmulator != 0,
            config.m_UseHTTP != 0, config.m_IgnoreElectrodeLoss != 0);

    // The targets get the host's monotonic clock truncated to int.
    m_Targets = std::make_unique<CalibrationTargets>(settings, [host] { return int(host->MonotonicMs()); });
    logInfo("Матрица: %ix%i, количество букв %i, количество циклов %i\n", m_Targets->rows(), m_Targets->cols(),
            current.m_CalibButtonsCheck, current.m_CalibCirclesCount);

    // The link is parented to the form, so Qt deletes it with the form.
    m_Link = new DataNetworkWorker(this, 0);
    m_Link->SetLogger(m_Host->GetLogger());
    m_Link->SetClock([host] { return host->MonotonicMs(); });
    // A failed bind is only logged; the form still goes on, and classifier traffic over UDP will
    // not arrive.
    if (!m_Link->Bind(config.m_ClassificatorIp, config.m_ClassificatorPort, config.m_ChatIp, config.m_ChatPort)) {
        qDebug() << "Ошибка инициализации сетевого подключения";
        logWarning("Ошибка инициализации протокола UDP\n");
    }
    // A calibration end over UDP reaches the form's own handler first and then the host's, because
    // Qt calls slots in the order they were connected.
    connect(m_Link, &DataNetworkWorker::classificatonOk, this, &CalibrationForm::onClassificatorAnswer);
    connect(m_Link, &DataNetworkWorker::calibrationEnd, this, &CalibrationForm::onCalibrationEnd);
    connect(m_Link, &DataNetworkWorker::calibrationEnd, this,
            [host](int cl0, int cl1) { host->onCalibrationEnd(cl0, cl1); });

    m_WebService = std::make_unique<WebService>(QStringLiteral("admin"), m_Host->GetLogger());
    // When the web service is emulated, no log-in starts, so m_LoginPending stays false and every
    // event is dropped in sendEvent.
    if (!webEmulated())
        loginToServer(classifierUrl);

    m_Cl0 = -1;
    m_Cl1 = -1;
    m_NewRecording = true;
    m_ClassifierAnswered = false;
    // While the log-in is under way, an HTTP reset is held in m_ResetHeld; a UDP reset goes out at
    // once.
    sendReset();

    sendEvent(WebService::EventCalibrationStarted);
    // The classifier emulator never answers the reset, so the form marks it answered itself;
    // otherwise flashStep would fail with the no-answer message.
    if (config.m_ClassificationEmulator)
        m_ClassifierAnswered = true;
    m_DeviceConnected = true;
    if (config.m_EegEmulator)
        m_State = STATE_COUNTDOWN;

    // Any dialog left on an existing root is destroyed before a new source is loaded.
    if (m_View->hasRoot())
        m_View->destroyDialog();
    if (m_QmlView) {
        // Sectors use the pie window, Pictures use the calibration window, and every other layout
        // uses the chat window.
        QString source = QStringLiteral("qrc:/QML/chatwindow.qml");
        if (m_Targets->layout() == CalibrationTargets::Sectors)
            source = QStringLiteral("qrc:/QML/chatpiewindow.qml");
        else if (m_Targets->layout() == CalibrationTargets::Pictures)
            source = QStringLiteral("qrc:/QML/calibrationwindow.qml");
        m_QuickWidget->setSource(QUrl(source));
        // The chat keyboards are shared with the client and shown here in the console's variant.
        if (m_Targets->layout() != CalibrationTargets::Pictures && m_QuickWidget->rootObject())
            m_QuickWidget->rootObject()->setProperty("inConsole", true);
        // The root may be null if the QML failed to load; connectRoot and both Init*Screen methods
        // then do nothing.
        m_QmlView->setRoot(m_QuickWidget->rootObject());
        connectRoot();
    }
    // The screen is filled 500 ms after the first show (see showEvent/onTimerShow), not in the
    // constructor.
    m_ShowTimer.setInterval(500);
    m_ShowTimer.setSingleShot(true);
    m_ShowTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_ShowTimer, &QTimer::timeout, this, &CalibrationForm::onTimerShow);
    // Through eventFilter, every key press on the quick widget is swallowed; only Space has an
    // effect.
    m_QuickWidget->installEventFilter(this);
    logInfo("Окно калибровки создано!\n");
}

CalibrationForm::~CalibrationForm()
{
    // leave runs first, so the closing event and the flushed stimulus log are already queued
    // before the client is handed off.
    leave();
    // The window goes while the events and the upload still have to go: the server client
    // finishes the send on its own, and the window does not wait for it.
    const bool uploadQueued = m_UploadQueued;
    // The report lambda captures copies and no `this`, because ShutdownDetached may call it after
    // the form is gone.
    CLogger* logger = m_Host->GetLogger();
    const auto report = [uploadQueued, logger](WebService& client) {
        if (!uploadQueued)
            return;
        if (client.uploadsLeftAtShutdown() == 0)
            CLogger::Info(logger, "Запись калибровки отправлена на сервер\n");
        else
            CLogger::Warning(logger, "Запись калибровки не отправлена на сервер\n");
    };
    // If a leaveThen flush is still running, its finished handler is cut off so it cannot call
    // into a destroyed form; the running future goes with the client.
    if (m_Delivery.isRunning()) {
        disconnect(&m_Delivery, nullptr, this, nullptr);
        WebService::ShutdownDetached(m_WebService.release(), LeaveBudgetMs, report, m_Delivery.future());
    } else if (!m_Delivered) {
        m_Delivered = true;
        // Without an earlier delivery, the client is handed off here; when a log-in is pending,
        // its signals are disconnected first so onLoggedIn cannot run on a dying form.
        if (m_LoginPending) {
            disconnect(m_ServerLogin, nullptr, this, nullptr);
            WebService::ShutdownDetached(m_WebService.release(), LeaveBudgetMs, report,
                                         shutdownAfterLogin(LeaveBudgetMs));
        } else if (!webEmulated() && m_WebService->m_Initialized) {
            WebService::ShutdownDetached(m_WebService.release(), LeaveBudgetMs, report);
        }
    }
    deletePendingEpochs();
    // m_WebService is still set only when it was not released above, for example when emulated,
    // never initialized or already delivered; only then is it deinitialised here.
    if (m_WebService)
        m_WebService->Deinit(true);
    m_QuickWidget->removeEventFilter(this);
    qDebug() << "~CalibrationForm";
}

// Idempotent through m_Left; both leaveThen and the destructor call it, and the first call does
// the work.
void CalibrationForm::leave()
{
    if (m_Left)
        return;
    m_Left = true;
    logInfo("Закрытие окна калибровки\n");
    sendEvent(WebService::EventWindowClosing, {{QStringLiteral("window"), 6}});
    m_StimulusLog.flush();
    if (VexoEegDevice* eeg = m_Host->GetEegDevice())
        eeg->StopRecord();
    // After this, a late respondent name no longer writes into the config through this form.
    disconnect(m_WebService.get(), &WebService::onRespondentNameReceived, this, &CalibrationForm::on_RespNameChanged);
}

void CalibrationForm::leaveThen(std::function<void()> next)
{
    // A second request while a flush runs is dropped along with its `next` callback.
    if (m_Delivery.isRunning())
        return;
    leave();
    // Nothing to deliver (already delivered, emulated, or a client that never initialised and has
    // no log-in under way): the way out is taken at once, synchronously.
    if (m_Delivered || webEmulated() || (!m_WebService->m_Initialized && !m_LoginPending)) {
        m_Delivered = true;
        next();
        return;
    }
    // Set before the flush starts, so a later leaveThen or the destructor does not start a second
    // one.
    m_Delivered = true;
    if (m_UploadQueued) {
        m_View->hideDialog();
        m_View->showDialog(tr("Отправка записи калибровки на сервер..."));
    }
    // The flush runs off the GUI thread so that the window keeps painting; the scheduler
    // stops first, so that only the flush sends.
    m_AfterDelivery = std::move(next);
    // Connected before setFuture, so the finished signal cannot be missed even if the future ends
    // at once.
    connect(&m_Delivery, &QFutureWatcher<void>::finished, this, [this] {
        reportDelivery();
        // The callback is moved into a local and the member cleared before the call, so it runs
        // once, whatever the callback then does.
        const std::function<void()> after = std::move(m_AfterDelivery);
        m_AfterDelivery = nullptr;
        if (after)
            after();
    });
    m_Delivery.setFuture(shutdownAfterLogin(LeaveBudgetMs));
}

void CalibrationForm::setupUi()
{
    resize(908, 626);
    m_Layout = new QVBoxLayout(this);
    m_Layout->setObjectName(QStringLiteral("verticalLayout"));
    m_Layout->setSpacing(0);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSizeConstraint(QLayout::SetMaximumSize);
    m_QuickWidget = new QQuickWidget(this);
    m_QuickWidget->setObjectName(QStringLiteral("quickWidget"));
    m_QuickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_Layout->addWidget(m_QuickWidget);
    m_CloseButton = new QPushButton(this);
    m_CloseButton->setObjectName(QStringLiteral("pushButtonClose"));
    m_CloseButton->setMinimumHeight(25);
    m_Layout->addWidget(m_CloseButton);
    retranslateUi();
    // Connects on_pushButtonClose_clicked by the object name "pushButtonClose"; renaming the
    // button breaks the close handler.
    QMetaObject::connectSlotsByName(this);
}

void CalibrationForm::retranslateUi()
{
    setWindowTitle(tr("Калибровка"));
    m_CloseButton->setText(tr("Закрыть"));
}

void CalibrationForm::SetViewFocus()
{
    m_QuickWidget->setFocus();
}

void CalibrationForm::connectRoot()
{
    QQuickItem* root = m_QuickWidget->rootObject();
    if (!root)
        return;
    // Uses the string-based signal because buttonClicked is a QML signal; UniqueConnection matters
    // because the constructor and both Init*Screen methods call this for the same root.
    connect(root, SIGNAL(buttonClicked(int)), this, SLOT(onButtonClicked(int)), Qt::UniqueConnection);
}

WorkScheme CalibrationForm::scheme() const
{
    return m_Host->GetConfig().CurrentScheme();
}

bool CalibrationForm::webEmulated() const
{
    return m_Host->GetConfig().m_WebEmulator != 0;
}

WebService* CalibrationForm::classifierHttp() const
{
    return m_Host->GetConfig().ClassifierOverHttp() ? m_WebService.get() : nullptr;
}

int CalibrationForm::windowParam() const
{
    // The event's window parameter depends only on whether the scheme's keyboard type is nonzero.
    return scheme().m_KeyboardType != 0 ? 8 : 6;
}

void CalibrationForm::sendEvent(int code, const QList<WebServiceEventParam>& params)
{
    if (webEmulated())
        return;
    // An event takes the user's id when it is queued: it waits for the log-in.
    if (m_LoginPending)
        m_HeldEvents.append(qMakePair(code, params));
    else
        m_WebService->SendEvent(code, params);
}

void CalibrationForm::logInfo(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(&CLogger::Info, m_Host->GetLogger(), format, args);
    va_end(args);
}

void CalibrationForm::logWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(&CLogger::Warning, m_Host->GetLogger(), format, args);
    va_end(args);
}

qint64 CalibrationForm::now() const
{
    return m_Host->MonotonicMs();
}

int CalibrationForm::elapsedSeconds() const
{
    // Whole seconds, truncated: 1999 ms since m_StateStart counts as 1.
    return int((now() - m_StateStart) / 1000);
}

void CalibrationForm::loginToServer(const QString& classifierUrl)
{
    WebService* http = m_WebService.get();
    // Classifier answers, errors and results come through the server client only when the
    // classifier is used over HTTP; the respondent name is connected in both cases.
    if (m_Host->GetConfig().ClassifierOverHttp()) {
        connect(http, &WebService::classificatonOk, this, &CalibrationForm::onClassificatorAnswer);
        connect(http, &WebService::calibrationEnd, this, &CalibrationForm::onCalibrationEnd);
        connect(http, &WebService::calibrationEnd, this,
                [this](int cl0, int cl1) { m_Host->onCalibrationEnd(cl0, cl1); });
        connect(http, &WebService::classificatorError, this, &CalibrationForm::onClassificatorError);
        connect(http, &WebService::classificatorSuccess, this, &CalibrationForm::onClassificatorSuccess);
    }
    connect(http, &WebService::onRespondentNameReceived, this, &CalibrationForm::on_RespNameChanged);
    logInfo("Инициализация протокола HTTP, адрес классификатора: '%s'\n", classifierUrl.toUtf8().constData());
    // The online check, the log-in and the user's name wait for the server: on the thread pool.
    // The form hands the client to its shutdown before it goes, and that waits for them.
    ServerLogin::Settings settings = ServerLoginSettings(m_Host->GetConfig(), classifierUrl);
    settings.refusalNamesPassword = true;
    settings.fetchUserInfo = true;
    // Both the log-in end and the user-info end lead to onLoggedIn, which waits until the
    // ServerLogin is no longer busy.
    m_ServerLogin = new ServerLogin(*http, m_Host->GetLogger(), nullptr, this);
    connect(m_ServerLogin, &ServerLogin::logInEnded, this, &CalibrationForm::onLoggedIn);
    connect(m_ServerLogin, &ServerLogin::userInfoEnded, this, &CalibrationForm::onLoggedIn);
    m_LoginPending = true;
    m_ServerLogin->start(settings);
}

void CalibrationForm::onLoggedIn()
{
    // The user info is still to come.
    if (m_ServerLogin->isBusy())
        return;
    // m_ServerReached decides later, in flashStep, whether a missing user id means no server or a
    // refused password.
    m_LoginPending = false;
    m_ServerReached = m_ServerLogin->reachedServer();
    if (!m_ServerReached)
        qDebug() << "Отсутствует связь с сервером";
    else if (!m_ServerLogin->isLoggedIn())
        qDebug() << "Неверный логин/пароль для связи с сервером";
    else if (m_ServerLogin->userInfoRead())
        m_Host->GetConfig().m_RespondentName = m_WebService->respondentName();
    // A form on its way out handed what it held to the shutdown.
    if (m_Left)
        return;
    // The held HTTP reset goes before the held events, and m_HeldEvents is emptied before sending;
    // events that arrive after this point go straight out, since m_LoginPending is now false.
    if (m_ResetHeld) {
        m_ResetHeld = false;
        m_Link->SendResetPacket(classifierHttp(), m_EpochLength);
    }
    const auto held = std::exchange(m_HeldEvents, {});
    for (const auto& event : held)
        m_WebService->SendEvent(event.first, event.second);
}

QFuture<void> CalibrationForm::shutdownAfterLogin(int budgetMs)
{
    // Auto-tick is turned off so that only this flush sends from here on.
    m_WebService->setAutoTick(false);
    WebService* http = m_WebService.get();
    // With no log-in started this is a default-constructed future, which Qt reports as finished,
    // so the wait below returns at once.
    const QFuture<void> login = m_ServerLogin ? m_ServerLogin->future() : QFuture<void>();
    const auto held = std::exchange(m_HeldEvents, {});
    // The held events are moved into the task, so neither the task nor onLoggedIn can send them
    // twice.
    return QtConcurrent::run([http, login, held, budgetMs] {
        QFuture<void> pending = login;
        pending.waitForFinished();
        for (const auto& event : held)
            http->SendEvent(event.first, event.second);
        http->Shutdown(budgetMs);
    });
}

void CalibrationForm::sendReset()
{
    logInfo("Отправка команды на сброс калибровки, количество пакетов для 1 стимула %i\n", m_EpochLength);
    // Clears the host's previous result before the classifier is told to start again.
    m_Host->ResetCalibrationResult();
    // Over HTTP the packet carries the user's token: it waits for the log-in.
    if (m_LoginPending && classifierHttp())
        m_ResetHeld = true;
    else
        m_Link->SendResetPacket(classifierHttp(), m_EpochLength);
}

void CalibrationForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show restarts the single-shot 500 ms timer, so every show rebuilds the screen once.
    m_ShowTimer.start();
}

void CalibrationForm::onTimerShow()
{
    if (m_Targets->layout() == CalibrationTargets::Sectors)
        InitPieScreen();
    else
        InitChatScreen();
    m_View->setProgress(0);
    m_View->setDialogBtnsText(tr("Повтор"), tr("В чат"), tr("Назад"));
    m_View->changeConnectionState(-1);
    // The countdown is measured from the moment the screen is built, not from construction.
    m_StateStart = now();
}

void CalibrationForm::InitPieScreen()
{
    logInfo("Инициализация QML для секторального окна чата\n");
    if (!m_View->hasRoot())
        return;
    connectRoot();
    m_View->init();
    // Only the first page of letter groups is placed in the sectors.
    const QList<KeyboardButtonInfo> cells = KeyboardLayouts().letterGroupPage(m_Host->GetConfig().m_Language, 0);
    for (int i = 0; i < cells.size(); ++i)
        m_View->setBtn(i, cells.at(i).text, cells.at(i).picture, cells.at(i).state);
    if (QQuickItem* root = m_View->root())
        styleChatPieScreenPreview(scheme(), root);
}

void CalibrationForm::InitChatScreen()
{
    logInfo("Инициализация QML для окна чата\n");
    if (!m_View->hasRoot())
        return;
    connectRoot();
    m_View->init();
    const WorkScheme current = scheme();
    if (m_Targets->layout() == CalibrationTargets::Pictures) {
        const QVector<CalibrationPicturePair> pairs =
            CalibrationPictures::build(current.m_MemoryPictures, current.m_MemoryColor);
        // Picture cells get no text; each has a normal image and a flash image, and at most
        // PictureCells of them are placed.
        for (int i = 0; i < PictureCells && i < pairs.size(); ++i)
            m_View->setBtn2(i, QString(), pairs.at(i).picture, pairs.at(i).flashPicture, 0);
    } else {
        const QList<KeyboardButtonInfo> cells = KeyboardLayouts().mainKeyboard(m_Host->GetConfig().m_Language);
        for (int i = 0; i < cells.size(); ++i)
            m_View->setBtn(i, cells.at(i).text, cells.at(i).picture, cells.at(i).state);
    }
    if (QQuickItem* root = m_View->root())
        styleChatScreenPreview(current, root);
}

void CalibrationForm::onMainTimer()
{
    // Leaving: the dialog tells of the delivery, and nothing more goes to the server.
    if (m_Left)
        return;
    // The countdown begins in full once the server client has logged in (or failed to).
    if (m_LoginPending) {
        // Resetting m_StateStart on every tick freezes the countdown at its full length until the
        // log-in ends.
        m_StateStart = now();
        return;
    }
    switch (m_State) {
    case STATE_COUNTDOWN: {
        const bool rest = m_RestSecondsLeft > 0;
        // Example: a delay of 5 with elapsed 0 shows 5, and at elapsed 4 it shows 1. At elapsed 5,
        // left is 0, so the target phase begins.
        const int duration = rest ? m_RestSecondsLeft : scheme().m_HideDialogDelay;
        const int left = duration - elapsedSeconds();
        if (left >= 1) {
            m_View->showDialog(rest ? tr("ОТДОХНИТЕ! СТАРТ ЧЕРЕЗ %1").arg(left) : tr("СТАРТ ЧЕРЕЗ %1").arg(left));
            break;
        }
        m_State = STATE_TARGET;
        m_StateStart = now();
        // This may switch the state again to STATE_MESSAGE when both accuracy figures are already
        // known.
        ShowCalibrationResult();
        if (!m_Targets->targets().isEmpty()) {
            // After a rest, changeTarget has already taken the next target, so it is only
            // registered again here.
            if (!rest)
                m_Targets->takeNextTarget();
            RegisterStimulus({m_Targets->currentTarget()}, StimulusLogRecord::Target);
        }
        m_RestSecondsLeft = 0;
        break;
    }
    case STATE_TARGET:
        // The target is shown while elapsed is 0 to 3 seconds; at 4 the cells go dark and a
        // 2-second pause follows.
        if (4 - elapsedSeconds() >= 1) {
            if (m_Targets->currentTarget() >= 0)
                m_View->showBtn(m_Targets->currentTarget());
        } else {
            m_View->unFlashAllBtns();
            m_StateStart = now();
            m_State = STATE_BEFORE_FLASHING;
        }
        break;
    case STATE_BEFORE_FLASHING:
        if (2 - elapsedSeconds() < 1) {
            m_State = STATE_FLASHING;
            // Every entry into flashing starts a new run of onsets at its first tick.
            m_Flashes.restart();
        }
        break;
    case STATE_FLASHING:
        flashStep();
        break;
    case STATE_WAIT_EPOCHS:
        // Results are requested only after every pending epoch has been dealt with.
        if (m_PendingEpochs.isEmpty()) {
            logInfo("Ожидание результатов калибровки...\n");
            m_Link->SendResultsRequest(classifierHttp(), m_EpochLength);
            sendEvent(WebService::EventCalibrationSequenceDone);
            m_View->hideDialog();
            m_Message = tr("Жду результатов калибровки...");
            m_ResultShown = false;
            m_State = STATE_MESSAGE;
        }
        break;
    case STATE_MESSAGE:
        // The buttons appear only with a real result; a waiting or failure message has none.
        if (m_ResultShown)
            m_View->showDialogWithButtons(m_Message);
        else
            m_View->showDialog(m_Message);
        break;
    case STATE_ALERT:
        m_View->showDialog(m_Message);
        break;
    default:
        break;
    }
}

void CalibrationForm::fail(const char* logLine, const QString& message)
{
    logWarning("%s", logLine);
    m_Message = message;
    m_ResultShown = false;
    // There is no way back from here to flashing except RestartCalibration or
    // onClassificatorSuccess.
    m_State = STATE_MESSAGE;
}

void CalibrationForm::flashStep()
{
    // Nothing flashes while a rest is counting down.
    if (m_RestSecondsLeft > 0)
        return;
    if (!webEmulated()) {
        // A client whose online check failed is set up but reached no server: that is no
        // refused password.
        if (!m_WebService->m_Initialized || !m_ServerReached || m_ClassifierErrors >= m_ClassifierErrorLimit) {
            fail("Отсутствует связь с сервером!\n", tr("Отсутствует связь с сервером!"));
            return;
        }
        if (m_WebService->userId() < 0) {
            fail("Неверный логин/пароль для связи с сервером!\n", tr("Неверный логин/пароль для связи с сервером!"));
            return;
        }
    }
    if (!m_ClassifierAnswered) {
        fail("Не получен ответ классификатора!\n", tr("Не получен ответ классификатора!"));
        return;
    }

    // A flash lasts the flash time; a new one comes every flash, pause and one more tick.
    const WorkScheme current = scheme();
    // Scheme times are multiplied by 10; for example, a flash time of 10 and a pause of 5 give 100
    // lit and a period of 10*(10+5+1)=160. A negative pause is clamped to 0.
    m_Flashes.setTiming(10 * qint64(current.m_ShowStimulTime),
                        10 * (qint64(current.m_ShowStimulTime) + qMax(0, current.m_HideStimulTime) + 1));
    switch (m_Flashes.step(m_Host->MainTickDueMs())) {
    case FlashTimeline::Lit:
        return;
    case FlashTimeline::Dark:
        m_View->unFlashAllBtns();
        // m_ReadyToFlash is 0 while cells are lit and 1 once they are dark again.
        m_ReadyToFlash = 1;
        return;
    case FlashTimeline::Onset:
        break;
    }
    m_View->unFlashAllBtns();
    QList<int> cells;
    // When the current target has no flashes left, the run moves to the next target or, after the
    // last one, to waiting for epochs.
    if (!m_Targets->nextFlash(cells)) {
        changeTarget();
        return;
    }
    for (int cell : qAsConst(cells))
        m_View->flashBtn(cell);
    m_ReadyToFlash = 0;
    RegisterStimulus(cells, StimulusLogRecord::LabelledFlash);
}

void CalibrationForm::changeTarget()
{
    m_ReadyToFlash = 1;
    const WorkScheme current = scheme();
    // An empty target list means every target is done: progress goes to 100 and the results are
    // requested.
    if (m_Targets->targets().isEmpty()) {
        m_View->setProgress(100);
        m_State = STATE_WAIT_EPOCHS;
        return;
    }
    m_Targets->buildFlashOrder();
    m_Targets->takeNextTarget();
    RegisterStimulus({m_Targets->currentTarget()}, StimulusLogRecord::Target);
    m_State = STATE_TARGET;
    m_StateStart = now();
    m_Flashes.restart();
    const int letters = current.m_CalibButtonsCheck;
    const int left = m_Targets->targets().size();
    if (letters > 0)
        m_View->setProgress((100 / letters) * (letters - left - 1));
    // The rest counter goes down by one per target; with a relax time of 0 it keeps going below
    // zero and no rest ever starts.
    if (--m_TargetsUntilRest <= 0 && current.m_CalibrationRelaxTime != 0) {
        m_TargetsUntilRest = m_RestEvery;
        m_RestSecondsLeft = current.m_CalibrationRelaxTime;
        m_State = STATE_COUNTDOWN;
        m_StateStart = now();
    }
}

void CalibrationForm::onButtonClicked(int id)
{
    switch (id) {
    case ButtonRepeat:
        // Repeat is ignored once the form has left.
        if (m_Left)
            break;
        logInfo("Нажата кнопка повтора калибровки\n");
        RestartCalibration();
        break;
    case ButtonChat:
        // Chat and Back are ignored while a flush is running, so the way out is taken only once.
        if (isDelivering())
            break;
        logInfo("Нажата кнопка запуска чата (из окна калибровки)\n");
        // The console exits for the chat client: what the form queued goes out first.
        leaveThen([this] { m_Host->StartChat(); });
        break;
    case ButtonExit:
        if (isDelivering())
            break;
        logInfo("Нажата кнопка выхода из окна калибровки\n");
        // Queued before the form's own EventWindowClosing, which leaving adds.
        if (!m_Left)
            sendEvent(WebService::EventWindowClosing, {{QStringLiteral("window"), windowParam()}, {QStringLiteral("by_button"), 1}});
        leaveThen([this] { m_Host->ShowScreen(1); });
        break;
    default:
        break;
    }
}

void CalibrationForm::on_pushButtonClose_clicked()
{
    // This has no isDelivering check, but leaveThen itself drops the request while a flush runs.
    leaveThen([this] { m_Host->ShowScreen(1); });
}

void CalibrationForm::RestartCalibration()
{
    m_Impedance.restartTimer();
    m_Impedance.reset();
    m_View->hideDialog();
    // The order mirrors the constructor: state is cleared, and m_ClassifierAnswered is set false
    // before sendReset, so only a new answer, or the emulator, lets flashing go on.
    m_SampleBuffer.clear();
    m_Cl0 = -1;
    m_Cl1 = -1;
    m_Targets->restart();
    m_RestSecondsLeft = 0;
    m_TargetsUntilRest = m_RestEvery;
    m_NewRecording = true;
    deletePendingEpochs();
    m_ErrorLimitReached = false;
    m_ClassifierAnswered = false;
    sendReset();
    sendEvent(WebService::EventCalibrationStarted);
    if (m_Host->GetConfig().m_ClassificationEmulator)
        m_ClassifierAnswered = true;
    m_State = STATE_COUNTDOWN;
    m_DeviceConnected = true;
    m_View->setProgress(0);
    m_StateStart = now();
}

void CalibrationForm::onClassificatorAnswer()
{
    m_ClassifierAnswered = true;
    logInfo("Получен ответ от классификатора на команду сброса калибровки\n");
}

void CalibrationForm::onClassificatorError()
{
    ++m_ClassifierErrors;
    // m_ErrorLimitReached makes the packets-lost event go out once per time the limit is crossed.
    if (m_ClassifierErrors >= m_ClassifierErrorLimit && !m_ErrorLimitReached) {
        logInfo("Лимит ошибок, полученных при работе с классификатором достигнут\n");
        m_ErrorLimitReached = true;
        sendEvent(WebService::EventPacketsLost, {{QStringLiteral("packets_lost"), m_ClassifierErrors}});
    }
}

void CalibrationForm::onClassificatorSuccess()
{
    m_ClassifierErrors = 0;
    if (m_ErrorLimitReached) {
        logInfo("Работа с классификатором восстановлена\n");
        m_ErrorLimitReached = false;
        // Recovery restarts the current target at its display phase, because flashStep had
        // switched to a failure message.
        WebServiceFoundTimer();
    }
}

void CalibrationForm::WebServiceFoundTimer()
{
    m_State = STATE_TARGET;
    m_StateStart = now();
    ShowCalibrationResult();
    if (!m_Targets->targets().isEmpty())
        RegisterStimulus({m_Targets->currentTarget()}, StimulusLogRecord::Target);
}

void CalibrationForm::on_RespNameChanged(QString name)
{
    m_Host->GetConfig().m_RespondentName = name;
}

void CalibrationForm::OnUpdateBatteryState(int charge)
{
    m_BatteryCharge = charge;
}

bool CalibrationForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_QuickWidget && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space shortens a rest longer than 1 second to 1. With 30 s of rest and 12 s elapsed, the
        // next tick finds left = 1-12 < 1 and starts the target.
        if (key->key() == Qt::Key_Space && m_RestSecondsLeft > 1) {
            logInfo("Принудительный сброс таймера отдыха\n");
            m_RestSecondsLeft = 1;
        }
        // Returning true swallows every key press, Space included, so QML never receives keys.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CalibrationForm::ShowCalibrationResult()
{
    m_View->hideDialog();
    // -1 marks a missing figure; the dialog switches to the result only when both figures are
    // known.
    if (m_Cl0 != -1 && m_Cl1 != -1) {
        m_ResultShown = true;
        m_Message = tr("Точность калибровки %1/%2").arg(m_Cl0).arg(m_Cl1);
        m_State = STATE_MESSAGE;
    }
}

void CalibrationForm::onCalibrationEnd(int cl0, int cl1)
{
    if (VexoEegDevice* eeg = m_Host->GetEegDevice())
        eeg->StopRecord();
    m_Cl0 = cl0;
    m_Cl1 = cl1;
    ShowCalibrationResult();
    // The result is logged as one code, cl0*100+cl1: for example 75 and 68 give 7568.
    RegisterStimulus({cl0 * 100 + cl1}, StimulusLogRecord::CalibrationResult);
    // The result record belongs in the copy the server gets: the log is out before the upload.
    m_StimulusLog.flush();
    m_State = STATE_MESSAGE;
    m_ResultShown = true;
    m_View->hideDialog();
    logInfo("Калибровка завершена, точность: %i/%i\n", cl0, cl1);
    if (!webEmulated()) {
        sendEvent(WebService::EventCalibrationResult, {{QStringLiteral("cl0"), cl0}, {QStringLiteral("cl1"), cl1}});
        // The upload is queued only with a recording file and both figures of at least 60.
        // m_UploadQueued then makes reportDelivery and the destructor report its outcome.
        if (!m_RecordingFile.isEmpty() && cl0 >= 60 && cl1 >= 60) {
            CalibrationMetadata meta;
            meta.cl0 = cl0;
            meta.cl1 = cl1;
            meta.rows = m_Targets->rows();
            meta.cols = m_Targets->cols();
            meta.checkerboard = m_Targets->checkerboardGroups();
            CalibrationUploadRequest request;
            request.m_BdfFile = m_RecordingFile;
            request.m_CsvFile = m_StimulusLogFile;
            request.m_Meta = meta.json(m_Host->GetConfig(), scheme());
            m_WebService->QueueCalibrationUpload(request);
            m_UploadQueued = true;
        }
    }
    m_Host->SetCalibrationResult(cl0, cl1);
}

void CalibrationForm::reportDelivery()
{
    if (!m_UploadQueued)
        return;
    // Zero uploads left when the client shut down means the recording was sent; any other count is
    // reported as not sent.
    if (m_WebService->uploadsLeftAtShutdown() == 0) {
        logInfo("Запись калибровки отправлена на сервер\n");
        m_View->showDialog(tr("Запись калибровки отправлена на сервер"));
    } else {
        logWarning("Запись калибровки не отправлена на сервер\n");
        m_View->showDialog(tr("Запись калибровки не отправлена на сервер"));
    }
}
