/*
 * Keeps a program's settings in two binary files: the settings file named by the caller, which
 * starts with a 4-byte format version and holds every field, and 1.bin, which repeats the
 * credentials, respondent, EEG address, device type and server. Load reads the settings first and
 * 1.bin second, so 1.bin's values win where both carry a field. Fields added over time are read
 * only when the stored version reaches the constants below, and the same version is passed to
 * WorkScheme::Read for each scheme record. Save always writes the newest layout and stamps
 * CurrentVersion.
 */
#include "ProgramConfig.h"

#include <QFile>

const char* const ProgramConfig::DefaultServerHost = "https://server.sennovara.example";
const char* const ProgramConfig::CredentialsFile = "1.bin";

namespace {

// Settings files older than this are refused by ReadSettings; WorkScheme::ReadFile applies the
// same floor of 8 to scheme files.
constexpr int OldestVersion = 8;
// The version of the file layout that first carries each field or encoding.
constexpr int VpnPathVersion = 9;
constexpr int LanguageVersion = 10;
constexpr int UseHttpVersion = 12;
constexpr int ClassifierParamsVersion = 13;
constexpr int ElectrodeLossVersion = 14;
constexpr int SoundsVersion = 16;
constexpr int Base64CredentialsVersion = 17;
constexpr int MemoryStartVersion = 18;

} // namespace

// ResetToDefaults relies on the kept version: the fresh object it assigns carries CurrentVersion,
// but this object goes on decoding 1.bin in the encoding of the version it was read at.
ProgramConfig& ProgramConfig::operator=(const ProgramConfig& other)
{
    if (this == &other)
        return *this;
    const int version = m_Version;
    ConfigUtils::operator=(other);
    m_Language = other.m_Language;
    m_Login = other.m_Login;
    m_Password = other.m_Password;
    m_RespondentName = other.m_RespondentName;
    m_WebServerAddress = other.m_WebServerAddress;
    m_EegEmulator = other.m_EegEmulator;
    m_WebEmulator = other.m_WebEmulator;
    m_ClassificationEmulator = other.m_ClassificationEmulator;
    m_IgnoreElectrodeLoss = other.m_IgnoreElectrodeLoss;
    m_ClassificatorIp = other.m_ClassificatorIp;
    m_ClassificatorPort = other.m_ClassificatorPort;
    m_ChatIp = other.m_ChatIp;
    m_ChatPort = other.m_ChatPort;
    m_EegAddress = other.m_EegAddress;
    m_CurrentScheme = other.m_CurrentScheme;
    m_EegDeviceType = other.m_EegDeviceType;
    m_OpenVPNPath = other.m_OpenVPNPath;
    m_UseHTTP = other.m_UseHTTP;
    m_ClassificatorParams = other.m_ClassificatorParams;
    m_OffSounds = other.m_OffSounds;
    m_RunGameBefore = other.m_RunGameBefore;
    m_MemoryStart = other.m_MemoryStart;
    m_Spare1 = other.m_Spare1;
    m_Spare2 = other.m_Spare2;
    m_Spare3 = other.m_Spare3;
    m_Schemes = other.m_Schemes;
    m_Version = version;
    return *this;
}

// m_Version takes no part in equality, so configurations read from files of different versions
// compare equal when their settings match.
bool ProgramConfig::operator==(const ProgramConfig& o) const
{
    return m_Login == o.m_Login && m_Password == o.m_Password && m_EegEmulator == o.m_EegEmulator
        && m_WebEmulator == o.m_WebEmulator && m_ClassificationEmulator == o.m_ClassificationEmulator
        && m_IgnoreElectrodeLoss == o.m_IgnoreElectrodeLoss && m_ClassificatorIp == o.m_ClassificatorIp
        && m_ClassificatorPort == o.m_ClassificatorPort && m_ChatIp == o.m_ChatIp && m_ChatPort == o.m_ChatPort
        && m_WebServerAddress == o.m_WebServerAddress && m_EegAddress == o.m_EegAddress
        && m_CurrentScheme == o.m_CurrentScheme && m_EegDeviceType == o.m_EegDeviceType
        && m_OpenVPNPath == o.m_OpenVPNPath && m_Language == o.m_Language && m_UseHTTP == o.m_UseHTTP
        && m_ClassificatorParams == o.m_ClassificatorParams && m_OffSounds == o.m_OffSounds
        && m_RunGameBefore == o.m_RunGameBefore && m_MemoryStart == o.m_MemoryStart && m_Spare1 == o.m_Spare1
        && m_Spare2 == o.m_Spare2 && m_Spare3 == o.m_Spare3 && m_Schemes == o.m_Schemes;
}

