/*
 * Sets up and runs the chat client's main window. The constructor loads config.cfg, then sets up
 * translation, speech, sounds, the EEG watch, the classifier link, server checks and log-in, QML
 * image providers and screen factories, and finally shows the start, memory or custom screen.
 * After that the window mostly routes calls: QML signals go to the current screen, screens call
 * back to drive the QML, and EEG, classifier and server work goes to EegMonitor, DataNetworkWorker
 * and WebService. The destructor tears these down in a set order, because several of them log
 * through m_Logger or hold references to other members.
 */
#include "client/MainWindow.h"

#include "client/ServerJobs.h"
#include "client/SmileyPictures.h"
#include "client/SpeechQueue.h"
#include "client/states/ClientTimerStates.h"
#include "client/ThreadedSpeechEngine.h"
#include "client/Ui_MainWindow.h"
#include "common/eeg/EpochFilling.h"
#include "common/services/DataNetworkWorker.h"
#include "common/services/ServerRetry.h"
#include "engine/eegwatch/WlanInfoSender.h"
#include "engine/styling/ContactsImageProvider.h"

#include <QApplication>
#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QShowEvent>
#include <QStringListModel>
#include <QTextStream>

// Shared texts, set once the translation is loaded so they come in the configured language.
QString g_EegUnavailableText;
QString g_NoWebServiceText;
QString g_WebServiceRestoredText;
QString g_NotCalibratedText;
// Both custom-screen file names start at CustomScreen.xml; -custom sets the start-up one again
// before the custom screen is shown.
QString g_StartupCustomScreen = QStringLiteral("CustomScreen.xml");
QString g_CurrentCustomScreen = QStringLiteral("CustomScreen.xml");

MainWindow::MainWindow(QWidget* parent)
    : MainWindow(MainWindowSetup{QCoreApplication::arguments(), nullptr}, parent)
{
}

