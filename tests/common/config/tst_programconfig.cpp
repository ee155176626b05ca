/*
 * Checks ProgramConfig, which saves its settings to a versioned binary file and keeps a list of
 * WorkScheme records with a current index. Login, password, respondent, EEG device and host also
 * go to a separate 1.bin. The helpers lay out config.cfg for any format version with the same
 * ConfigUtils writers, so files older than the current writer can be built by hand and loaded.
 * Each file test runs inside a TempWorkDir, and relative names such as config.cfg and 1.bin
 * resolve in that folder, as dir.read after Save shows. The cases cover scheme index repair,
 * equality and assignment, reset, round trips, permissions, older versions, 1.bin overrides,
 * truncated or oversized input and failed writes.
 */
#include "common/config/ProgramConfig.h"
#include "support/TempWorkDir.h"

#include <QFileInfo>
#include <QtTest>

namespace {

ProgramConfig changedConfig()
{
    ProgramConfig c;
    c.m_Language = 4;
    // A non-ASCII login, so both the UTF-16 and the base64 form of the string must carry more than
    // ASCII.
    c.m_Login = QStringLiteral("p\u00e4tient");
    // Contains +, / and =, which belong to the base64 alphabet, so the encoded password has to
    // decode back exactly.
    c.m_Password = QStringLiteral("s3cr+t/=");
    c.m_RespondentName = QStringLiteral("Иван");
    c.m_WebServerAddress = QStringLiteral("https://host.test:8443");
    c.m_EegEmulator = 1;
    c.m_WebEmulator = 1;
    c.m_ClassificationEmulator = 1;
    c.m_IgnoreElectrodeLoss = 1;
    c.m_ClassificatorIp = QStringLiteral("10.0.0.5");
    c.m_ClassificatorPort = 9000;
    c.m_ChatIp = QStringLiteral("0.0.0.0");
    c.m_ChatPort = 9001;
    c.m_EegAddress = QStringLiteral("7");
    c.m_CurrentScheme = 1;
    c.m_EegDeviceType = 2;
    c.m_OpenVPNPath = QStringLiteral("/opt/vpn");
    c.m_UseHTTP = 0;
    c.m_ClassificatorParams = QStringLiteral("&a=b");
    c.m_OffSounds = 1;
    c.m_RunGameBefore = 1;
    c.m_MemoryStart = 1;
    c.m_Spare1 = 1;
    c.m_Spare2 = 2;
    c.m_Spare3 = 3;
    // Two named schemes so the saved scheme list is not empty; the second one also differs in a
    // timing field.
    WorkScheme first;
    first.m_Name = QStringLiteral("one");
    WorkScheme second;
    second.m_Name = QStringLiteral("two");
    second.m_ShowStimulTime = 20;
    c.m_Schemes = {first, second};
    return c;
}

// A four-byte integer as ConfigUtils::WriteInt lays it out. This is the unit for the version,
// every count and every flag in these files, and a saved file starts with be(19).
QByteArray be(int value)
{
    QByteArray out;
    ConfigUtils::WriteInt(&out, value);
    return out;
}

// A string in the UTF-16 form ConfigUtils writes. It is used for every text field, and for login
// and password before version 17.
QByteArray utf16(const QString& text)
{
    QByteArray out;
    ConfigUtils::WriteUtf16String(&out, text);
    return out;
}

// The base64 form that login and password take from version 17 on.
QByteArray base64(const QString& text)
{
    QByteArray out;
    ConfigUtils::WriteBase64String(&out, text);
    return out;
}

// config.cfg as a writer of the given format version laid it out, field by field.
QByteArray configFile(int version, const ProgramConfig& c)
{
    // Version 17 is where login and password switch to base64; all other strings stay UTF-16.
    const bool b64 = version >= 17;
    QByteArray out = be(version);
    out += b64 ? base64(c.m_Login) : utf16(c.m_Login);
    out += b64 ? base64(c.m_Password) : utf16(c.m_Password);
    out += utf16(c.m_EegAddress) + be(c.m_EegEmulator) + be(c.m_WebEmulator) + be(c.m_ClassificationEmulator);
    out += utf16(c.m_ClassificatorIp) + be(c.m_ClassificatorPort) + utf16(c.m_ChatIp) + be(c.m_ChatPort);
    out += utf16(c.m_RespondentName) + be(c.m_CurrentScheme) + be(c.m_EegDeviceType) + utf16(c.m_WebServerAddress);
    // Each later field is appended only from the version that added it, so a file of version v
    // holds exactly the fields a reader of v expects. Versions 11 and 15 add nothing here.
    if (version >= 9)
        out += utf16(c.m_OpenVPNPath);
    if (version >= 10)
        out += be(c.m_Language);
    out += be(0); // no schemes: their records are covered by the scheme tests
    if (version >= 12)
        out += be(c.m_UseHTTP);
    if (version >= 13)
        out += utf16(c.m_ClassificatorParams);
    if (version >= 14)
        out += be(c.m_IgnoreElectrodeLoss);
    if (version >= 16)
        out += be(c.m_OffSounds) + be(c.m_RunGameBefore);
    if (version >= 18)
        out += be(c.m_MemoryStart) + be(c.m_Spare1) + be(c.m_Spare2) + be(c.m_Spare3);
    return out;
}

// The layout of 1.bin: login and password in the chosen encoding, then respondent, EEG address 3,
// device type 3 and the host. An empty host string makes a file that carries no server of its own.
QByteArray credentialsFile(bool b64, const QString& login, const QString& host)
{
    return (b64 ? base64(login) + base64(QStringLiteral("pw")) : utf16(login) + utf16(QStringLiteral("pw")))
         + utf16(QStringLiteral("Resp")) + utf16(QStringLiteral("3")) + be(3) + utf16(host);
}

} // namespace