// An index outside the list appends a default scheme and selects index 0. On an empty list that
// returns the new scheme; on a list of two with index 5 it returns the first of the now three
// schemes. The result is a copy, so edits go back through SetCurrentScheme.
WorkScheme ProgramConfig::CurrentScheme()
{
    if (m_CurrentScheme >= 0 && m_CurrentScheme < m_Schemes.size())
        return m_Schemes.at(m_CurrentScheme);
    m_Schemes.append(WorkScheme());
    m_CurrentScheme = 0;
    return m_Schemes.at(0);
}

// An index outside the list stores nothing; CurrentScheme brings the index back into range first.
void ProgramConfig::SetCurrentScheme(const WorkScheme& scheme)
{
    if (m_CurrentScheme >= 0 && m_CurrentScheme < m_Schemes.size())
        m_Schemes[m_CurrentScheme] = scheme;
}

// Runs only on an empty list. "current" always goes first; black.schm from the working directory
// is appended and selected only if it exists and reads back, otherwise the selection index stays
// as it was.
void ProgramConfig::EnsureDefaultSchemes()
{
    if (!m_Schemes.isEmpty())
        return;
    WorkScheme current;
    current.m_Name = QStringLiteral("current");
    m_Schemes.append(current);
    WorkScheme black;
    if (QFile::exists(QStringLiteral("black.schm")) && black.LoadFromFile(QStringLiteral("black.schm"))) {
        m_Schemes.append(black);
        m_CurrentScheme = m_Schemes.size() - 1;
    }
}

// Login and password are saved before the whole object is replaced by a default one, then put back
// unless resetCredentials is set. The default scheme list is empty, so EnsureDefaultSchemes always
// rebuilds it here.
void ProgramConfig::ResetToDefaults(const bool& resetCredentials)
{
    const QString login = m_Login;
    const QString password = m_Password;
    *this = ProgramConfig();
    if (!resetCredentials) {
        m_Login = login;
        m_Password = password;
    }
    EnsureDefaultSchemes();
}

// A missing file, or one shorter than the 4-byte version, still reads 1.bin before returning
// false. A version below OldestVersion returns false without reading 1.bin.
bool ProgramConfig::Load(const QString& path)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes) || bytes.size() < 4) {
        LoadCredentials();
        return false;
    }
    if (!ReadSettings(bytes))
        return false;
    LoadCredentials();
    return true;
}

bool ProgramConfig::ReadSettings(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return false;
    m_Version = ReadInt(bytes);
    if (m_Version < OldestVersion)
        return false;

    // The cursor starts past the version. Up to version 16 the login and password are UTF-16
    // strings, from 17 on Base64.
    Cursor in(bytes, 4);
    const bool base64 = m_Version >= Base64CredentialsVersion;
    m_Login = base64 ? in.Base64() : in.Utf16();
    m_Password = base64 ? in.Base64() : in.Utf16();
    m_EegAddress = in.Utf16();
    in.Int(&m_EegEmulator);
    in.Int(&m_WebEmulator);
    in.Int(&m_ClassificationEmulator);
    m_ClassificatorIp = in.Utf16();
    in.Int(&m_ClassificatorPort);
    m_ChatIp = in.Utf16();
    in.Int(&m_ChatPort);
    m_RespondentName = in.Utf16();
    in.Int(&m_CurrentScheme);
    in.Int(&m_EegDeviceType);
    m_WebServerAddress = in.Utf16();
    if (m_Version >= VpnPathVersion)
        m_OpenVPNPath = in.Utf16();
    if (m_Version >= LanguageVersion)
        in.Int(&m_Language);

    int schemes = 0;
    in.Int(&schemes);
    // Records are read only while data remains, whatever count the file claims.
    for (int i = 0; i < schemes && !in.AtEnd(); ++i) {
        WorkScheme scheme;
        int consumed = 0;
        // Each record is handed all remaining bytes and reports how many it used, which moves the
        // cursor to the next record. m_Schemes is appended to, not replaced.
        scheme.Read(m_Version, in.Rest(), &consumed);
        m_Schemes.append(scheme);
        in.Skip(consumed);
    }

    if (m_Version >= UseHttpVersion)
        in.Int(&m_UseHTTP);
    if (m_Version >= ClassifierParamsVersion)
        m_ClassificatorParams = in.Utf16();
    if (m_Version >= ElectrodeLossVersion)
        in.Int(&m_IgnoreElectrodeLoss);
    if (m_Version >= SoundsVersion) {
        in.Int(&m_OffSounds);
        in.Int(&m_RunGameBefore);
    }
    if (m_Version >= MemoryStartVersion) {
        in.Int(&m_MemoryStart);
        in.Int(&m_Spare1);
        in.Int(&m_Spare2);
        in.Int(&m_Spare3);
    }
    return true;
}