// The order matters. The logger is set on the log and the device before the config is read. The
// config is read before translation and the epoch length. The EEG watch, classifier link and
// server objects all exist before any screen is shown.
MainWindow::MainWindow(const MainWindowSetup& setup, QWidget* parent)
    : QmlScreenWindow(parent)
    , ui(new Ui_MainWindow)
    , m_ClassifierLink(nullptr)
    , m_WebService(QStringLiteral("chat"), &m_Logger)
    , m_Tts(setup.speech ? setup.speech : makeSpeechEngine())
{
    // The window parents the speech engine, whether the setup passed one in or it was made here.
    if (m_Tts)
        m_Tts->setParent(this);
    setUpSoundsAndWlan(setup.muteSounds, setup.wlan);
    addRootSignal(SIGNAL(newsListScrolled(int)), SLOT(onNewsListScrolled(int)));

    ui->setupUi(this);
    setScreenWidgets(ui->quickWidget, ui->openGLWidgetVsync);

    openLog("Инициализация приложения (чат)...\n");
    m_StimulusLog.setLogger(&m_Logger);
    m_Eeg.SetLogger(&m_Logger);

    // A failed load is only logged; start-up goes on with whatever m_Config holds.
    if (!m_Config.Load(QStringLiteral("config.cfg"))) {
        qDebug() << "Ошибка чтения конфига";
        CLogger::Info(&m_Logger, "Ошибка чтения конфига.\n");
    }

    loadTranslation();
    g_EegUnavailableText = tr("ЭЭГ недоступно!");
    g_NoWebServiceText = tr("Отсутствует соединение с веб-сервисом!");
    g_WebServiceRestoredText = tr("<font color=\"green\">Соединение с веб-сервисом восстановлено!</font>");
    g_NotCalibratedText = tr("Не пройдена калибровка!");
    setUpSpeech();

    // Set before the EEG watch takes it; sendResetPacket sends the same value to the classifier.
    m_EpochLength = EpochLengthFor(m_Config.m_EegDeviceType);

    bool custom = false;
    bool debug = false;
    readCommandLine(setup.arguments, &custom, &debug);
    m_CustomStartup = custom;
    CLogger::Info(&m_Logger, "Использование режима отладки: %s\n", debug ? "да" : "нет");
    if (!debug)
        clearDebugFlags();
    CLogger::Info(&m_Logger, "Номер устройства: %i\n", m_Config.m_EegDeviceType);
    CLogger::Info(&m_Logger,
                  "Эмуляции:\n\tЭЭГ: %i\n\tВеб-сервис: %i\n\tКлассификатор: %i, использование HTTP: %i\n"
                  "\tИгнорирование отвала электродов: %i\n",
                  m_Config.m_EegEmulator ? 1 : 0, m_Config.m_WebEmulator ? 1 : 0,
                  m_Config.m_ClassificationEmulator ? 1 : 0, m_Config.m_UseHTTP ? 1 : 0,
                  m_Config.m_IgnoreElectrodeLoss ? 1 : 0);

    m_Sounds->setSoundsOff(m_Config.m_OffSounds != 0);
    m_Speech = new SpeechQueue(m_Tts, this);
    m_Speech->setSoundsOff(m_Config.m_OffSounds != 0);
    // The watch keeps references to the device, config, log and clock, so the destructor deletes
    // it before those members go.
    m_EegMonitor = new EegMonitor(*this, m_Eeg, m_Config, m_StimulusLog, m_EegClock, &m_Logger, this);
    m_EegMonitor->setEpochLength(m_EpochLength);
    m_EegMonitor->loadElectrodeReplaces();
    m_ClassifierLink = new DataNetworkWorker(this);
    m_ClassifierLink->SetLogger(&m_Logger);

    connect(&m_ServerCheckTimer, &QTimer::timeout, this, &MainWindow::onTimerCheckServeirConnections);
    m_ServerCheckTimer.setSingleShot(false);
    m_ServerCheckTimer.start(ServerCheckMs);

    m_ServerJobs = new ServerJobs(this);
    m_ServerLogin = new ServerLogin(m_WebService, &m_Logger, m_ServerJobs->pool(), this);
    // The screen shown when a log-in begins takes its outcome: the start screen, or the screen
    // shown when the server came back.
    connect(m_ServerLogin, &ServerLogin::logInStarted, this, [this] { m_LoginScreen = m_CurrentScreen; });
    connect(m_ServerLogin, &ServerLogin::logInEnded, this, &MainWindow::onLogInEnded);
    // With the server emulated these signals are left unconnected, and fillEmulatedServerData
    // supplies the data further down.
    if (!m_Config.m_WebEmulator) {
        connect(&m_WebService, &WebService::onConnectionStateChanged, this, &MainWindow::onConnectionStateChanged);
        connect(&m_WebService, &WebService::newClassificationData, this, &MainWindow::onNewClassificationData);
        connect(&m_WebService, &WebService::classificatorError, this, &MainWindow::onClassificatorError);
    }

    registerImageProviders();

    // A failed bind is only logged; the window still starts and the link's signal is still
    // connected below.
    if (!m_ClassifierLink->Bind(m_Config.m_ClassificatorIp, m_Config.m_ClassificatorPort, m_Config.m_ChatIp,
                                m_Config.m_ChatPort)) {
        qDebug() << "Ошибка инициализации сетевого подключения";
        CLogger::Warning(&m_Logger, "Ошибка инициализации протокола UDP\n");
    }
    connect(m_ClassifierLink, &DataNetworkWorker::newClassificationData, this, &MainWindow::onNewClassificationData);

    // At least one scheme is kept for code that reads the current scheme, such as the smiley
    // preparation below.
    if (m_Config.m_Schemes.isEmpty())
        m_Config.m_Schemes.append(WorkScheme());

    // Under emulation no device is created and the watch ticks at once. Otherwise the device is
    // created here and the watch starts from its first connection.
    if (m_Config.m_EegEmulator) {
        m_EegCreated = true;
        m_EegMonitor->start();
    } else {
        CLogger::Info(&m_Logger, "Создание ЭЭГ...\n");
        m_EegCreated = CreateProgramEegDevice(m_Eeg, m_Config.m_EegDeviceType);
        if (!m_EegCreated) {
            CLogger::Warning(&m_Logger, "Устройство ЭЭГ не создано!\n");
            qDebug() << "Не могу создать ЭЭГ устройство!";
        }
    }

    if (m_Config.m_WebEmulator)
        fillEmulatedServerData();

    connectServerData();
    prepareSmilePictures();
    registerWindowFactories();
    // Screens from the setup are added after the built-in factories; each create callback is
    // wrapped so that it is given this window.
    for (auto it = setup.screens.cbegin(); it != setup.screens.cend(); ++it) {
        WindowFactory extra;
        extra.qml = it->qml;
        extra.lookupId = it.key();
        const auto create = it->create;
        extra.create = [this, create]() { return create(this); };
        m_Factories.insert(it.key(), extra);
    }

    // -custom opens the custom screen. Otherwise m_CustomStartup is cleared and -memory picks the
    // memory game's start screen over the chat's.
    if (custom) {
        g_StartupCustomScreen = QStringLiteral("CustomScreen.xml");
        showWindow(WINDOW_CUSTOM);
    } else {
        m_CustomStartup = false;
        showWindow(m_MemoryMode ? WINDOW_MEMORY_GAME_START : WINDOW_START);
    }
}