class TestProgramConfig : public QObject
{
    Q_OBJECT

private slots:
    void currentSchemeRepairsItsIndex();
    void equalityIgnoresVersionAndRespondent();
    void assignmentKeepsTheVersion();
    void resetKeepsOrClearsCredentials();
    void saveAndLoadRoundTrip();
    void loadTwiceAppendsSchemesAgain();
    void savedFilesAreOwnerOnly();
    void olderVersionsReadTheirFields_data();
    void olderVersionsReadTheirFields();
    void versionBelow8IsRefused();
    void credentialsFileHost_data();
    void credentialsFileHost();
    void missingConfigReadsCredentialsAsBase64();
    void everyTruncationLoadsWithoutHarm();
    void hostileSchemeCountStops();
    void failedWritesAreReported();
};

void TestProgramConfig::currentSchemeRepairsItsIndex()
{
    // A fresh config has no schemes; CurrentScheme repairs that by appending a default scheme and
    // pointing the index at it.
    ProgramConfig empty;
    QVERIFY(empty.m_Schemes.isEmpty());
    QVERIFY(empty.CurrentScheme() == WorkScheme());
    QCOMPARE(empty.m_Schemes.size(), 1);
    QCOMPARE(empty.m_CurrentScheme, 0);

    ProgramConfig three = changedConfig();
    WorkScheme third;
    third.m_Name = QStringLiteral("three");
    three.m_Schemes.append(third);
    // Index 5 is past the three schemes. The test expects the first scheme back, the index reset
    // to 0 and a fourth scheme appended.
    three.m_CurrentScheme = 5;
    QCOMPARE(three.CurrentScheme().m_Name, QStringLiteral("one"));
    QCOMPARE(three.m_Schemes.size(), 4);
    QCOMPARE(three.m_CurrentScheme, 0);

    // SetCurrentScheme replaces the entry at the current index, here the third. The name stays
    // because changed is a copy of that scheme.
    three.m_CurrentScheme = 2;
    WorkScheme changed = three.CurrentScheme();
    changed.m_HideStimulTime = 33;
    three.SetCurrentScheme(changed);
    QCOMPARE(three.m_Schemes.at(2).m_HideStimulTime, 33);
    QCOMPARE(three.m_Schemes.at(2).m_Name, QStringLiteral("three"));
}

void TestProgramConfig::equalityIgnoresVersionAndRespondent()
{
    // Equality ignores m_Version and m_RespondentName. It does compare the spare fields, the
    // scheme count, each scheme's fields and the login, with case.
    const ProgramConfig a = changedConfig();
    ProgramConfig b = a;
    b.m_RespondentName = QStringLiteral("other");
    b.m_Version = 12;
    QVERIFY(a == b);
    b.m_Spare3 = 4;
    QVERIFY(a != b);
    b = a;
    b.m_Schemes.removeLast();
    QVERIFY(a != b);
    b = a;
    b.m_Schemes[1].m_MemoryColor = 2;
    QVERIFY(a != b);
    b = a;
    b.m_Login = QStringLiteral("P\u00e4tient");
    QVERIFY(a != b);
}

