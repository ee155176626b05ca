#pragma once

#include "client/MainWindow.h"
#include "common/config/ProgramConfig.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

#include <memory>

class HttpPeer;
class RecordingSpeechEngine;

// What the tests of the chat client's real main window share: settings that keep it on this
// machine, a server peer that lets it log in, and the window with a speech engine that records.
namespace MainWindowFixture {

// The emulated EEG makes its samples per EEG tick, so on a loaded machine an epoch takes as many
// ticks as ever but many more seconds; waits for epochs and choices allow for that.
constexpr int EmulatedEpochWaitMs = 60000;
// Waits for what the window does without an epoch (a screen shown, a request or a log line
// written), which a loaded machine stretches to seconds.
constexpr int ScreenWaitMs = 20000;

// No server listens there.
extern const char* const NoServer;
// A type code no device class of the factory takes.
constexpr int NoDeviceType = 99;

// What the server answers to the log-in and to the lists that the start screen loads; the
// respondent is user 7, "Anna".
struct ServerLists
{
    const char* contacts = "{\"status\":\"OK\",\"contacts\":{}}";
    const char* chats = "{\"count\":0,\"results\":[]}";
    const char* unread = "{\"status\":\"OK\",\"all_unreaded_in_chats\":{}}";
    const char* feeds = "{\"status\":\"OK\",\"data\":{}}";
};

void serveSession(HttpPeer& peer, const ServerLists& lists = ServerLists());
// How many events of the code the peer received.
int eventCount(const HttpPeer& peer, const QByteArray& code);

// Devices on this machine only, no device class for the type, no server.
ProgramConfig baseConfig();
// Logs in as "patient" with the password "secret" at the peer.
ProgramConfig serverConfig(const HttpPeer& peer);
// config.cfg in the working directory.
bool writeConfig(ProgramConfig config);

// The day's log that the windows of the test program write, beside the program.
QString dayLogPath();

// What the main windows of one test wrote to the day's log (the file is shared, so only what
// was appended since this was made counts).
class LogTail
{
public:
    LogTail();
    QString text() const;

private:
    qint64 m_Start = 0;
};

struct Window
{
    RecordingSpeechEngine* speech = nullptr;
    std::unique_ptr<MainWindow> window;
};

Window makeWindow(const QStringList& flags = QStringList(), const QStringList& voices = QStringList(),
                  const QMap<int, MainWindowSetup::Screen>& screens = {});
// The same with a speech engine of the test's (the window owns it).
Window makeWindowWith(RecordingSpeechEngine* speech, const QStringList& flags = QStringList(),
                      const QMap<int, MainWindowSetup::Screen>& screens = {});

} // namespace MainWindowFixture