MainWindow::~MainWindow()
{
    // The check timer stops and the log-in screen pointer is cleared before the screens are
    // deleted, so neither a timeout nor a log-in outcome reaches a deleted screen.
    m_ServerCheckTimer.stop();
    m_LoginScreen = nullptr;
    deleteScreens();
    // The EEG watch holds references to the device, the log and the clock, members that go
    // before the Qt children would.
    delete m_EegMonitor;
    m_EegMonitor = nullptr;
    // What the closing queued (event 2) goes out before the handles go; a log-in or a list
    // still waiting for the server ends before them too.
    m_ServerLogin->closeService();
    // The classifier link and the QML engine log through m_Logger: they go now rather than
    // with the Qt children, which the base class deletes after every member, the logger too.
    delete m_ClassifierLink;
    m_ClassifierLink = nullptr;
    // ui is a plain object, deleted by hand after the central widget it built.
    delete ui->centralWidget;
    delete ui;
}

// Memory mode is reset on each call. With fewer than two arguments nothing is read. Otherwise
// every argument, the program name too, is trimmed and lower-cased, so " -Custom" matches, and
// unknown arguments are only logged.
void MainWindow::readCommandLine(const QStringList& arguments, bool* custom, bool* debug)
{
    m_MemoryMode = false;
    if (arguments.size() < 2)
        return;
    CLogger::Info(&m_Logger, "KEYS:\n");
    for (const QString& raw : arguments) {
        const QString arg = raw.trimmed().toLower();
        CLogger::Info(&m_Logger, "%s\n", qUtf8Printable(arg));
        if (arg == QLatin1String("-maximized")) {
            CLogger::Info(&m_Logger, "Версия с флагом -maximized\n");
        } else if (arg == QLatin1String("-custom")) {
            CLogger::Info(&m_Logger, "Версия с флагом -custom\n");
            *custom = true;
        } else if (arg == QLatin1String("-debugtab")) {
            CLogger::Info(&m_Logger, "Версия с флагом -debugtab\n");
            *debug = true;
        } else if (arg == QLatin1String("-memory")) {
            CLogger::Info(&m_Logger, "Версия с флагом -memory\n");
            m_MemoryMode = true;
        }
    }
}

// Language 0 gives a Russian speech locale. Language 4 is logged as German but, like every other
// value, keeps US English. The translation file is installed after the locale is set.
void MainWindow::loadTranslation()
{
    const QString file = translationFile(QStringLiteral("sennovara"), m_Config.m_Language);
    QLocale speechLocale(QLocale::English, QLocale::UnitedStates);
    if (m_Config.m_Language == 0) {
        speechLocale = QLocale(QLocale::Russian, QLocale::Russia);
        CLogger::Info(&m_Logger, "Установка локали для TTS...ru\n");
    } else if (m_Config.m_Language == 4) {
        CLogger::Info(&m_Logger, "Установка локали для TTS...de (en)\n");
    } else {
        CLogger::Info(&m_Logger, "Установка локали для TTS...en\n");
    }
    if (m_Tts)
        m_Tts->setLocale(speechLocale);
    installTranslation(file);
}

