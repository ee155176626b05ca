/*
 * Checks a configured update server for a newer release and, on request, downloads, verifies and
 * starts its installer, all over one libcurl easy handle. Init must succeed first: it sets up
 * libcurl's global state and creates the handle that CheckForUpdates and DownloadAndInstall reset
 * and reconfigure for each transfer. CheckForUpdates fills the remote version and digests from the
 * XML description, and DownloadAndInstall relies on those fields, so the check has to run before
 * the download. Cancel only raises an atomic flag, which the progress callbacks turn into an
 * aborted transfer, while the write callbacks fill the reply buffer or the open file passed to
 * them as user data.
 */
#include "admin/console/SennovaraLauncher.h"

#include "admin/console/ProcessLauncher.h"
#include "admin/console/UpdateDescription.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUrl>

#include <curl/curl.h>

namespace {

// Both paths are appended verbatim to the configured base URL, so a base made of scheme and host
// gets the path directly after the host.
const char* const DescriptionPath = "/media/update/config.xml";
const char* const InstallerPath = "/media/update/SennovaraSetup.exe";

// Accepts the name localhost in any letter case, or a literal IPv4 or IPv6 address that
// QHostAddress reports as loopback; other host names are never resolved, so a name that points at
// this machine still fails.
bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

} // namespace

// Delegates with default settings and no process launcher, so the other constructor creates and
// owns one; the default base URL is empty, which IsAcceptableServer rejects, so no request ever
// reaches the network.
SennovaraLauncher::SennovaraLauncher(QObject* parent)
    : SennovaraLauncher(UpdaterSettings(), nullptr, parent)
{
}

SennovaraLauncher::SennovaraLauncher(const UpdaterSettings& settings, ProcessLauncher* processes, QObject* parent)
    : QObject(parent)
    , m_Settings(settings)
    , m_Processes(processes)
{
    // A launcher passed in stays the caller's and must outlive this object; only the one created
    // here is deleted by the destructor.
    if (!m_Processes) {
        m_Processes = new QtProcessLauncher();
        m_OwnProcesses = true;
    }
}

SennovaraLauncher::~SennovaraLauncher()
{
    // Teardown runs in the reverse order of Init: the easy handle goes first, and the global
    // libcurl state is released only when Init succeeded.
    if (m_Handle)
        curl_easy_cleanup(m_Handle);
    if (m_Initialised)
        curl_global_cleanup();
    if (m_OwnProcesses)
        delete m_Processes;
}

bool SennovaraLauncher::Init()
{
    // A second call fails rather than initialising libcurl twice; the caller can't tell this from
    // a real failure, but the handle from the first call stays usable.
    if (m_Initialised)
        return false;
    if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK)
        return false;
    m_Handle = curl_easy_init();
    // The global init is undone here, because m_Initialised is still false and the destructor
    // would not undo it.
    if (!m_Handle) {
        curl_global_cleanup();
        return false;
    }
    m_Initialised = true;
    return true;
}

