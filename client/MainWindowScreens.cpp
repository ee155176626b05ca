// The chat client's main window: changing screens, and the log-in that the start screen runs.
#include "client/MainWindow.h"

#include "client/screens/BlockedWindowProceed.h"
#include "client/screens/BodySchemePartedProceed.h"
#include "client/screens/BodySchemeProceed.h"
#include "client/screens/ChatNotesWindowProceed.h"
#include "client/screens/ChatPieWindowProceed.h"
#include "client/screens/ChatWindowProceed.h"
#include "client/screens/CustomWindowProceed.h"
#include "client/screens/MainWindowProceed.h"
#include "client/screens/MemoryGameResultWindowProceed.h"
#include "client/screens/MemoryGameStartWindowProceed.h"
#include "client/screens/MemoryGameWindowProceed.h"
#include "client/screens/StartWindowProceed.h"
#include "client/screens/ThreeKeyboardChatWindowProceed.h"
#include "client/Ui_MainWindow.h"
#include "common/services/ServerRetry.h"
#include "engine/eegwatch/ElectrodeWatch.h"

#include "common/config/UsedClassifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlError>
#include <QQuickWidget>

namespace {

const char* const QmlSignals[] = {
    SIGNAL(buttonClicked(int)),      SIGNAL(keyClicked(int)),    SIGNAL(keyReleaseClicked(int)),
    SIGNAL(newsListScrolled(int)),   SIGNAL(exitApplication()),
};
const char* const WindowSlots[] = {
    SLOT(onButtonClicked(int)),      SLOT(onKeyClicked(int)),    SLOT(onKeyReleased(int)),
    SLOT(onNewsListScrolled(int)),   SLOT(exitApplication()),
};

QUrl qmlUrl(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/QML/") + name + QStringLiteral(".qml"));
}

} // namespace