void TestProgramConfig::assignmentKeepsTheVersion()
{
    ProgramConfig source = changedConfig();
    source.m_Version = 12;
    // The copy constructor takes the source's version, while assignment keeps the target's 17. The
    // respondent name is copied even though equality skips it.
    const ProgramConfig copy(source);
    QCOMPARE(copy.m_Version, 12);
    ProgramConfig assigned;
    assigned.m_Version = 17;
    assigned = source;
    QCOMPARE(assigned.m_Version, 17);
    QVERIFY(assigned == source);
    QCOMPARE(assigned.m_RespondentName, source.m_RespondentName);
}

void TestProgramConfig::resetKeepsOrClearsCredentials()
{
    TempWorkDir dir;
    ProgramConfig c = changedConfig();
    // Without clearing, login and password survive. The host goes back to its default, the
    // respondent is emptied, and a single scheme named current remains.
    c.ResetToDefaults(false);
    QCOMPARE(c.m_Login, changedConfig().m_Login);
    QCOMPARE(c.m_Password, changedConfig().m_Password);
    QCOMPARE(c.m_WebServerAddress, ProgramConfig().m_WebServerAddress);
    QVERIFY(c.m_RespondentName.isEmpty());
    QCOMPARE(c.m_Schemes.size(), 1);
    QCOMPARE(c.m_Schemes.at(0).m_Name, QStringLiteral("current"));

    WorkScheme black;
    black.m_Name = QStringLiteral("Чёрная");
    black.m_BackgroundColorMainWindow = 0xFF000000;
    // black.schm lands in the working folder, and the reset below adds it as a second scheme and
    // makes it current at index 1.
    QVERIFY(black.SaveToFile(QStringLiteral("black.schm")));
    c = changedConfig();
    c.ResetToDefaults(true);
    QVERIFY(c.m_Login.isEmpty());
    QVERIFY(c.m_Password.isEmpty());
    QCOMPARE(c.m_Schemes.size(), 2);
    QCOMPARE(c.m_CurrentScheme, 1);
    QVERIFY(c.CurrentScheme() == black);

    // Overwriting black.schm with a bare version 3, below the readable 8, gets that scheme
    // refused, so only the default scheme is left at index 0.
    QVERIFY(dir.write(QStringLiteral("black.schm"), be(3)));
    c.ResetToDefaults(true);
    QCOMPARE(c.m_Schemes.size(), 1);
    QCOMPARE(c.m_CurrentScheme, 0);
}

void TestProgramConfig::saveAndLoadRoundTrip()
{
    TempWorkDir dir;
    ProgramConfig saved = changedConfig();
    // Save writes the current format, 19, whatever m_Version held, and updates the field to match.
    saved.m_Version = 12;
    QVERIFY(saved.Save(QStringLiteral("config.cfg")));
    QCOMPARE(saved.m_Version, 19);
    // The file starts with the version as a four-byte integer.
    QCOMPARE(dir.read(QStringLiteral("config.cfg")).left(4), be(19));

    ProgramConfig loaded;
    // The round trip keeps everything equality compares. The respondent is checked separately
    // because equality ignores it.
    QVERIFY(loaded.Load(QStringLiteral("config.cfg")));
    QVERIFY(loaded == saved);
    QCOMPARE(loaded.m_RespondentName, saved.m_RespondentName);
    QCOMPARE(loaded.m_Schemes.size(), 2);

    // 1.bin alone carries the credentials and the device.
    QVERIFY(QFile::remove(QStringLiteral("config.cfg")));
    ProgramConfig fromCredentials;
    // Without config.cfg, Load reports failure but still fills the fields 1.bin carries. The chat
    // port is stored only in config.cfg, so it keeps its default.
    QVERIFY(!fromCredentials.Load(QStringLiteral("config.cfg")));
    QCOMPARE(fromCredentials.m_Login, saved.m_Login);
    QCOMPARE(fromCredentials.m_Password, saved.m_Password);
    QCOMPARE(fromCredentials.m_RespondentName, saved.m_RespondentName);
    QCOMPARE(fromCredentials.m_EegAddress, saved.m_EegAddress);
    QCOMPARE(fromCredentials.m_EegDeviceType, saved.m_EegDeviceType);
    QCOMPARE(fromCredentials.m_WebServerAddress, saved.m_WebServerAddress);
    QCOMPARE(fromCredentials.m_ChatPort, ProgramConfig().m_ChatPort);
}

