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
#include "common/config/ServerLoginSettings.h"
#include "common/config/UsedClassifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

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
    start.create = [this]() -> ClientScreenProceed* { return new StartWindowProceed(this, this); };
    start.startScreen = true;
    m_Factories.insert(WINDOW_START, start);

    WindowFactory menu;
    menu.qml = QStringLiteral("mainwindow");
    menu.lookupId = WINDOW_MAIN;
    menu.create = [this]() -> ClientScreenProceed* { return new MainWindowProceed(this, this); };
    menu.beforeInit = [this](ClientScreenProceed* screen, int) {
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
    pause.create = [this]() -> ClientScreenProceed* { return new BlockedWindowProceed(this, this); };
    pause.beforeInit = [](ClientScreenProceed* screen, int previous) {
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
    body.create = [this]() -> ClientScreenProceed* { return new BodySchemeProceed(this, this); };
    m_Factories.insert(WINDOW_BODY_SCHEME, body);

    WindowFactory parted;
    parted.qml = QStringLiteral("bodyschemepartedwindow");
    parted.lookupId = WINDOW_BODY_SCHEME_PARTED;
    parted.create = [this]() -> ClientScreenProceed* { return new BodySchemePartedProceed(this, this); };
    m_Factories.insert(WINDOW_BODY_SCHEME_PARTED, parted);

    WindowFactory chat;
    chat.qml = QStringLiteral("chatwindow");
    chat.lookupId = WINDOW_CHAT;
    chat.create = [this]() -> ClientScreenProceed* { return new ChatWindowProceed(this, this); };
    m_Factories.insert(WINDOW_CHAT, chat);

    WindowFactory chatNotes;
    chatNotes.qml = QStringLiteral("chatwindow");
    chatNotes.lookupId = WINDOW_CHAT_NOTES;
    chatNotes.create = [this]() -> ClientScreenProceed* { return new ChatNotesWindowProceed(this, this); };
    m_Factories.insert(WINDOW_CHAT_NOTES, chatNotes);

    WindowFactory threeKeyboards;
    threeKeyboards.qml = QStringLiteral("threekeybchatwindow");
    threeKeyboards.lookupId = WINDOW_THREE_KEYBOARD_CHAT;
    threeKeyboards.create = [this]() -> ClientScreenProceed* {
        return new ThreeKeyboardChatWindowProceed(this, this);
    };
    m_Factories.insert(WINDOW_THREE_KEYBOARD_CHAT, threeKeyboards);

    // Window 7 only loads the view and creates the screen (onTimerShowNewWindow); window 9
    // shows it and initialises it.
    WindowFactory pieShow;
    pieShow.qml = QStringLiteral("chatpiewindow");
    pieShow.lookupId = WINDOW_CHAT_PIE;
    pieShow.create = [this]() -> ClientScreenProceed* { return new ChatPieWindowProceed(this, this); };
    m_Factories.insert(WINDOW_CHAT_PIE_SHOW, pieShow);

    WindowFactory custom;
    custom.qml = QStringLiteral("customscreendesigner");
    custom.lookupId = WINDOW_CUSTOM;
    custom.create = [this]() -> ClientScreenProceed* { return new CustomWindowProceed(this, this); };
    custom.startScreen = true;
    m_Factories.insert(WINDOW_CUSTOM, custom);

    WindowFactory memoryStart;
    memoryStart.qml = QStringLiteral("memorygamestartwindow");
    memoryStart.lookupId = WINDOW_MEMORY_GAME_START;
    memoryStart.create = [this]() -> ClientScreenProceed* { return new MemoryGameStartWindowProceed(this, this); };
    memoryStart.startScreen = true;
    m_Factories.insert(WINDOW_MEMORY_GAME_START, memoryStart);

    WindowFactory memoryBoard;
    memoryBoard.qml = QStringLiteral("memorygamewindow");
    memoryBoard.lookupId = WINDOW_MEMORY_GAME;
    memoryBoard.create = [this]() -> ClientScreenProceed* { return new MemoryGameWindowProceed(this, this); };
    m_Factories.insert(WINDOW_MEMORY_GAME, memoryBoard);

    WindowFactory memoryRecords;
    memoryRecords.qml = QStringLiteral("memoryresultwindow");
    memoryRecords.lookupId = WINDOW_MEMORY_GAME_RESULT;
    memoryRecords.create = [this]() -> ClientScreenProceed* { return new MemoryGameResultWindowProceed(this, this); };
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
        sendEvent(WebService::EventScreenChange, params);
    }
    QmlScreenWindow::showWindow(id);
}

bool MainWindow::switchScreen(int shownId)
{
    const int previousWindow = m_CurrentScreen ? m_CurrentScreen->windowId : -1;

    if (shownId == WINDOW_CHAT_PIE) {
        // The sector keyboard takes two changes: this one loads its view and creates its
        // screen, window 9 200 ms later loads the view again and initialises the screen.
        m_CurrentScreen = loadQml(qmlUrl(QStringLiteral("chatpiewindow")), WINDOW_CHAT_PIE);
        if (!m_CurrentScreen) {
            m_CurrentScreen = new ChatPieWindowProceed(this, this);
            keepScreen(m_CurrentScreen);
        }
        m_RequestedWindow = WINDOW_CHAT_PIE_SHOW;
        return false;
    }

    const auto factory = m_Factories.constFind(shownId);
    if (factory == m_Factories.constEnd()) {
        CLogger::Warning(&m_Logger, "Окно #%i в этой сборке отсутствует\n", shownId);
    } else if (factory->startScreen) {
        runStartScreen(shownId, *factory);
    } else {
        runFactory(*factory, previousWindow);
    }
    return true;
}