void MainWindow::registerWindowFactories()
{
    // Screens whose controllers this build has. A window id without an entry changes nothing.
    WindowFactory start;
    start.qml = QStringLiteral("startwindow");
    start.lookupId = WINDOW_START;
    start.create = [this]() -> MainWindowProceedAbstract* { return new StartWindowProceed(this, this); };
    start.startScreen = true;
    m_Factories.insert(WINDOW_START, start);

    WindowFactory menu;
    menu.qml = QStringLiteral("mainwindow");
    menu.lookupId = WINDOW_MAIN;
    menu.create = [this]() -> MainWindowProceedAbstract* { return new MainWindowProceed(this, this); };
    menu.beforeInit = [this](MainWindowProceedAbstract* screen, int) {
        g_CurrentCustomScreen = g_StartupCustomScreen;
        const QString path = QDir::currentPath() + QDir::separator() + QStringLiteral("CustomScreens")
                             + QDir::separator() + g_CurrentCustomScreen;
        const bool custom = QFileInfo::exists(path);
        setButtonVisible(7, custom);
        screen->buttonCount = custom ? 8 : 7;
    };
    m_Factories.insert(WINDOW_MAIN, menu);

    WindowFactory pause;
    pause.qml = QStringLiteral("blockedwindow");
    pause.lookupId = WINDOW_BLOCKED;
    pause.create = [this]() -> MainWindowProceedAbstract* { return new BlockedWindowProceed(this, this); };
    pause.beforeInit = [](MainWindowProceedAbstract* screen, int previous) {
        // The browser's page is gone after a pause, so the patient comes back to its feed.
        // A pause shown again over itself keeps where it came from.
        if (previous != WINDOW_BLOCKED)
            static_cast<BlockedWindowProceed*>(screen)->returnWindow =
                previous == WINDOW_BROWSER ? int(WINDOW_NEWS_FEED) : previous;
    };
    m_Factories.insert(WINDOW_BLOCKED, pause);

    WindowFactory body;
    body.qml = QStringLiteral("bodyschemewindow");
    body.lookupId = WINDOW_BODY_SCHEME;
    body.create = [this]() -> MainWindowProceedAbstract* { return new BodySchemeProceed(this, this); };
    m_Factories.insert(WINDOW_BODY_SCHEME, body);

    WindowFactory parted;
    parted.qml = QStringLiteral("bodyschemepartedwindow");
    parted.lookupId = WINDOW_BODY_SCHEME_PARTED;
    parted.create = [this]() -> MainWindowProceedAbstract* { return new BodySchemePartedProceed(this, this); };
    m_Factories.insert(WINDOW_BODY_SCHEME_PARTED, parted);

    WindowFactory chat;
    chat.qml = QStringLiteral("chatwindow");
    chat.lookupId = WINDOW_CHAT;
    chat.create = [this]() -> MainWindowProceedAbstract* { return new ChatWindowProceed(this, this); };
    m_Factories.insert(WINDOW_CHAT, chat);

    WindowFactory chatNotes;
    chatNotes.qml = QStringLiteral("chatwindow");
    chatNotes.lookupId = WINDOW_CHAT_NOTES;
    chatNotes.create = [this]() -> MainWindowProceedAbstract* { return new ChatNotesWindowProceed(this, this); };
    m_Factories.insert(WINDOW_CHAT_NOTES, chatNotes);

    WindowFactory threeKeyboards;
    threeKeyboards.qml = QStringLiteral("threekeybchatwindow");
    threeKeyboards.lookupId = WINDOW_THREE_KEYBOARD_CHAT;
    threeKeyboards.create = [this]() -> MainWindowProceedAbstract* {
        return new ThreeKeyboardChatWindowProceed(this, this);
    };
    m_Factories.insert(WINDOW_THREE_KEYBOARD_CHAT, threeKeyboards);

    // Window 7 only loads the view and creates the screen (onTimerShowNewWindow); window 9
    // shows it and initialises it.
    WindowFactory pieShow;
    pieShow.qml = QStringLiteral("chatpiewindow");
    pieShow.lookupId = WINDOW_CHAT_PIE;
    pieShow.create = [this]() -> MainWindowProceedAbstract* { return new ChatPieWindowProceed(this, this); };
    m_Factories.insert(WINDOW_CHAT_PIE_SHOW, pieShow);

    WindowFactory custom;
    custom.qml = QStringLiteral("customscreendesigner");
    custom.lookupId = WINDOW_CUSTOM;
    custom.create = [this]() -> MainWindowProceedAbstract* { return new CustomWindowProceed(this, this); };
    custom.startScreen = true;
    m_Factories.insert(WINDOW_CUSTOM, custom);

    WindowFactory memoryStart;
    memoryStart.qml = QStringLiteral("memorygamestartwindow");
    memoryStart.lookupId = WINDOW_MEMORY_GAME_START;
    memoryStart.create = [this]() -> MainWindowProceedAbstract* { return new MemoryGameStartWindowProceed(this, this); };
    memoryStart.startScreen = true;
    m_Factories.insert(WINDOW_MEMORY_GAME_START, memoryStart);

    WindowFactory memoryBoard;
    memoryBoard.qml = QStringLiteral("memorygamewindow");
    memoryBoard.lookupId = WINDOW_MEMORY_GAME;
    memoryBoard.create = [this]() -> MainWindowProceedAbstract* { return new MemoryGameWindowProceed(this, this); };
    m_Factories.insert(WINDOW_MEMORY_GAME, memoryBoard);

    WindowFactory memoryRecords;
    memoryRecords.qml = QStringLiteral("memoryresultwindow");
    memoryRecords.lookupId = WINDOW_MEMORY_GAME_RESULT;
    memoryRecords.create = [this]() -> MainWindowProceedAbstract* { return new MemoryGameResultWindowProceed(this, this); };
    m_Factories.insert(WINDOW_MEMORY_GAME_RESULT, memoryRecords);
    registerListScreenFactories();
    registerNewsScreenFactories();
}

void MainWindow::showWindow(int id)
{
    if (!m_Config.m_WebEmulator && m_WebService.m_Initialized) {
        QList<QPair<QString, QVariant>> params;
        if (m_CurrentScreen)
            params.append({QStringLiteral("window"), m_CurrentScreen->windowId});
        params.append({QStringLiteral("to_window"), id});
        sendEvent(3002, params);
    }
    m_RequestedWindow = id;
    m_ShowWindowTimer.start();
}

MainWindowProceedAbstract* MainWindow::findWindow(int id) const
{
    for (int i = m_Screens.size() - 1; i >= 0; --i) {
        if (m_Screens.at(i)->windowId == id)
            return m_Screens.at(i);
    }
    return nullptr;
}

void MainWindow::connectRoot(QObject* root)
{
    for (int i = 0; i < 5; ++i)
        connect(root, QmlSignals[i], this, WindowSlots[i]);
}

