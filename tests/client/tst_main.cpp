#include "common/config/ProgramConfig.h"
#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/devices/TarnDevice.h"
#include "support/ClassifierPeer.h"
#include "support/ClosingPeer.h"
#include "support/HttpPeer.h"
#include "support/IndependentEdfReader.h"
#include "support/TarnHeadsetPeer.h"
#include "support/TempWorkDir.h"

#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// The day's log of the built program, in "logs" beside it.
QString programLogPath()
{
    return QFileInfo(QStringLiteral(SENNOVARA_CLIENT_EXE)).absolutePath() + QStringLiteral("/logs/")
           + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".log");
}

// The server's side of a session: the patient "patient" logs in as user 7, "Anna".
void serveSession(HttpPeer& peer)
{
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    peer.replyJson("POST", "/api/login/", "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}");
    peer.replyJson("POST", "/api/get_user_info/", "{\"status\":\"OK\",\"data\":{\"user_id\":7,\"first_name\":\"Anna\"}}");
    peer.replyJson("GET", "/api/contact/", "{\"status\":\"OK\",\"contacts\":{}}");
    peer.replyJson("GET", "/core/api/chat/", "{\"count\":0,\"results\":[]}");
    peer.replyJson("GET", "/core/api/unread_messages_inchats/", "{\"status\":\"OK\",\"all_unreaded_in_chats\":{}}");
    peer.replyJson("GET", "/api/news/channels", "{\"status\":\"OK\",\"data\":{}}");
    peer.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
}

QList<HttpPeerRequest> events(const HttpPeer& peer, const QByteArray& code)
{
    QList<HttpPeerRequest> out;
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        if (request.formValue("event") == code)
            out << request;
    }
    return out;
}

// The times of the flash records (type 3) of a stimulus log's text.
QList<qint64> flashTimes(const QByteArray& text)
{
    QList<qint64> times;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(';');
        if (fields.size() == 5 && fields.at(1).trimmed() == "3")
            times << fields.at(0).toLongLong();
    }
    return times;
}

// Every line of a stimulus log is whole: the header, then records of five fields.
bool linesAreWhole(const QByteArray& text, QByteArray* bad)
{
    // Flashes and selections have five fields, a recording start four.
    static const QRegularExpression record(QStringLiteral("^-?\\d+; -?\\d+; [^;]*(; [^;]*)?; -?\\d+$"));
    if (!text.endsWith('\n')) {
        *bad = text.right(40);
        return false;
    }
    const QList<QByteArray> lines = text.left(text.size() - 1).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const bool ok = i == 0 ? lines.at(i) == "time; type; yes/no; cells id; win id"
                               : record.match(QString::fromLatin1(lines.at(i))).hasMatch();
        if (!ok) {
            *bad = lines.at(i);
            return false;
        }
    }
    return true;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The chat client run as the built program on a Tarn headset, a classifier and a server, all
// on loopback, in a working directory of its own. A mute headset takes every connection on the
// headset's port and never sends a byte, as a headset gone flat.
class ClientSession
{
public:
    enum class Headset { Answering, Mute };

    explicit ClientSession(Headset headset = Headset::Answering)
        : m_Headset(TarnHeadsetPeer::Tarn(), headset == Headset::Answering ? TarnDevice::DefaultPort : 0)
        , m_HeadsetKind(headset)
    {
        if (headset == Headset::Mute) {
            m_MuteHeadset.setSilent(true);
            m_MuteHeadsetStarted = m_MuteHeadset.start(TarnDevice::DefaultPort);
        }
    }

    ~ClientSession()
    {
        if (m_Program.state() != QProcess::NotRunning) {
            m_Program.kill();
            m_Program.waitForFinished(10000);
        }
    }