void TestProgramConfig::loadTwiceAppendsSchemesAgain()
{
    // Load appends the file's schemes to those already held instead of replacing them. Two saved
    // schemes read twice give four, so a reload needs a fresh config.
    TempWorkDir dir;
    QVERIFY(changedConfig().Save(QStringLiteral("config.cfg")));
    ProgramConfig c;
    QVERIFY(c.Load(QStringLiteral("config.cfg")));
    QVERIFY(c.Load(QStringLiteral("config.cfg")));
    QCOMPARE(c.m_Schemes.size(), 4);
}

void TestProgramConfig::savedFilesAreOwnerOnly()
{
    TempWorkDir dir;
    QVERIFY(changedConfig().Save(QStringLiteral("config.cfg")));
    // Only the read and write bits are masked in. Just the owner's may be set, with group and
    // others cleared, for config.cfg and for the 1.bin that Save writes next to it.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const QString& name : {QStringLiteral("config.cfg"), QStringLiteral("1.bin")}) {
        const auto permissions = QFileInfo(name).permissions()
                               & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                  | QFileDevice::WriteOther | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(permissions, ownerOnly);
    }
}

void TestProgramConfig::olderVersionsReadTheirFields_data()
{
    QTest::addColumn<int>("version");
    // Versions 11 and 15 are left out because they add no config field. 20 is newer than the
    // writer's 19 and is expected to read with the newest layout.
    for (int version : {8, 9, 10, 12, 13, 14, 16, 17, 18, 19, 20})
        QTest::newRow(qPrintable(QString::number(version))) << version;
}

void TestProgramConfig::olderVersionsReadTheirFields()
{
    QFETCH(int, version);
    TempWorkDir dir;
    const ProgramConfig source = changedConfig();
    QVERIFY(dir.write(QStringLiteral("config.cfg"), configFile(version, source)));
    // 1.bin is written in the encoding of the version, base64 from 17 on, with a non-ASCII login
    // and an empty host.
    QVERIFY(dir.write(QStringLiteral("1.bin"), credentialsFile(version >= 17, QStringLiteral("Z\u00fcrich"), QString())));

    ProgramConfig c;
    QVERIFY(c.Load(QStringLiteral("config.cfg")));
    const ProgramConfig defaults;
    // A field present in this version must match the source; a field added later must keep the
    // default.
    const auto expect = [&](int since) -> const ProgramConfig& { return version >= since ? source : defaults; };
    QCOMPARE(c.m_Version, version);
    QCOMPARE(c.m_Login, QStringLiteral("Z\u00fcrich")); // 1.bin in the form of the version
    QCOMPARE(c.m_ClassificatorIp, source.m_ClassificatorIp);
    QCOMPARE(c.m_ChatPort, source.m_ChatPort);
    QCOMPARE(c.m_WebServerAddress, source.m_WebServerAddress); // 1.bin's empty host keeps it
    QCOMPARE(c.m_OpenVPNPath, expect(9).m_OpenVPNPath);
    QCOMPARE(c.m_Language, expect(10).m_Language);
    QCOMPARE(c.m_UseHTTP, expect(12).m_UseHTTP);
    QCOMPARE(c.m_ClassificatorParams, expect(13).m_ClassificatorParams);
    QCOMPARE(c.m_IgnoreElectrodeLoss, expect(14).m_IgnoreElectrodeLoss);
    QCOMPARE(c.m_OffSounds, expect(16).m_OffSounds);
    QCOMPARE(c.m_RunGameBefore, expect(16).m_RunGameBefore);
    QCOMPARE(c.m_MemoryStart, expect(18).m_MemoryStart);
    QCOMPARE(c.m_Spare1, expect(18).m_Spare1);
    QCOMPARE(c.m_Spare3, expect(18).m_Spare3);
}

void TestProgramConfig::versionBelow8IsRefused()
{
    TempWorkDir dir;
    // A version-7 file plus a 1.bin whose login and host differ, so reading either file would
    // break the equality below.
    QVERIFY(dir.write(QStringLiteral("config.cfg"), configFile(7, changedConfig())));
    QVERIFY(dir.write(QStringLiteral("1.bin"), credentialsFile(false, QStringLiteral("x"), QStringLiteral("h"))));
    ProgramConfig c;
    QVERIFY(!c.Load(QStringLiteral("config.cfg")));
    // The version number is the only thing Load keeps from the refused file.
    QCOMPARE(c.m_Version, 7);
    c.m_Version = 19;
    QVERIFY(c == ProgramConfig()); // nothing else read, 1.bin not read
}

