#pragma once

#include "client/screens/BrowserProceed.h"
#include "client/screens/ClientScreenProceed.h"
#include "client/screens/ClientScreenServices.h"
#include "client/screens/NotesStorage.h"
#include "client/ServerDataHost.h"
#include "client/SpeechData.h"
#include "client/SpeechEngine.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/platform/WlanReport.h"
#include "common/services/ContactInfo.h"
#include "common/services/ContactMessage.h"
#include "common/services/NewsFeedInfo.h"
#include "common/services/NewsMessage.h"
#include "common/services/ServerLogin.h"
#include "common/services/WebService.h"
#include "engine/eegwatch/EegMonitor.h"
#include "engine/frame/ClientSounds.h"
#include "engine/frame/QmlScreenWindow.h"
#include "engine/stimulus/StimulusLog.h"
#include "engine/timing/EegClock.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class ContactsImageProvider;
class DataNetworkWorker;
class MainWindow;
class QStringListModel;
class ServerJobs;
class SpeechQueue;
class Ui_MainWindow;

// Texts of the chat client that screens and states show; set by the main window once its
// translation is installed.
extern QString g_EegUnavailableText;
extern QString g_NoWebServiceText;
extern QString g_WebServiceRestoredText;
extern QString g_NotCalibratedText;
// The custom screen shown at start-up and the one to show next.
extern QString g_StartupCustomScreen;
extern QString g_CurrentCustomScreen;

// What a test or an embedding program may hand the main window instead of the process's own.
struct MainWindowSetup
{
    // The command line, the program path first.
    QStringList arguments;
    // Text to speech; null makes the client's own (makeSpeechEngine). The window takes ownership.
    SpeechEngine* speech = nullptr;
    // The wireless report; null reads this machine's. The window takes ownership.
    WlanReport* wlan = nullptr;
    // Sounds are chosen but not played (tests).
    bool muteSounds = false;
    // Screens beyond this build's own: window id -> the QML file's name and the controller's
    // maker. A test stands in this way for screens it needs the window to drive.
    struct Screen
    {
        QString qml;
        std::function<ClientScreenProceed*(MainWindow*)> create;
    };
    QMap<int, Screen> screens;
};

// The chat client's one window: owns the settings, log, server client, classifier link, EEG
// facade and speech for the life of the process, hosts one QML screen at a time and drives it
// with its timers. Created by main().
class MainWindow : public QmlScreenWindow, public ClientScreenServices, public ServerDataHost
{
    Q_OBJECT

public:
    static constexpr int ServerCheckMs = 15000;