void MainWindow::disconnectRoot(QObject* root)
{
    for (int i = 0; i < 5; ++i)
        disconnect(root, QmlSignals[i], this, WindowSlots[i]);
}

MainWindowProceedAbstract* MainWindow::loadQml(const QUrl& url, int id)
{
    if (QObject* old = rootObject()) {
        disconnectRoot(old);
        callQml("destroyDialog");
        callQml("destroyUnreadnotification");
    }
    ui->quickWidget->setSource(url);
    if (QObject* root = rootObject()) {
        connectRoot(root);
        callQml("init");
    } else {
        const QList<QQmlError> errors = ui->quickWidget->errors();
        for (const QQmlError& error : errors)
            CLogger::Error(&m_Logger, "%s\n", error.toString().toUtf8().constData());
    }
    return findWindow(id);
}

void MainWindow::onTimerShowNewWindow()
{
    m_MainTimer.stop();
    m_WindowMutex.lock();
    const int shownId = m_RequestedWindow;
    CLogger::Info(&m_Logger, "Отображение нового окна #%i\n", shownId);
    const int previousWindow = m_CurrentScreen ? m_CurrentScreen->windowId : -1;

    if (shownId == WINDOW_CHAT_PIE) {
        // The sector keyboard takes two changes: this one loads its view and creates its
        // screen, window 9 200 ms later loads the view again and initialises the screen.
        m_CurrentScreen = loadQml(qmlUrl(QStringLiteral("chatpiewindow")), WINDOW_CHAT_PIE);
        if (!m_CurrentScreen) {
            m_CurrentScreen = new ChatPieWindowProceed(this, this);
            m_Screens.append(m_CurrentScreen);
        }
        m_RequestedWindow = WINDOW_CHAT_PIE_SHOW;
        m_WindowMutex.unlock();
        m_MainTimer.start();
        m_ShowWindowTimer.start();
        return;
    }

    const auto factory = m_Factories.constFind(shownId);
    if (factory == m_Factories.constEnd()) {
        CLogger::Warning(&m_Logger, "Окно #%i в этой сборке отсутствует\n", shownId);
    } else if (factory->startScreen) {
        runStartScreen(shownId, *factory);
    } else {
        runFactory(*factory, previousWindow);
    }
    m_RequestedWindow = -1;
    m_WindowMutex.unlock();
    m_MainTimer.start();
    checkNewScreen(shownId);
}

void MainWindow::runFactory(const WindowFactory& factory, int previousWindow)
{
    m_CurrentScreen = loadQml(qmlUrl(factory.qml), factory.lookupId);
    if (!m_CurrentScreen) {
        m_CurrentScreen = factory.create();
        m_Screens.append(m_CurrentScreen);
        onConnectionStateChanged(m_ConnectionState);
    }
    if (factory.beforeInit)
        factory.beforeInit(m_CurrentScreen, previousWindow);
    m_CurrentScreen->init();
    m_CurrentScreen->requestedState = factory.state;
}

void MainWindow::runStartScreen(int id, const WindowFactory& factory)
{
    MainWindowProceedAbstract* cached = loadQml(qmlUrl(factory.qml), factory.lookupId);
    if (cached) {
        m_CurrentScreen = cached;
        if (id != WINDOW_CUSTOM)
            callQml("setStartButtonText", tr("СТАРТ"));
        onConnectionStateChanged(2);
        m_CurrentScreen->init();
        m_CurrentScreen->requestedState = STATE_WAIT_DIALOG;
        return;
    }
    m_CurrentScreen = factory.create();
    if (id == WINDOW_CUSTOM) {
        m_Screens.append(m_CurrentScreen);
        if (m_CustomStartup) {
            m_CustomStartup = false;
            m_CurrentScreen->init();
            runLogin(m_CurrentScreen);
        } else {
            m_CurrentScreen->init();
            m_CurrentScreen->requestedState = STATE_WAIT_DIALOG;
        }
        return;
    }
    m_CurrentScreen->init();
    m_Screens.append(m_CurrentScreen);
    callQml("setStartButtonText", tr("СТАРТ"));
    runLogin(m_CurrentScreen);
}