// Without an engine nothing is connected, though the speech queue was still made with the null
// engine.
void MainWindow::setUpSpeech()
{
    if (!m_Tts) {
        CLogger::Info(&m_Logger, "Движок TTS: нет\n");
        return;
    }
    m_Tts->setVolume(1.0);
    connect(m_Tts, &SpeechEngine::stateChanged, this, &MainWindow::OnTextToSpeechStateChanged);
    // The speech service may take seconds to come up: the voice is chosen once it has listed them.
    if (m_Tts->isStarted())
        onSpeechStarted();
    else
        connect(m_Tts, &SpeechEngine::started, this, &MainWindow::onSpeechStarted);
}

// The first voice is chosen when any exist. If the engine reports a backend error, queued phrases
// are dropped and their count logged, since they would never be spoken.
void MainWindow::onSpeechStarted()
{
    const QStringList voices = m_Tts->voices();
    CLogger::Info(&m_Logger, "Движок TTS '%s' готов, голосов для языка %s: %i\n", m_Tts->name().toUtf8().constData(),
                  m_Tts->locale().name().toUtf8().constData(), int(voices.size()));
    if (!voices.isEmpty())
        m_Tts->setVoice(0);
    else
        CLogger::Warning(&m_Logger, "Список голосов для TTS пуст!\n");
    if (m_Tts->state() == SpeechEngine::BackendError && m_Speech && m_Speech->pending() > 0)
        CLogger::Warning(&m_Logger, "TTS недоступен, фразы не будут произнесены: %i\n", m_Speech->dropPending());
}

// Three providers are registered under the names the QML asks for. The contacts and news providers
// get a fallback picture at index 0. The memory provider gets short.png from the working folder
// only if that file exists, which hasMemoryShortImage tests through its count.
void MainWindow::registerImageProviders()
{
    QQmlEngine* engine = ui->quickWidget->engine();
    m_ContactsImageProvider = new ContactsImageProvider(QQuickImageProvider::Image);
    m_ContactsImageProvider->append(QImage(QStringLiteral(":/PICTURES/unknown_contact.svg")));

    m_MemoryShortImageProvider = new ContactsImageProvider(QQuickImageProvider::Image);
    engine->addImageProvider(QStringLiteral("memoryshortimageprovider"), m_MemoryShortImageProvider);
    const QString shortPath = QDir::currentPath() + QStringLiteral("/short.png");
    if (QFileInfo::exists(shortPath))
        m_MemoryShortImageProvider->append(QImage(shortPath));

    engine->addImageProvider(QStringLiteral("contactsimageprovider"), m_ContactsImageProvider);

    m_NewsFeedImageProvider = new ContactsImageProvider(QQuickImageProvider::Image);
    m_NewsFeedImageProvider->append(QImage(QStringLiteral(":/PICTURES/news.svg")));
    engine->addImageProvider(QStringLiteral("newsfeedimageprovider"), m_NewsFeedImageProvider);
}

// ---- Timers ----

void MainWindow::onTimerCheckServeirConnections()
{
    if (!m_Config.m_WebEmulator)
        m_WebService.RequestConnectionCheck();
}

void MainWindow::onTimerEeg()
{
    m_EegMonitor->onTimerEeg();
}

void MainWindow::onClassificatorError()
{
}

void MainWindow::OnTextToSpeechStateChanged(SpeechEngine::State state)
{
    CLogger::Info(&m_Logger, "Состояние TTS: %s\n", QMetaEnum::fromType<SpeechEngine::State>().valueToKey(state));
}

// ---- QML of the current screen ----

void MainWindow::showDialog(const QString& text)
{
    if (!rootObject())
        return;
    // Only a changed text, or any text after a hide, is logged, so a state that shows the same
    // dialog every tick does not flood the log. The dialog itself is still forwarded each time.
    if (m_DialogHidden || text != m_LastDialogText) {
        m_DialogHidden = false;
        m_LastDialogText = text;
        CLogger::Info(&m_Logger, "Отображение диалога с текстом: '%s'\n", qUtf8Printable(text));
    }
    QmlScreenWindow::showDialog(text);
}

void MainWindow::hideDialog()
{
    if (!rootObject())
        return;
    // Clearing the last text makes the next show log even if its text is the same.
    m_DialogHidden = true;
    m_LastDialogText.clear();
    CLogger::Info(&m_Logger, "Скрытие диалога\n");
    QmlScreenWindow::hideDialog();
}