// An https URL with any host passes; an http URL passes only for a loopback host; a string with no
// host, such as an empty string or a bare path, fails, as does any other scheme.
bool SennovaraLauncher::IsAcceptableServer(const QString& baseUrl)
{
    const QUrl url(baseUrl);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

void SennovaraLauncher::restrictProtocols()
{
    // Only the protocol of the accepted address, certificates and host names always checked, and
    // no redirects that could lead elsewhere.
    const bool https = QUrl(m_Settings.baseUrl).scheme() == QLatin1String("https");
    curl_easy_setopt(m_Handle, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    curl_easy_setopt(m_Handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_Handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // NOSIGNAL keeps libcurl from using signals for its timeouts, which matters because the
    // transfers run on worker threads.
    curl_easy_setopt(m_Handle, CURLOPT_NOSIGNAL, 1L);
}

bool SennovaraLauncher::CheckForUpdates()
{
    // The abort flag is never cleared here: a Cancel that came before the worker got this far
    // must still hold.
    if (m_Handle && IsAcceptableServer(m_Settings.baseUrl)) {
        // Only the buffer is cleared; the version and digests are overwritten only when a reply
        // arrives, so a failed check still compares against the last description that was read.
        m_Reply.clear();
        m_ReplyTooLarge = false;
        const QByteArray url = m_Settings.baseUrl.toUtf8() + DescriptionPath;
        // Reset drops every option of the previous transfer, including the download's file as
        // write target, so restrictProtocols has to run again after it.
        curl_easy_reset(m_Handle);
        restrictProtocols();
        curl_easy_setopt(m_Handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(m_Handle, CURLOPT_WRITEFUNCTION, &SennovaraLauncher::WriteToBuffer);
        curl_easy_setopt(m_Handle, CURLOPT_WRITEDATA, this);
        // The progress calls only carry the abort, so that a console that closes need not wait
        // for the time-out of a server that hangs.
        curl_easy_setopt(m_Handle, CURLOPT_XFERINFOFUNCTION, &SennovaraLauncher::OnCheckProgress);
        curl_easy_setopt(m_Handle, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(m_Handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_Handle, CURLOPT_TIMEOUT_MS, long(m_Settings.descriptionTimeoutMs));
        // FAILONERROR turns an HTTP status of 400 or above into a failed perform, so an error page
        // is never parsed as a description.
        curl_easy_setopt(m_Handle, CURLOPT_FAILONERROR, 1L);
        const CURLcode result = curl_easy_perform(m_Handle);
        if (result == CURLE_OK && !m_Reply.isEmpty()) {
            qDebug() << "curl OK\n" << QString::fromLatin1(m_Reply) << "\n";
            const UpdateDescription description = ParseUpdateDescription(m_Reply);
            m_Version = description.version;
            m_Md5 = description.md5;
            m_UbuntuMd5 = description.ubuntuMd5;
        }
    }
    // Runs even when the server was skipped or failed: an empty remote version splits into one
    // part that reads as 0, which is never greater than a local part, so no update is reported.
    return IsNewerVersion(GetLocalVersion(), m_Version);
}

// Compares part by part from the left and decides at the first difference: local 1.2.10 against
// remote 1.3.0 returns true at the second part; 1.2 against 1.2.0 returns false because the part
// counts differ; equal strings return false.
bool SennovaraLauncher::IsNewerVersion(const QString& local, const QString& remote)
{
    const QStringList mine = local.split(QLatin1Char('.'));
    const QStringList theirs = remote.split(QLatin1Char('.'));
    if (mine.size() != theirs.size() || mine.isEmpty())
        return false;
    for (int i = 0; i < mine.size(); ++i) {
        // A part that is not a number counts as 0.
        const qulonglong a = mine.at(i).toULongLong();
        const qulonglong b = theirs.at(i).toULongLong();
        if (b > a)
            return true;
        if (b < a)
            return false;
    }
    return false;
}

QString SennovaraLauncher::GetLocalVersion() const
{
    // If the application set no version, the empty string splits into one part read as 0, so a
    // one-part remote version above 0 would count as newer.
    return QCoreApplication::applicationVersion();
}

bool SennovaraLauncher::DownloadAndInstall()
{
    qDebug() << "start update";
    // As in the check, an earlier Cancel holds: the operator's Cancel may come before the worker
    // starts, and the installer must then not run.
    if (m_Abort)
        return false;
    // Progress is zeroed before the remaining early returns, so a poller does not show the figures
    // of an earlier attempt.
    m_DownloadNow = 0;
    m_DownloadTotal = 0;
    if (!m_Handle || !IsAcceptableServer(m_Settings.baseUrl))
        return false;
    // The version becomes part of a file name: nothing but the dotted numbers may get there.
    if (!IsPlainVersion(m_Version)) {
        qDebug() << "refused version" << m_Version;
        return false;
    }
    // The QTemporaryDir removes its folder when this function returns; when it could not be
    // created, the system temp path is used instead.
    QTemporaryDir temporary;
    const QString base = temporary.isValid() ? temporary.path() : QDir::tempPath();
    // Beside the temporary folder, so that the installer outlives its removal.
    const QString path = base + QStringLiteral("SennovaraSetup_") + m_Version + QStringLiteral(".exe");
    qDebug() << path;
    QFile file(path);
    // Truncate makes a leftover file of the same version start empty rather than keep old bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    const QByteArray url = m_Settings.baseUrl.toUtf8() + InstallerPath;
    curl_easy_reset(m_Handle);
    restrictProtocols();
    curl_easy_setopt(m_Handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_Handle, CURLOPT_WRITEFUNCTION, &SennovaraLauncher::WriteToFile);
    // Unlike the check, the write callback receives the file rather than this object; the cast to
    // QIODevice matches the cast back in WriteToFile.
    curl_easy_setopt(m_Handle, CURLOPT_WRITEDATA, static_cast<QIODevice*>(&file));
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFOFUNCTION, &SennovaraLauncher::OnTransferProgress);
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_Handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_Handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_TIME, long(m_Settings.stallSeconds));
    // This limit only acts on a length the server announces; OnTransferProgress applies the same
    // limit to the bytes actually received.
    curl_easy_setopt(m_Handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_Settings.installerMaxBytes));
    qDebug() << "Start download!\n";
    const CURLcode result = curl_easy_perform(m_Handle);
    qDebug() << "Ready!" << int(result);
    // Closed so that all buffered data reaches the disk, then reopened read-only for the digest.
    file.close();
    if (result != CURLE_OK)
        return false;

    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Md5);
    // addData reads the whole device and fails only when the device can't be read.
    if (!hash.addData(&file))
        return false;
    const QString digest = QString::fromLatin1(hash.result().toHex());
    qDebug() << "compute hash = " << digest;
    file.close();
    // Exact comparison: the published digest is lower case, like ours.
    if (digest != m_Md5) {
        qDebug() << "file is corrupted! Hash:" << digest << "Windows:" << m_Md5 << "Ubuntu:" << m_UbuntuMd5;
        return false;
    }
    qDebug() << "hash OK\n";
    // A Cancel that came as the last bytes arrived still holds.
    if (m_Abort)
        return false;
    // The owner execute permission is added before the start; the installer is then started
    // detached with /SILENT in its own folder through the process launcher, and its result is
    // returned.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return m_Processes->startDetached(path, {QStringLiteral("/SILENT")}, QFileInfo(path).absolutePath());
}

void SennovaraLauncher::Cancel()
{
    // Nothing clears the flag, so once set, every later transfer of this object aborts at its
    // first progress call and DownloadAndInstall returns false at once.
    m_Abort = true;
}

void SennovaraLauncher::GetProgress(qint64* now, qint64* total) const
{
    // Either pointer may be null to skip that figure; the total stays 0 while the server has
    // announced no length.
    if (now)
        *now = m_DownloadNow;
    if (total)
        *total = m_DownloadTotal;
}

// libcurl offers size times count new bytes; returning 0 ends the transfer with a write error.
// Example: with a 64 KiB limit (65536), a 65000-byte reply plus a 1000-byte chunk gives 66000, and
// the check fails.
size_t SennovaraLauncher::WriteToBuffer(char* data, size_t size, size_t count, void* launcher)
{
    auto* self = static_cast<SennovaraLauncher*>(launcher);
    const size_t bytes = size * count;
    if (qint64(self->m_Reply.size()) + qint64(bytes) > self->m_Settings.descriptionMaxBytes) {
        self->m_ReplyTooLarge = true;
        return 0;
    }
    self->m_Reply.append(data, int(bytes));
    return bytes;
}

// A write error returns 0 and a short write returns fewer bytes than offered; either way libcurl
// stops the download.
size_t SennovaraLauncher::WriteToFile(char* data, size_t size, size_t count, void* device)
{
    const qint64 written = static_cast<QIODevice*>(device)->write(data, qint64(size * count));
    return written < 0 ? 0 : size_t(written);
}

int SennovaraLauncher::OnCheckProgress(void* launcher, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return aborts the transfer; the check keeps no progress figures.
    return static_cast<SennovaraLauncher*>(launcher)->m_Abort ? 1 : 0;
}

int SennovaraLauncher::OnTransferProgress(void* launcher, curl_off_t downloadTotal, curl_off_t downloadNow,
                                          curl_off_t uploadTotal, curl_off_t uploadNow)
{
    // libcurl also calls this while no data flows, so a Cancel takes effect even against a server
    // that has stalled.
    auto* self = static_cast<SennovaraLauncher*>(launcher);
    if (self->m_Abort)
        return 1;
    // A server that sends no length is held to the same limit as one that announces it.
    if (downloadNow > self->m_Settings.installerMaxBytes)
        return 1;
    // The figures are stored only after both checks pass, so the last stored value never exceeds
    // the limit.
    self->m_DownloadTotal = downloadTotal;
    self->m_DownloadNow = downloadNow;
    self->m_UploadTotal = uploadTotal;
    self->m_UploadNow = uploadNow;
    return 0;
}