void TestProgramConfig::credentialsFileHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    // An empty host in 1.bin leaves config.cfg's server address, while a non-empty host replaces
    // it.
    QTest::newRow("empty host keeps config's") << QString() << QStringLiteral("https://host.test:8443");
    QTest::newRow("host replaces config's") << QStringLiteral("other.test") << QStringLiteral("other.test");
}

void TestProgramConfig::credentialsFileHost()
{
    QFETCH(QString, host);
    QFETCH(QString, expected);
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("config.cfg"), configFile(19, changedConfig())));
    QVERIFY(dir.write(QStringLiteral("1.bin"), credentialsFile(true, QStringLiteral("l"), host)));
    ProgramConfig c;
    QVERIFY(c.Load(QStringLiteral("config.cfg")));
    QCOMPARE(c.m_WebServerAddress, expected);
    // Device type and respondent come from 1.bin, overriding config.cfg's 2 and the source's name.
    QCOMPARE(c.m_EegDeviceType, 3);
    QCOMPARE(c.m_RespondentName, QStringLiteral("Resp"));
}

void TestProgramConfig::missingConfigReadsCredentialsAsBase64()
{
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("1.bin"), credentialsFile(true, QStringLiteral("b64"), QString())));
    ProgramConfig c;
    // With no config.cfg to supply a version, 1.bin is decoded as base64, the form used from
    // version 17 on.
    QVERIFY(!c.Load(QStringLiteral("config.cfg")));
    QCOMPARE(c.m_Login, QStringLiteral("b64"));
    QCOMPARE(c.m_Password, QStringLiteral("pw"));
}

void TestProgramConfig::everyTruncationLoadsWithoutHarm()
{
    TempWorkDir dir;
    QVERIFY(changedConfig().Save(QStringLiteral("saved.cfg")));
    // 1.bin is removed so that only the bytes of config.cfg decide what loads.
    QVERIFY(QFile::remove(QStringLiteral("1.bin")));
    const QByteArray full = dir.read(QStringLiteral("saved.cfg"));
    // Every prefix from empty to one byte short is tried. Load must succeed once the four-byte
    // version is present, fail below that, and never produce more than the two saved schemes.
    for (int length = 0; length < full.size(); ++length) {
        QVERIFY(dir.write(QStringLiteral("config.cfg"), full.left(length)));
        ProgramConfig c;
        const bool loaded = c.Load(QStringLiteral("config.cfg"));
        QCOMPARE(loaded, length >= 4);
        QVERIFY(c.m_Schemes.size() <= 2);
    }
}

void TestProgramConfig::hostileSchemeCountStops()
{
    TempWorkDir dir;
    ProgramConfig source = changedConfig();
    source.m_Schemes.clear();
    QByteArray bytes = configFile(19, source);
    // Working back from the end of a version-19 file: eight four-byte integers (4 * 7 + 4) and the
    // classifier parameter string follow the scheme count, so this is the count's offset.
    const int countAt = bytes.size() - 4 * 7 - utf16(source.m_ClassificatorParams).size() - 4;
    QCOMPARE(bytes.mid(countAt, 4), be(0));
    // A count of 0x7fffffff with almost no bytes behind it. Load still succeeds and reads the
    // remaining tail as at most two records.
    bytes.replace(countAt, 4, be(0x7fffffff));
    QVERIFY(dir.write(QStringLiteral("config.cfg"), bytes));
    ProgramConfig c;
    QVERIFY(c.Load(QStringLiteral("config.cfg")));
    QVERIFY(c.m_Schemes.size() <= 2); // the tail is read as at most a couple of records

    // Five MiB of one repeated byte; the test expects Load to refuse the file.
    QVERIFY(dir.write(QStringLiteral("config.cfg"), QByteArray(5 * 1024 * 1024, '\x13')));
    ProgramConfig huge;
    QVERIFY(!huge.Load(QStringLiteral("config.cfg")));
}

void TestProgramConfig::failedWritesAreReported()
{
    TempWorkDir dir;
    ProgramConfig c = changedConfig();
    // A save into a folder that does not exist fails and leaves no 1.bin behind in the working
    // folder.
    QVERIFY(!c.Save(QStringLiteral("missing/folder/config.cfg")));
    QVERIFY(!QFile::exists(QStringLiteral("1.bin")));

    // A credentials file that cannot be replaced fails the save: it would revert
    // login, device and host at the next start.
    QVERIFY(QDir().mkdir(QStringLiteral("1.bin")));
    QVERIFY(!c.Save(QStringLiteral("config.cfg")));
}

// Runs without a GUI, since only files are touched.
QTEST_GUILESS_MAIN(TestProgramConfig)
#include "tst_programconfig.moc"