    explicit MainWindow(QWidget* parent = nullptr);
    MainWindow(const MainWindowSetup& setup, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Screen changes; each request is also an event for the server.
    void showWindow(int id) override;
    // The server was away at the log-in and is being asked again.
    bool waitsForServer() const { return m_ServerLogin && m_ServerLogin->waitsForServer(); }
    // Every screen of the client is a ClientScreenProceed: its factories make no other.
    ClientScreenProceed* findWindow(int id) const
    {
        return static_cast<ClientScreenProceed*>(QmlScreenWindow::findWindow(id));
    }
    ClientScreenProceed* currentScreen() const override { return static_cast<ClientScreenProceed*>(m_CurrentScreen); }

    // The current screen's QML functions beyond the shared ones; the dialog's are logged.
    void showDialog(const QString& text) override;
    void hideDialog() override;
    MainTimerStateBase* createProgramState(MainWindowProceedAbstract* screen, int state) override;
    void setButtonVisible(int id, bool visible);
    void setWriteButtonEnabled(bool on) override;
    void scrollingList(bool up);
    void scrollingListByItem(bool up);
    void scrollingListToItem(int index, int callEvent);
    void showUnreadnotification(const QString& text);
    void hideUnreadnotification();
    void setHistoryModel(QStringListModel* model, bool scrollUp);
    void setMessagesModel(QStringListModel* model) override;
    void setMemoryResultTables(QObject* attemptsModel, QObject* timesModel, const QString& resultText) override;

    // Accessors and the per-chat stores of the chat screens.
    QString chatInputText(int chatId) override;
    void setChatInputText(int chatId, const QString& text) override;
    QString editedNote(int chatId) override;
    void setEditedNote(int chatId, const QString& text) override;
    QObject* rootObject() override { return QmlScreenWindow::rootObject(); }
    StimulusLog& stimulusLog() override { return m_StimulusLog; }
    WebService& webService() { return m_WebService; }
    bool hasMemoryShortImage() const override;
    void setBrowserUrl(const QString& url, int seconds) override;
    void selectChat(const ContactInfo& chat);
    ContactsImageProvider* contactsImageProvider() const { return m_ContactsImageProvider; }
    ContactsImageProvider* newsFeedImageProvider() const { return m_NewsFeedImageProvider; }
    ContactsImageProvider* memoryShortImageProvider() const { return m_MemoryShortImageProvider; }
    SpeechEngine* speech() const { return m_Tts; }

    // What the screens and their timer states need of their host.
    qint64 currentEegTime() override { return m_EegClock.now(); }
    bool memoryMode() override { return m_MemoryMode; }
    void sendEegBlock(StimulusEpoch* epoch) override;
    void sendResetPacket() override;
    SampleRowSpan samples() override { return m_EegMonitor->samples(); }
    int epochLength() override { return m_EpochLength; }
    bool checkReadyToFlash() override;
    void connectEegDevice() override;
    EegConnection eegConnection() override;
    void updateUnreadNotification() override;

    // What the client's own screens need besides.
    bool isOnline() override { return m_Online; }
    bool isEegConnected() override { return m_EegMonitor->isConnected(); }
    bool isClassifierAuthorised() override { return m_WebService.m_ClassifierAuthorized; }
    void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) override;
    void requestQuickAction(int action) override;
    int contactCount() override { return m_Contacts.size(); }
    int newsFeedCount() override { return m_NewsFeeds.size(); }
    QString defaultCustomScreenFile() override { return g_StartupCustomScreen; }
    void setCurrentCustomScreenFile(const QString& name) override { g_CurrentCustomScreen = name; }
    QString currentCustomScreenFile() override { return g_CurrentCustomScreen; }
    QList<ContactInfo> contacts() override { return m_Contacts; }
    int shownWindowId() override { return m_CurrentScreen ? m_CurrentScreen->windowId : -1; }
    void setContactPictures(const QList<QImage>& pictures) override;
    qint64 forwardedNoteIndex() override { return m_ForwardedNoteIndex; }
    void setForwardedNoteIndex(qint64 index) override { m_ForwardedNoteIndex = index; }
    void setCurrentChat(int id, int kind, const QString& name) override;
    void showHistoryModel(QStringListModel* model, bool scrollUp) override;
    int currentNewsFeedId() override { return m_CurrentNewsFeedId; }
    void setCurrentNewsFeedId(int id) override { m_CurrentNewsFeedId = id; }
    void setNewsFeedPictures(const QList<QImage>& pictures) override;
    void requestNews(int feedId) override { m_WebService.RequestNews(feedId); }
    void scrollList(bool up) override { scrollingList(up); }
    void scrollListByItem(bool up) override { scrollingListByItem(up); }
    void scrollListToItem(int index, bool callEvent) override { scrollingListToItem(index, callEvent ? 1 : 0); }
    void requestSendMessage(const WebServiceTextRequest& request) override { m_WebService.RequestSendMessage(request); }
    int currentChatId() override { return m_CurrentChatId; }
    int currentChatKind() override { return m_CurrentChatKind; }
    void setChatReadMark(qint64 chatId, qint64 mark) override;
    bool hasServerClient() override { return m_WebService.m_Initialized; }
    qint64 respondentId() override { return m_WebService.userId(); }
    void requestPredictions(const WebServiceTextRequest& request) override { m_WebService.RequestPredictions(request); }
    void requestMessages(const WebServiceMessagesRequest& request) override { m_WebService.RequestMessages(request); }
    void requestUnreadMessages(qint64 chatId) override { m_WebService.RequestUnreadMessages(chatId); }
    void saveNotes() override;
    void setLastMemoryResult(int seconds, int moves) override
    {
        m_LastMemorySeconds = seconds;
        m_LastMemoryMoves = moves;
    }
    int lastMemorySeconds() override { return m_LastMemorySeconds; }
    int lastMemoryMoves() override { return m_LastMemoryMoves; }

    // The EEG watch's needs.
    void sendWlanInfo() override;
    QString respondentName() override { return m_WebService.respondentName(); }
    EegMonitor& eegMonitor() { return *m_EegMonitor; }

    // Speech and sounds.
    void say(const SpeechData& item) override;
    void playNewMessageSound() { m_Sounds->playNewMessageSound(); }
    void prepareSmilePictures();

    // The respondent's notes, saved when the window closes.
    NotesStorage& notes() override { return m_Notes; }

    // The shared lists of the server data.
    WebService* serverClient() override { return &m_WebService; }
    void setContacts(const QList<ContactInfo>& contacts) override { m_Contacts = contacts; }
    void setNewsFeeds(const QList<NewsFeedInfo>& feeds) override { m_NewsFeeds = feeds; }
    void setOnline(bool online) override { m_Online = online; }
    ServerJobs* serverJobs() override { return m_ServerJobs; }
    // The log-in's requests are under way.
    bool logsIn() const { return m_ServerLogin && m_ServerLogin->isBusy(); }
    static void sortContacts(QList<ContactInfo>& list);