MainTimerStateBase* MainWindow::createProgramState(MainWindowProceedAbstract* screen, int state)
{
    return CreateClientTimerState(screen, state);
}

void MainWindow::setButtonVisible(int id, bool visible)
{
    callQml("setButtonVisible", {id, visible});
}

void MainWindow::setWriteButtonEnabled(bool on)
{
    callQml(on ? "setWriteButtonEnabled" : "setWriteButtonDisabled");
}

void MainWindow::scrollingList(bool up)
{
    callQml("scrollingList", {up});
}

void MainWindow::scrollingListByItem(bool up)
{
    callQml("scrollingListByItem", {up});
}

void MainWindow::scrollingListToItem(int index, int callEvent)
{
    callQml("scrollingListToItem", {index, callEvent});
}

void MainWindow::showUnreadnotification(const QString& text)
{
    callQml("showUnreadnotification", {text});
}

void MainWindow::hideUnreadnotification()
{
    callQml("hideUnreadnotification");
}

void MainWindow::onConnectionStateChanged(int state)
{
    // Connection state 2 while the window waits for the server starts a log-in attempt at once and
    // is reported to QML as 1, since the client counts as connected only after logging in.
    if (state == 2 && waitsForServer()) {
        // The server takes connections again; the client is connected once it has logged in.
        m_ServerLogin->retry().tryNow();
        state = 1;
    }
    m_ConnectionState = state;
    callQml("changeConnectionState", {state});
}

void MainWindow::setHistoryModel(QStringListModel* model, bool scrollUp)
{
    if (!model)
        return;
    ui->quickWidget->rootContext()->setContextProperty(QStringLiteral("messagesHist"), model);
    callQml("scrollList", {scrollUp});
}

void MainWindow::setMessagesModel(QStringListModel* model)
{
    // A null model, or the one already bound, is ignored; the window takes ownership of a new one.
    if (!model || model == m_MessagesModel)
        return;
    model->setParent(this);
    ui->quickWidget->rootContext()->setContextProperty(QStringLiteral("messages"), model);
    // Every history answer brings a new model; the one no longer bound goes, so that long
    // polling does not pile them up. Later, since the view may still be reading it.
    if (m_MessagesModel)
        m_MessagesModel->deleteLater();
    m_MessagesModel = model;
    callQml("scrollList");
}

void MainWindow::setMemoryResultTables(QObject* attemptsModel, QObject* timesModel, const QString& resultText)
{
    // The window keeps the tables of the records screen shown last.
    for (QObject* model : {attemptsModel, timesModel}) {
        // Only models without a parent are adopted; ones owned elsewhere keep their owner.
        if (model && !model->parent())
            model->setParent(this);
    }
    if (attemptsModel)
        ui->quickWidget->rootContext()->setContextProperty(QStringLiteral("attemps"), attemptsModel);
    if (timesModel)
        ui->quickWidget->rootContext()->setContextProperty(QStringLiteral("times"), timesModel);
    callQml("setResultText", {resultText});
    callQml("setTableNames", {tr("РЕКОРДЫ ПО ХОДАМ"), tr("РЕКОРДЫ ПО ВРЕМЕНИ")});
}

void MainWindow::showEvent(QShowEvent* event)
{
    event->accept();
    // A C++ slot of the root item, not a QML function: it returns nothing to take.
    if (QObject* root = rootObject())
        QMetaObject::invokeMethod(root, "update");
}

// ---- Slots of the QML signals ----

void MainWindow::onButtonClicked(int id)
{
    // The dialog closes only when clickCell accepts the click.
    if (clickCell(id))
        hideDialog();
}

void MainWindow::onKeyClicked(int id)
{
    if (!m_CurrentScreen)
        return;
    // Any key counts as manual input on the current screen; Pause also opens the blocked screen
    // unless it is already shown.
    m_CurrentScreen->onManualInput();
    if (id == Qt::Key_Pause) {
        CLogger::Info(&m_Logger, "Ручное нажатие паузы в окне #%i\n", m_CurrentScreen->windowId);
        if (m_CurrentScreen->windowId != WINDOW_BLOCKED)
            showWindow(WINDOW_BLOCKED);
    }
}

