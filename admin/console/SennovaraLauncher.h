#pragma once

#include <QObject>
#include <QString>

#include <curl/curl.h>

#include <atomic>

class ProcessLauncher;

// Where the updater looks and how long and how much it accepts.
struct UpdaterSettings
{
    static constexpr const char* DefaultServer = "https://update.sennovara.ru";
    // The update server; https, or plain http only for this machine. Empty: there is none, and
    // the check ends at once as with no update.
    QString baseUrl;
    // A server that hangs delays the start window's server check by this much.
    int descriptionTimeoutMs = 5000;
    qint64 descriptionMaxBytes = 64 * 1024;
    // The download ends when less than one byte a second arrived for this long.
    int stallSeconds = 30;
    qint64 installerMaxBytes = qint64(512) * 1024 * 1024;
};

// Asks the update server for a newer release, downloads its installer, verifies its MD5 digest
// and starts it. The check and the download run on worker threads; the progress and the abort
// flag are shared with the GUI thread.
class SennovaraLauncher : public QObject
{
public:
    explicit SennovaraLauncher(QObject* parent = nullptr);
    SennovaraLauncher(const UpdaterSettings& settings, ProcessLauncher* processes, QObject* parent = nullptr);
    ~SennovaraLauncher() override;

    bool Init();
    // True when the server describes a release newer than this program.
    bool CheckForUpdates();
    static bool IsNewerVersion(const QString& local, const QString& remote);
    QString GetLocalVersion() const;
    // True when the installer was downloaded, verified and started.
    bool DownloadAndInstall();
    // Any thread: ends a running download at its next progress report.
    void Cancel();
    void GetProgress(qint64* now, qint64* total) const;

    // Whether the update server may be asked at all: https, or http to this machine.
    static bool IsAcceptableServer(const QString& baseUrl);
    QString remoteVersion() const { return m_Version; }

    static size_t WriteToBuffer(char* data, size_t size, size_t count, void* launcher);
    static size_t WriteToFile(char* data, size_t size, size_t count, void* device);
    static int OnTransferProgress(void* launcher, curl_off_t downloadTotal, curl_off_t downloadNow,
                                  curl_off_t uploadTotal, curl_off_t uploadNow);

private:
    void restrictProtocols();
    static int OnCheckProgress(void* launcher, curl_off_t downloadTotal, curl_off_t downloadNow,
                               curl_off_t uploadTotal, curl_off_t uploadNow);

    CURL* m_Handle = nullptr;
    bool m_Initialised = false;
    QString m_Version;
    QString m_Md5;
    QString m_UbuntuMd5;
    QByteArray m_Reply;
    bool m_ReplyTooLarge = false;
    std::atomic<bool> m_Abort{false};
    std::atomic<qint64> m_DownloadTotal{0};
    std::atomic<qint64> m_DownloadNow{0};
    std::atomic<qint64> m_UploadTotal{0};
    std::atomic<qint64> m_UploadNow{0};
    UpdaterSettings m_Settings;
    ProcessLauncher* m_Processes = nullptr;
    bool m_OwnProcesses = false;
};