    // Read and written directly by the chat screens.
    QList<ContactInfo> m_Contacts;
    QList<NewsFeedInfo> m_NewsFeeds;
    int m_CurrentChatId = -1;
    int m_CurrentChatKind = -1;
    QString m_CurrentChatTitle;
    int m_CurrentNewsFeedId = -1;
    // The note that the notes screen forwards through the contact list, -1 for none.
    qint64 m_ForwardedNoteIndex = -1;
    int m_LastMemorySeconds = 0;
    int m_LastMemoryMoves = 0;
    bool m_Online = false;
    bool m_EegCreated = false;
    bool m_MemoryMode = false;
    int m_EpochLength = 2000;
    int m_ConnectionState = 0;

protected:
    void showEvent(QShowEvent* event) override;

protected slots:
    void onButtonClicked(int id) override;
    void onKeyClicked(int id) override;

private slots:
    void onNewsListScrolled(int index);
    void onTimerCheckServeirConnections();
    void onTimerEeg();
    void onClassificatorError();
    void onConnectionStateChanged(int state);
    void OnTextToSpeechStateChanged(SpeechEngine::State state);
    void onLongPollingNewMessage(qlonglong userid);
    void onLongPollingNewNews(qlonglong feedId);
    void onMessageSent();
    void onMessageSentToChat(qlonglong chatId);
    void onNewMessages(QList<ContactMessage> messages);
    void onNewsFeedMessages(QList<NewsMessage> messages);
    void onPredictsReceived(QStringList predicts, bool endOfWord, QString lastWord);
    void onUnreadMessages(QMap<quint64, qint64> unread);
    void onUnreadNewsMessages(QMap<quint64, quint64> unread);

private:
    // One window id's way to its screen: the QML file, the id its controller is cached under,
    // how to make the controller, what to prepare before its init (given the id of the screen
    // that was shown before, -1 for none), and the state it starts in.
    struct WindowFactory
    {
        QString qml;
        int lookupId = -1;
        std::function<ClientScreenProceed*()> create;
        std::function<void(ClientScreenProceed*, int)> beforeInit;
        int state = STATE_WAIT_DIALOG;
        bool startScreen = false;
    };

    void readCommandLine(const QStringList& arguments, bool* custom, bool* debug);
    void loadTranslation();
    void setUpSpeech();
    void onSpeechStarted();
    void registerImageProviders();
    void fillEmulatedServerData();
    void registerWindowFactories();
    void registerListScreenFactories();
    void registerNewsScreenFactories();
    void runFactory(const WindowFactory& factory, int previousWindow);
    void runStartScreen(int id, const WindowFactory& factory);
    void runLogin(MainWindowProceedAbstract* screen);
    void onLogInEnded(ServerLogin::Result result, bool waitsForServer);
    void waitForServer(MainWindowProceedAbstract* screen, bool keepScreen = false);
    bool switchScreen(int id) override;
    void closeProgram() override;
    void checkNewScreen(int shownId) override;
    void connectServerData();
    void addFetchedChat(const QList<ContactInfo>& fetched);

    Ui_MainWindow* ui = nullptr;
    QMap<int, WindowFactory> m_Factories;
    ContactsImageProvider* m_ContactsImageProvider = nullptr;
    ContactsImageProvider* m_NewsFeedImageProvider = nullptr;
    ContactsImageProvider* m_MemoryShortImageProvider = nullptr;
    QTimer m_ServerCheckTimer;
    DataNetworkWorker* m_ClassifierLink = nullptr;
    VexoEegDevice m_Eeg;
    EegClock m_EegClock;
    StimulusLog m_StimulusLog;
    WebService m_WebService;
    QMap<int, QString> m_ChatInputTexts;
    QMap<int, QString> m_EditedNotes;
    NotesStorage m_Notes;
    // The list screens' model now shown; the next one replaces and releases it.
    QPointer<QStringListModel> m_HistoryModel;
    // The chat history's model now shown; released when a newer one replaces it.
    QStringListModel* m_MessagesModel = nullptr;
    QString m_BrowserUrl = BrowserProceed::defaultHomePage();
    int m_BrowserShowTime = 10;
    SpeechEngine* m_Tts = nullptr;
    SpeechQueue* m_Speech = nullptr;
    EegMonitor* m_EegMonitor = nullptr;
    QString m_LastDialogText;
    bool m_DialogHidden = true;
    bool m_CustomStartup = false;
    // The waits for the server, off the GUI thread.
    ServerJobs* m_ServerJobs = nullptr;
    // Logs in once for the process, and again when the server was away at the log-in.
    ServerLogin* m_ServerLogin = nullptr;
    // The screen whose log-in is under way (the one shown when it began).
    MainWindowProceedAbstract* m_LoginScreen = nullptr;
    // That screen's own check showed an error while its log-in was under way.
    bool m_LoginScreenTrouble = false;
};
