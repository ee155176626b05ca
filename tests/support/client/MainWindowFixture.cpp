/*
 * Supplies what main-window tests share. It gives canned server replies for the log-in and the
 * start lists. It gives configurations that keep the window away from real servers and devices. It
 * reads the part of the day's log written since a mark. It builds the window with a recording
 * speech engine. Serving a session on a peer, writing a config and making a window are separate
 * steps that a test chains.
 */
#include "support/client/MainWindowFixture.h"

#include "support/HttpPeer.h"
#include "support/client/RecordingSpeechEngine.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace MainWindowFixture {

const char* const NoServer = "http://127.0.0.1:9";

void serveSession(HttpPeer& peer, const ServerLists& lists)
{
    // Every session endpoint is answered; the event endpoint only acknowledges, so its posts stay
    // countable through eventCount.
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    peer.replyJson("POST", "/api/login/", "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}");
    peer.replyJson("POST", "/api/get_user_info/", "{\"status\":\"OK\",\"data\":{\"user_id\":7,\"first_name\":\"Anna\"}}");
    peer.replyJson("GET", "/api/contact/", lists.contacts);
    peer.replyJson("GET", "/core/api/chat/", lists.chats);
    peer.replyJson("GET", "/core/api/unread_messages_inchats/", lists.unread);
    peer.replyJson("GET", "/api/news/channels", lists.feeds);
    peer.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
}

int eventCount(const HttpPeer& peer, const QByteArray& code)
{
    int count = 0;
    for (const HttpPeerRequest& request : peer.requests("/api/event/"))
        count += request.formValue("event") == code ? 1 : 0;
    return count;
}

ProgramConfig baseConfig()
{
    ProgramConfig config;
    // Starts from NoServer so that no request reaches a server unless serverConfig replaces the
    // address.
    config.m_WebServerAddress = QString::fromLatin1(NoServer);
    config.m_Language = 1;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    config.m_EegDeviceType = NoDeviceType;
    // The client's fixed local port would be shared with programs that other tests start at the
    // same time; a port of the system's choosing still receives the classifier's answers.
    config.m_ChatPort = 0;
    return config;
}

ProgramConfig serverConfig(const HttpPeer& peer)
{
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = peer.url();
    config.m_Login = QStringLiteral("patient");
    config.m_Password = QStringLiteral("secret");
    return config;
}

bool writeConfig(ProgramConfig config)
{
    // The name is relative, so the file lands in the current working directory, such as one a
    // TempWorkDir has set.
    return config.Save(QStringLiteral("config.cfg"));
}

QString dayLogPath()
{
    // The file name follows the current date as yyyy_MM_dd, so a test that runs past midnight
    // reads a different file.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/logs/")
           + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".log");
}

LogTail::LogTail()
    : m_Start(QFileInfo(dayLogPath()).size())
{
}

QString LogTail::text() const
{
    QFile file(dayLogPath());
    // The seek is clamped to the current size, so a log that shrank reads nothing instead of
    // failing.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qMin(m_Start, file.size())))
        return QString();
    return QString::fromUtf8(file.readAll());
}

Window makeWindow(const QStringList& flags, const QStringList& voices, const QMap<int, MainWindowSetup::Screen>& screens)
{
    return makeWindowWith(new RecordingSpeechEngine(voices), flags, screens);
}

Window makeWindowWith(RecordingSpeechEngine* speech, const QStringList& flags,
                      const QMap<int, MainWindowSetup::Screen>& screens)
{
    Window w;
    w.speech = speech;
    MainWindowSetup setup;
    // A program path leads the arguments the way argv[0] does, followed by the test's flags.
    setup.arguments = QStringList{QStringLiteral("/opt/sennovara/sennovara")} + flags;
    setup.speech = w.speech;
    setup.muteSounds = true;
    setup.screens = screens;
    // The window takes over the speech engine; w.speech stays a non-owning pointer for the test to
    // inspect.
    w.window = std::make_unique<MainWindow>(setup);
    return w;
}

} // namespace MainWindowFixture