    // With a port, the server is not there yet: the program is told that port, and the server
    // comes with serverBack().
    bool start(quint16 awayServerPort = 0)
    {
        const bool headsetThere =
            m_HeadsetKind == Headset::Answering ? m_Headset.port() != 0 : m_MuteHeadsetStarted;
        if (!headsetThere) {
            qWarning("The headset's port %d is taken", int(TarnDevice::DefaultPort));
            return false;
        }
        if ((awayServerPort == 0 && !m_Server.start()) || !m_Classifier.listen())
            return false;
        serveSession(m_Server);
        m_Classifier.answerCell(QList<int>{}, 0);

        ProgramConfig config;
        config.m_WebServerAddress =
            awayServerPort == 0 ? m_Server.url() : QStringLiteral("http://127.0.0.1:%1").arg(awayServerPort);
        config.m_Language = 1;
        config.m_Login = QStringLiteral("patient");
        config.m_Password = QStringLiteral("secret");
        config.m_EegDeviceType = EegDeviceType::Tarn;
        config.m_EegAddress = QStringLiteral("127.0.0.1");
        config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
        config.m_ClassificatorPort = m_Classifier.port();
        config.m_UseHTTP = 0;
        // Any free local port: the window tests that run beside this one listen on the default.
        config.m_ChatPort = 0;
        WorkScheme scheme;
        scheme.m_HideDialogDelay = 1;
        config.m_Schemes = {scheme};
        if (!config.Save(QStringLiteral("config.cfg")))
            return false;

        m_LogStart = QFileInfo(programLogPath()).size();
        m_Program.setWorkingDirectory(m_Dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        // Qt's offscreen platform never releases its screen and what hangs on it; in a separate
        // process the leak checker cannot tell those from ours (the window's own code is checked
        // for leaks by the tests that host it), so it stays off here and exit statuses are ours.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_Program.setProcessEnvironment(env);
        m_Program.setStandardErrorFile(m_Dir.filePath(QStringLiteral("stderr.txt")));
        m_Program.start(QStringLiteral(SENNOVARA_CLIENT_EXE), QStringList());
        return m_Program.waitForStarted(10000);
    }

    // The recording's stimulus log once it holds `flashes` flashes.
    bool waitForFlashes(int flashes)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 90000 && m_Program.state() == QProcess::Running) {
            if (m_StimulusLog.isEmpty()) {
                QDirIterator it(m_Dir.filePath(QStringLiteral("Saved")), {QStringLiteral("*_info.csv")}, QDir::Files,
                                QDirIterator::Subdirectories);
                if (it.hasNext())
                    m_StimulusLog = it.next();
            }
            if (!m_StimulusLog.isEmpty() && flashTimes(readFile(m_StimulusLog)).size() >= flashes)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    bool serverBack(quint16 port) { return m_Server.start(port); }

    bool signal(int signalNumber) { return ::kill(pid_t(m_Program.processId()), signalNumber) == 0; }

    QString stimulusLog() const { return m_StimulusLog; }
    QString recording() const
    {
        QString path = m_StimulusLog;
        return path.replace(QStringLiteral("_info.csv"), QStringLiteral(".bdf"));
    }
    QProcess& program() { return m_Program; }
    QByteArray errors() const { return readFile(m_Dir.filePath(QStringLiteral("stderr.txt"))).right(900); }
    HttpPeer& server() { return m_Server; }
    TarnHeadsetPeer& headset() { return m_Headset; }
    const ClosingPeer& muteHeadset() const { return m_MuteHeadset; }
    ClassifierPeer& classifier() { return m_Classifier; }
    QString log() const
    {
        QFile file(programLogPath());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(qMin(m_LogStart, file.size())))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

private:
    TempWorkDir m_Dir;
    HttpPeer m_Server;
    TarnHeadsetPeer m_Headset;
    Headset m_HeadsetKind;
    ClosingPeer m_MuteHeadset;
    bool m_MuteHeadsetStarted = false;
    ClassifierPeer m_Classifier;
    QProcess m_Program;
    QString m_StimulusLog;
    qint64 m_LogStart = 0;
};

// The BDF header's record count against what the file holds.
bool recordCountMatchesSize(const QString& path, QString* why)
{
    IndependentEdfReader reader;
    if (!reader.Read(path)) {
        *why = reader.Error();
        return false;
    }
    const QByteArray header = readFile(path).left(256);
    const qint64 headerBytes = header.mid(184, 8).trimmed().toLongLong();
    const qint64 records = header.mid(236, 8).trimmed().toLongLong();
    qint64 recordBytes = 0;
    for (const IndependentEdfReader::Signal& s : reader.Signals())
        recordBytes += 3 * s.samplesPerRecord;
    const qint64 size = QFileInfo(path).size();
    *why = QStringLiteral("header %1, records %2 of %3 bytes, size %4, reader %5")
               .arg(headerBytes)
               .arg(records)
               .arg(recordBytes)
               .arg(size)
               .arg(reader.RecordCount());
    return reader.IsBdf() && records > 0 && recordBytes > 0 && records == reader.RecordCount()
           && headerBytes + records * recordBytes == size;
}

} // namespace