void MainWindow::runFactory(const WindowFactory& factory, int previousWindow)
{
    m_CurrentScreen = loadQml(qmlUrl(factory.qml), factory.lookupId);
    if (!m_CurrentScreen) {
        m_CurrentScreen = factory.create();
        keepScreen(m_CurrentScreen);
        onConnectionStateChanged(m_ConnectionState);
    }
    if (factory.beforeInit)
        factory.beforeInit(currentScreen(), previousWindow);
    m_CurrentScreen->init();
    m_CurrentScreen->requestedState = factory.state;
}

void MainWindow::runStartScreen(int id, const WindowFactory& factory)
{
    MainWindowProceedAbstract* cached = loadQml(qmlUrl(factory.qml), factory.lookupId);
    if (cached) {
        m_CurrentScreen = cached;
        if (id != WINDOW_CUSTOM)
            callQml("setStartButtonText", {tr("СТАРТ")});
        onConnectionStateChanged(2);
        m_CurrentScreen->init();
        m_CurrentScreen->requestedState = STATE_WAIT_DIALOG;
        return;
    }
    m_CurrentScreen = factory.create();
    if (id == WINDOW_CUSTOM) {
        keepScreen(m_CurrentScreen);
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
    keepScreen(m_CurrentScreen);
    callQml("setStartButtonText", {tr("СТАРТ")});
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
    if (m_ServerLogin->isLoggedIn()) {
        onConnectionStateChanged(2);
        screen->requestedState = STATE_WAIT_DIALOG;
        return;
    }
    // Nor while the first one waits for the server: its tries log in when it is back.
    if (waitsForServer()) {
        waitForServer(screen);
        return;
    }
    // Its requests are under way for a screen shown before: their outcome goes to that screen.
    if (logsIn()) {
        onConnectionStateChanged(1);
        return;
    }
    onConnectionStateChanged(1);

    ServerLogin::Settings settings =
        ServerLoginSettings(m_Config, UsedClassifier::read(QDir::currentPath(), &m_Logger));
    settings.longPolling = true;
    settings.waitForServer = true;

    // Only the handles here; the online check waits for the server, so it is one of the
    // log-in's requests.
    if (!m_WebService.Init(settings.host, settings.longPolling, settings.classifierUrl, settings.classifierParams,
                           settings.eegType, false)) {
        screen->setErrorText(tr("Отсутствует связь с сервером"));
        screen->requestedState = STATE_SHOW_ERROR;
        onConnectionStateChanged(m_WebService.m_Initialized ? 2 : 0);
        return;
    }
    m_ServerLogin->start(settings);
}

void MainWindow::onLogInEnded(ServerLogin::Result result, bool waitsForServer)
{
    MainWindowProceedAbstract* screen = m_LoginScreen;
    const bool keepScreen = m_LoginScreenTrouble;
    m_LoginScreen = nullptr;
    m_LoginScreenTrouble = false;
    if (!screen)
        return;
    // The online check or the log-in reached no server: the tries go on in the background.
    if (waitsForServer) {
        waitForServer(screen, keepScreen);
        return;
    }
    if (result == ServerLogin::LoggedIn) {
        onConnectionStateChanged(2);
        if (!keepScreen) {
            // The error of the tries before is over.
            screen->setErrorText(QString());
            screen->requestedState = STATE_CONTACTS_READ;
        }
        return;
    }
    // What the log-in shows on its screen, unless the screen's own check (no EEG, detached
    // electrodes) has shown its error meanwhile: that one was shown last when the log-in
    // blocked the window, and it stays.
    if (!keepScreen) {
        screen->setErrorText(result == ServerLogin::Refused ? tr("Неверный логин/пароль для связи с сервером")
                                                            : tr("Отсутствует связь с сервером"));
        screen->requestedState = STATE_SHOW_ERROR;
    }
    // Refused: not logged in; no server: connected as far as the handles go.
    onConnectionStateChanged(result == ServerLogin::Refused ? 0 : m_WebService.m_Initialized ? 2 : 0);
}

void MainWindow::waitForServer(MainWindowProceedAbstract* screen, bool keepScreen)
{
    if (!keepScreen) {
        screen->setErrorText(tr("Отсутствует связь с сервером"));
        screen->requestedState = STATE_SHOW_ERROR;
    }
    // Not connected: the error says so, and the indicator with it.
    onConnectionStateChanged(0);
}

void MainWindow::checkNewScreen(int shownId)
{
    if (!m_CurrentScreen)
        return;
    if (!showNewScreenTrouble(shownId, m_EegCreated, g_EegUnavailableText, m_EegMonitor->detachedElectrodes())
             .isEmpty()) {
        // The screen's log-in comes after this check now, but its error is what the screen keeps.
        if (m_LoginScreen == m_CurrentScreen)
            m_LoginScreenTrouble = true;
        return;
    }
    updateUnreadNotification();
    onConnectionStateChanged(m_ConnectionState);
}
