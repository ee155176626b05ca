#pragma once

#include "ConfigUtils.h"
#include "WorkScheme.h"

#include <QList>
#include <QString>

// The settings of a program: connections, device, language, debugging and game options,
// and the list of work schemes. Each main window holds one; read from config.cfg and 1.bin.
class ProgramConfig : public ConfigUtils
{
public:
    static constexpr int CurrentVersion = 19;
    static const char* const DefaultServerHost;
    static const char* const CredentialsFile;

    ProgramConfig() = default;
    ProgramConfig(const ProgramConfig&) = default;
    // Copies every setting but keeps this object's format version.
    ProgramConfig& operator=(const ProgramConfig& other);
    ~ProgramConfig() override = default;

    bool operator==(const ProgramConfig& other) const;
    bool operator!=(const ProgramConfig& other) const { return !(*this == other); }

    WorkScheme CurrentScheme();
    void SetCurrentScheme(const WorkScheme& scheme);
    void EnsureDefaultSchemes();
    void ResetToDefaults(const bool& resetCredentials);

    bool Load(const QString& path);
    // The fields of config.cfg already read, without the credentials file; false for a
    // version this program cannot read.
    bool ReadSettings(const QByteArray& bytes);
    void LoadCredentials();
    // The fields of 1.bin already read, in the encoding of m_Version.
    void ReadCredentials(const QByteArray& bytes);
    bool Save(const QString& path);

    // The classifier is reached through the server client (HTTP) rather than over UDP: asked
    // for, with a server to carry it. What a program sends the classifier follows
    // ClassifierOverHttp; the game's results request and its HTTP answers follow this alone.
    bool ClassifierHttpConfigured() const { return m_UseHTTP != 0 && m_WebEmulator == 0; }
    // The flashes' blocks and the control packets go over HTTP: configured so, and the
    // classifier not emulated.
    bool ClassifierOverHttp() const { return ClassifierHttpConfigured() && m_ClassificationEmulator == 0; }

    int m_Version = CurrentVersion;
    int m_Language = 1;
    QString m_Login;
    QString m_Password;
    QString m_RespondentName;
    QString m_WebServerAddress = QString::fromLatin1(DefaultServerHost);
    int m_EegEmulator = 0;
    int m_WebEmulator = 0;
    int m_ClassificationEmulator = 0;
    int m_IgnoreElectrodeLoss = 0;
    QString m_ClassificatorIp = QStringLiteral("127.0.0.1");
    int m_ClassificatorPort = 8090;
    QString m_ChatIp = QStringLiteral("127.0.0.1");
    int m_ChatPort = 8091;
    QString m_EegAddress = QStringLiteral("192.168.127.125");
    int m_CurrentScheme = 0;
    int m_EegDeviceType = 4;
    QString m_OpenVPNPath;
    int m_UseHTTP = 1;
    QString m_ClassificatorParams;
    int m_OffSounds = 0;
    int m_RunGameBefore = 0;
    int m_MemoryStart = 0;
    int m_Spare1 = 2000;
    int m_Spare2 = 4000;
    int m_Spare3 = 10000;
    QList<WorkScheme> m_Schemes;

private:
    QByteArray CredentialsBytes() const;
};