void MainWindow::onNewsListScrolled(int index)
{
    if (ClientScreenProceed* screen = currentScreen())
        screen->onListScrolled(index);
}

// ---- Accessors ----

QString MainWindow::chatInputText(int chatId)
{
    return m_ChatInputTexts.value(chatId);
}

void MainWindow::setChatInputText(int chatId, const QString& text)
{
    m_ChatInputTexts.insert(chatId, text);
}

QString MainWindow::editedNote(int chatId)
{
    return m_EditedNotes.value(chatId);
}

void MainWindow::setEditedNote(int chatId, const QString& text)
{
    m_EditedNotes.insert(chatId, text);
}

void MainWindow::setChatReadMark(qint64 chatId, qint64 mark)
{
    // Only a chat entry with that id is updated, the first one found; an unknown id changes
    // nothing.
    for (ContactInfo& c : m_Contacts) {
        if (c.m_Id == chatId && c.m_Kind == WebService::KindChat) {
            c.m_OwnReadMark = mark;
            return;
        }
    }
}

void MainWindow::saveNotes()
{
    m_Notes.save();
}

bool MainWindow::hasMemoryShortImage() const
{
    return m_MemoryShortImageProvider && m_MemoryShortImageProvider->count() > 0;
}

void MainWindow::setBrowserUrl(const QString& url, int seconds)
{
    m_BrowserUrl = url;
    m_BrowserShowTime = seconds;
}

// ---- EEG and classifier ----

void MainWindow::sendEegBlock(StimulusEpoch* epoch)
{
    // The web service is passed only when the config sends the classifier over HTTP; a null one
    // keeps the block on the datagram link.
    m_ClassifierLink->SendEegBlock(m_Config.ClassifierOverHttp() ? &m_WebService : nullptr, epoch);
}

void MainWindow::sendResetPacket()
{
    // The reset carries the epoch length chosen for this device type.
    m_ClassifierLink->SendControlPacket(m_Config.ClassifierOverHttp() ? &m_WebService : nullptr, m_EpochLength);
}

bool MainWindow::checkReadyToFlash()
{
    // Without a current screen flashing is never ready, whatever the EEG watch would say.
    if (!m_CurrentScreen)
        return false;
    return m_EegMonitor->checkReadyToFlash();
}

void MainWindow::connectEegDevice()
{
    m_EegMonitor->connectEegDevice();
}

ScreenHost::EegConnection MainWindow::eegConnection()
{
    return m_EegMonitor->connection();
}

void MainWindow::sendEvent(int code, const QList<QPair<QString, QVariant>>& params)
{
    // With the server emulated there is no event log to write to.
    if (m_Config.m_WebEmulator)
        return;
    m_WebService.SendEvent(code, WebServiceEventParam::fromVariants(params));
}

void MainWindow::requestQuickAction(int action)
{
    if (!m_Config.m_WebEmulator)
        m_WebService.RequestQuickAction(action);
}

// ---- Closing ----

void MainWindow::closeProgram()
{
    CLogger::Info(&m_Logger, "Закрытие формы чата\n");
    CLogger::Info(&m_Logger, "Сохранение заметок...\n");
    // Notes are saved before the EEG watch is told the program is closing.
    m_Notes.save();
    m_EegMonitor->closing();
}

// ---- Speech, sounds, smileys, the wireless report ----

void MainWindow::say(const SpeechData& item)
{
    m_Speech->say(item);
}

void MainWindow::prepareSmilePictures()
{
    // Smileys are drawn in the current scheme's chat text colour, which is one reason the scheme
    // list must not be empty by then.
    SmileyPictures::prepare(QDir::currentPath(), QColor::fromRgba(currentScheme().m_TextColorInChatWindow), &m_Logger);
}

void MainWindow::sendWlanInfo()
{
    // The report runs in the background and sends its events through sendEvent, so with the server
    // emulated they are dropped.
    WlanInfoSender::sendInBackground(
        QStringLiteral("sennovara"), m_Config.m_EegDeviceType, m_Config.m_WebEmulator != 0, m_WlanReport, m_WlanReads,
        &m_Logger, this, [this](int code, const QList<QPair<QString, QVariant>>& params) { sendEvent(code, params); });
}