// The chat client's start-up and its end, run as the built program.
class TestClientMain : public QObject
{
    Q_OBJECT

private slots:
    void secondProgramExitsWithOne();
    void signalClosesTheSessionLikeItsWindow_data();
    void signalClosesTheSessionLikeItsWindow();
    void signalDuringAConnectToAMuteHeadsetClosesAtOnce();
    void killedSessionKeepsItsStimulusLog();
    void unwritableStimulusLogIsWrittenOnceWritableAgain();
    void clientComesOnlineWhenTheServerDoes();
};

void TestClientMain::secondProgramExitsWithOne()
{
    TempWorkDir dir;
    QLockFile running(QStringLiteral("sennovara.lock"));
    QVERIFY(running.tryLock(0));

    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(SENNOVARA_CLIENT_EXE), QStringList());
    QVERIFY(program.waitForStarted(10000));
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    // It waited for the lock before giving up.
    QVERIFY2(clock.elapsed() >= 4900, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(program.readAllStandardError().contains("Launch error: An instance of the application is already running!"));
}

void TestClientMain::signalClosesTheSessionLikeItsWindow_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("name");
    QTest::newRow("kill") << int(SIGTERM) << QStringLiteral("SIGTERM");
    QTest::newRow("Ctrl+C") << int(SIGINT) << QStringLiteral("SIGINT");
}

void TestClientMain::signalClosesTheSessionLikeItsWindow()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, name);
    ClientSession session;
    QVERIFY(session.start());
    QVERIFY(session.waitForFlashes(10));
    const QByteArray onDisk = readFile(session.stimulusLog());

    QElapsedTimer clock;
    clock.start();
    QVERIFY(session.signal(signalNumber));
    QVERIFY(session.program().waitForFinished(20000));
    const qint64 closingMs = clock.elapsed();
    QCOMPARE(session.program().exitStatus(), QProcess::NormalExit);
    QVERIFY2(session.program().exitCode() == 0,
             qPrintable(QString::number(session.program().exitCode()) + QLatin1Char(' ') + session.errors()));
    QVERIFY2(closingMs < 3000, qPrintable(QString::number(closingMs)));

    // The closing ran, in order, from the signal on.
    const QString log = session.log();
    const int signalAt = log.indexOf(QStringLiteral("Получен сигнал %1, закрытие программы\n").arg(name));
    const int closingAt = log.indexOf(QStringLiteral("Закрытие формы чата\n"));
    const int notesAt = log.indexOf(QStringLiteral("Сохранение заметок...\n"));
    const int serverAt = log.indexOf(QStringLiteral("WebService.Завершение: выполнено заданий: "));
    QVERIFY2(signalAt >= 0 && signalAt < closingAt && closingAt < notesAt && notesAt < serverAt, qPrintable(log.right(3000)));
    QCOMPARE(log.count(QStringLiteral("Закрытие формы чата\n")), 1);

    // The server heard of the closing.
    const QList<HttpPeerRequest> closing = events(session.server(), "2");
    QCOMPARE(closing.size(), 1);
    QVERIFY(closing.first().formValue("extra_data").contains("\"window\""));

    // The stimulus log grew from what was on disk at the signal by at most the last second.
    const QByteArray final = readFile(session.stimulusLog());
    QVERIFY(final.startsWith(onDisk));
    QByteArray bad;
    QVERIFY2(linesAreWhole(final, &bad), bad.constData());
    const QList<qint64> before = flashTimes(onDisk);
    const QList<qint64> after = flashTimes(final);
    QVERIFY(after.size() >= before.size());
    QVERIFY2(after.last() - before.last() < 2000, qPrintable(QStringLiteral("%1 %2").arg(before.last()).arg(after.last())));

    QString why;
    QVERIFY2(recordCountMatchesSize(session.recording(), &why), qPrintable(why));
}