void ProgramConfig::LoadCredentials()
{
    QByteArray bytes;
    if (ReadWholeFile(QString::fromLatin1(CredentialsFile), &bytes))
        ReadCredentials(bytes);
}

// No version of its own is stored here, so the login and password are decoded by m_Version, Base64
// from 17 on. Unlike the settings file, the respondent name comes before the EEG address.
void ProgramConfig::ReadCredentials(const QByteArray& bytes)
{
    Cursor in(bytes);
    const bool base64 = m_Version >= Base64CredentialsVersion;
    m_Login = base64 ? in.Base64() : in.Utf16();
    m_Password = base64 ? in.Base64() : in.Utf16();
    m_RespondentName = in.Utf16();
    m_EegAddress = in.Utf16();
    in.Int(&m_EegDeviceType);
    // An empty server field keeps the address already held, the default or the one from the
    // settings file.
    const QString host = in.Utf16();
    if (!host.isEmpty())
        m_WebServerAddress = host;
}

// Always Base64 for the credentials, in the order ReadCredentials reads; Save stamps
// CurrentVersion before calling this, so a later read in this object decodes it the same way.
QByteArray ProgramConfig::CredentialsBytes() const
{
    QByteArray out;
    WriteBase64String(&out, m_Login);
    WriteBase64String(&out, m_Password);
    WriteUtf16String(&out, m_RespondentName);
    WriteUtf16String(&out, m_EegAddress);
    WriteInt(&out, m_EegDeviceType);
    WriteUtf16String(&out, m_WebServerAddress);
    return out;
}

// m_Version is set first so the scheme records and 1.bin written below match the stamp. The writes
// follow ReadSettings' order at the newest version.
bool ProgramConfig::Save(const QString& path)
{
    m_Version = CurrentVersion;
    QByteArray out;
    WriteInt(&out, m_Version);
    WriteBase64String(&out, m_Login);
    WriteBase64String(&out, m_Password);
    WriteUtf16String(&out, m_EegAddress);
    WriteInt(&out, m_EegEmulator);
    WriteInt(&out, m_WebEmulator);
    WriteInt(&out, m_ClassificationEmulator);
    WriteUtf16String(&out, m_ClassificatorIp);
    WriteInt(&out, m_ClassificatorPort);
    WriteUtf16String(&out, m_ChatIp);
    WriteInt(&out, m_ChatPort);
    WriteUtf16String(&out, m_RespondentName);
    WriteInt(&out, m_CurrentScheme);
    WriteInt(&out, m_EegDeviceType);
    WriteUtf16String(&out, m_WebServerAddress);
    WriteUtf16String(&out, m_OpenVPNPath);
    WriteInt(&out, m_Language);
    WriteInt(&out, m_Schemes.size());
    for (const WorkScheme& scheme : m_Schemes)
        scheme.Write(&out);
    WriteInt(&out, m_UseHTTP);
    WriteUtf16String(&out, m_ClassificatorParams);
    WriteInt(&out, m_IgnoreElectrodeLoss);
    WriteInt(&out, m_OffSounds);
    WriteInt(&out, m_RunGameBefore);
    WriteInt(&out, m_MemoryStart);
    WriteInt(&out, m_Spare1);
    WriteInt(&out, m_Spare2);
    WriteInt(&out, m_Spare3);

    // Both files carry the login: each is replaced whole or not at all, and a failure of
    // either is a failure of the save, since 1.bin overrides config.cfg at the next start.
    if (!WriteWholeFile(path, out, true))
        return false;
    return WriteWholeFile(QString::fromLatin1(CredentialsFile), CredentialsBytes(), true);
}