void MainWindow::runLogin(MainWindowProceedAbstract* screen)
{
    if (m_Config.m_WebEmulator) {
        m_Online = true;
        onConnectionStateChanged(2);
        showDialog(tr("Идет подключение к ЭЭГ"));
        screen->requestedState = STATE_CONNECT_EEG;
        return;
    }
    // A start screen created after the start-up screen has logged in would otherwise ask the
    // server client for a second initialisation, which it refuses, and show a false
    // "no connection" error while the client is online.
    if (m_LoggedIn) {
        onConnectionStateChanged(2);
        screen->requestedState = STATE_WAIT_DIALOG;
        return;
    }
    // Nor while the first one waits for the server: its tries log in when it is back.
    if (waitsForServer()) {
        waitForServer(screen);
        return;
    }
    onConnectionStateChanged(1);

    const QString classifierUrl = UsedClassifier::read(QDir::currentPath(), &m_Logger);

    if (!m_WebService.Init(m_Config.m_WebServerAddress, true, classifierUrl, m_Config.m_ClassificatorParams,
                           m_Config.m_EegDeviceType, true)) {
        // Init's online check reached no server: the tries go on in the background.
        if (m_WebService.m_Initialized && WebService::LastRequestFoundNoServer()) {
            waitForServer(screen);
            return;
        }
        screen->setErrorText(tr("Отсутствует связь с сервером"));
        screen->requestedState = STATE_SHOW_ERROR;
        onConnectionStateChanged(m_WebService.m_Initialized ? 2 : 0);
        return;
    }
    logIn(screen);
}

void MainWindow::logIn(MainWindowProceedAbstract* screen)
{
    if (m_WebService.Login(m_Config.m_Login, m_Config.m_Password)) {
        m_ServerRetry->stop();
        m_LoggedIn = true;
        sendEvent(1, {});
        onConnectionStateChanged(2);
        screen->requestedState = STATE_CONTACTS_READ;
        return;
    }
    // The server went away between its online check and the log-in: not a refusal.
    if (WebService::LastRequestFoundNoServer()) {
        waitForServer(screen);
        return;
    }
    m_ServerRetry->stop();
    screen->setErrorText(tr("Неверный логин/пароль для связи с сервером"));
    screen->requestedState = STATE_SHOW_ERROR;
    // The failed attempt names the login only: a password, even a mistyped one, is not
    // written to the server's event log.
    sendEvent(10001, {{QStringLiteral("login"), QString::fromLatin1(m_Config.m_Login.toUtf8().toBase64())}});
    onConnectionStateChanged(m_LoggedIn ? 2 : 0);
}

bool MainWindow::waitsForServer() const
{
    return m_ServerRetry && m_ServerRetry->isActive();
}

void MainWindow::waitForServer(MainWindowProceedAbstract* screen)
{
    screen->setErrorText(tr("Отсутствует связь с сервером"));
    screen->requestedState = STATE_SHOW_ERROR;
    m_ServerRetry->start();
    // Not connected: the error says so, and the indicator with it.
    onConnectionStateChanged(0);
}

void MainWindow::onServerOnline()
{
    // The screen shown now takes the rest of the start-up: the log-in, then the server data,
    // which make the start screen accept selections.
    MainWindowProceedAbstract* screen = m_CurrentScreen;
    if (!screen || m_LoggedIn)
        return;
    screen->setErrorText(QString());
    logIn(screen);
}

void MainWindow::checkNewScreen(int shownId)
{
    if (!m_CurrentScreen)
        return;
    if (!m_EegCreated) {
        CLogger::Warning(&m_Logger, "При отображении нового окна #%i замечен отвал гарнитуры!\n", shownId);
        m_CurrentScreen->setErrorText(g_EegUnavailableText);
        showDialog(g_EegUnavailableText);
        m_CurrentScreen->requestedState = STATE_SHOW_ERROR;
        return;
    }
    const QList<int>& detached = m_EegMonitor->detachedElectrodes();
    if (!detached.isEmpty() && !m_Config.m_IgnoreElectrodeLoss) {
        const QString text = ElectrodeWatch::offListText(tr("Следующие контакты отошли: "), detached);
        CLogger::Warning(&m_Logger, "При отображении нового окна #%i замечен отвал электродов:\n%s", shownId,
                         text.toUtf8().constData());
        m_CurrentScreen->setErrorText(text);
        m_CurrentScreen->requestedState = STATE_SHOW_ERROR;
        return;
    }
    updateUnreadNotification();
    onConnectionStateChanged(m_ConnectionState);
}