// A headset that takes the connection and never sends holds the device's open for seconds; a
// signal then closes the program without waiting for that.
void TestClientMain::signalDuringAConnectToAMuteHeadsetClosesAtOnce()
{
    ClientSession session(ClientSession::Headset::Mute);
    QVERIFY(session.start());
    QTRY_VERIFY_WITH_TIMEOUT(session.muteHeadset().connections() >= 1, 60000);
    // Well into the device's wait for the headset's first bytes, which lasts seconds.
    QTest::qWait(2000);
    QCOMPARE(session.program().state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(session.signal(SIGTERM));
    QVERIFY(session.program().waitForFinished(20000));
    const qint64 closingMs = clock.elapsed();
    QCOMPARE(session.program().exitStatus(), QProcess::NormalExit);
    QVERIFY2(session.program().exitCode() == 0,
             qPrintable(QString::number(session.program().exitCode()) + QLatin1Char(' ') + session.errors()));
    QVERIFY2(closingMs < 1000, qPrintable(QString::number(closingMs)));
}

void TestClientMain::killedSessionKeepsItsStimulusLog()
{
    ClientSession session;
    QVERIFY(session.start());
    QVERIFY(session.waitForFlashes(10));
    // Flashes go on; a few more flushes come while the test watches.
    const int seen = flashTimes(readFile(session.stimulusLog())).size();
    QVERIFY(session.waitForFlashes(seen + 10));
    const QDateTime killedAt = QDateTime::currentDateTimeUtc();
    QVERIFY(session.signal(SIGKILL));
    QVERIFY(session.program().waitForFinished(20000));
    QCOMPARE(session.program().exitStatus(), QProcess::CrashExit);

    const QByteArray text = readFile(session.stimulusLog());
    QByteArray bad;
    QVERIFY2(linesAreWhole(text, &bad), bad.constData());
    QVERIFY(flashTimes(text).size() >= seen + 10);
    QVERIFY(QFileInfo::exists(session.recording()));
    // The log was last written within about a second (and one flash) of the kill.
    const qint64 sinceWrite = QFileInfo(session.stimulusLog()).lastModified().toUTC().msecsTo(killedAt);
    QVERIFY2(sinceWrite < 2500, qPrintable(QString::number(sinceWrite)));
}

void TestClientMain::unwritableStimulusLogIsWrittenOnceWritableAgain()
{
    ClientSession session;
    QVERIFY(session.start());
    QVERIFY(session.waitForFlashes(5));
    const QString path = session.stimulusLog();
    const qint64 lastBefore = flashTimes(readFile(path)).last();

    // A folder takes the file's place; the program may write the file again in between.
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo(path).isDir() && clock.elapsed() < 10000) {
        QFile::remove(path);
        QDir().mkdir(path);
    }
    QVERIFY(QFileInfo(path).isDir());
    const QString failed = QStringLiteral("***ERROR!!! Не удалось записать журнал стимулов");
    QTRY_VERIFY_WITH_TIMEOUT(session.log().contains(failed), 10000);
    // Held for a few more tries.
    QTest::qWait(2500);
    QVERIFY(QDir(path).removeRecursively());

    QTRY_VERIFY_WITH_TIMEOUT(flashTimes(readFile(path)).size() >= 10, 10000);
    QVERIFY(session.signal(SIGTERM));
    QVERIFY(session.program().waitForFinished(20000));
    QVERIFY2(session.program().exitCode() == 0,
             qPrintable(QString::number(session.program().exitCode()) + QLatin1Char(' ') + session.errors()));

    const QByteArray text = readFile(path);
    QByteArray bad;
    QVERIFY2(linesAreWhole(text, &bad), bad.constData());
    // The records held while the folder stood there came out first: they span the wait.
    const QList<qint64> times = flashTimes(text);
    QVERIFY2(times.first() <= lastBefore + 1500 && times.last() - times.first() >= 2500,
             qPrintable(QStringLiteral("%1 %2 %3").arg(lastBefore).arg(times.first()).arg(times.last())));
    const QString log = session.log();
    QCOMPARE(log.count(failed), 1);
    QVERIFY(log.contains(QStringLiteral("записан после ошибки, отброшено записей: 0\n")));
}

void TestClientMain::clientComesOnlineWhenTheServerDoes()
{
    // The server's machine is up, its service is not: connections are taken and closed.
    ClosingPeer standIn;
    QVERIFY(standIn.start());
    const quint16 port = standIn.port();
    ClientSession session;
    // Every electrode on: the choice waits for no electrode report.
    session.headset().setResistances({100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    QVERIFY(session.start(port));
    // Every answer names the start cell.
    session.classifier().answerCell(QList<int>{0}, 0);
    QElapsedTimer outage;
    outage.start();
    QTRY_VERIFY_WITH_TIMEOUT(session.log().contains(QStringLiteral("WebService: нет связи с сервером (")), 20000);
    while (outage.elapsed() < 25000 && session.program().state() == QProcess::Running)
        QTest::qWait(100);
    QCOMPARE(session.program().state(), QProcess::Running);
    // Patient tries: neither a storm of connections nor of log lines.
    QVERIFY2(standIn.connections() <= 20, qPrintable(QString::number(standIn.connections())));
    const int lines = session.log().count(QLatin1Char('\n'));
    QVERIFY2(lines <= 200, qPrintable(session.log().right(4000)));
    QCOMPARE(session.log().count(QStringLiteral("WebService: сервер снова на связи")), 0);

    // The service starts on the same port.
    standIn.stop();
    QVERIFY(session.serverBack(port));
    QElapsedTimer back;
    back.start();
    // The start screen's cell 0, chosen by the classifier, opens the main menu.
    QTRY_VERIFY2_WITH_TIMEOUT(session.log().contains(QStringLiteral("Отображение нового окна #2\n")),
                              qPrintable(session.log().right(3000)), 35000);
    QVERIFY2(back.elapsed() <= 35000, qPrintable(QString::number(back.elapsed())));
    HttpPeer& server = session.server();
    QCOMPARE(server.count("/api/login/"), 1);
    QCOMPARE(server.count("/api/contact/"), 1);
    QCOMPARE(server.count("/core/api/chat/"), 1);
    QCOMPARE(server.count("/api/news/channels"), 1);
    QCOMPARE(events(server, "1").size(), 1);

    QVERIFY(session.signal(SIGTERM));
    QVERIFY(session.program().waitForFinished(20000));
    QVERIFY2(session.program().exitCode() == 0,
             qPrintable(QString::number(session.program().exitCode()) + QLatin1Char(' ') + session.errors()));
}

QTEST_GUILESS_MAIN(TestClientMain)
#include "tst_main.moc"
