#include "common/config/ProgramConfig.h"
#include "common/eeg/EegDeviceTypes.h"
#include "support/ClassifierPeer.h"
#include "support/HttpPeer.h"
#include "support/IndependentEdfReader.h"
#include "support/TempWorkDir.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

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

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The environment of the program: no screen, no leak checker (Qt's offscreen platform keeps
// what hangs on its screen), and the driver's simulated amplifiers.
QProcessEnvironment programEnvironment(const QString& simulation, const QString& runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("QZDKTV_SIMULATE"), simulation);
    // The driver's locks on the simulated amplifiers stay with this program.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    // The program finds the driver beside itself, as it would where it is installed.
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    return env;
}

} // namespace

// The chat client run as the built program on a QZD amplifier (device 3) of the driver's
// simulation, with a classifier and a server on loopback.
class TestQzdClient : public QObject
{
    Q_OBJECT

private slots:
    void recordsBdfUnderSaved_data()
    {
        QTest::addColumn<QString>("simulation");
        QTest::addColumn<int>("rate");
        // Input 3 is out of range: a sample is missing in every frame.
        QTest::newRow("answered") << "amp:model=2:pattern:toolarge=3:blank=calibration" << 1000;
        // The reconnection opens the amplifier as the first connection does: at 1000 Hz, not at
        // the device's own 250 Hz, so its recording and its two-second epochs keep their rate.
        QTest::newRow("first start unanswered") << "amp:model=2:pattern:toolarge=3:blank=calibration:noreplyonce=1"
                                                << 1000;
    }

    void recordsBdfUnderSaved()
    {
        QFETCH(QString, simulation);
        QFETCH(int, rate);
        const qint64 recordSize = 162 * rate + 24;
        TempWorkDir dir;
        HttpPeer server;
        ClassifierPeer classifier;
        QVERIFY(server.start());
        QVERIFY(classifier.listen());
        serveSession(server);
        classifier.answerCell(QList<int>{}, 0);

        ProgramConfig config;
        config.m_WebServerAddress = server.url();
        config.m_Language = 1;
        config.m_Login = QStringLiteral("patient");
        config.m_Password = QStringLiteral("secret");
        config.m_EegDeviceType = EegDeviceType::QZD52;
        config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
        config.m_ClassificatorPort = classifier.port();
        config.m_UseHTTP = 0;
        config.m_ChatPort = 0;
        WorkScheme scheme;
        scheme.m_HideDialogDelay = 1;
        config.m_Schemes = {scheme};
        QVERIFY(config.Save(QStringLiteral("config.cfg")));

        const QDate started = QDate::currentDate();
        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.setProcessEnvironment(programEnvironment(simulation, dir.path()));
        program.setStandardErrorFile(dir.filePath(QStringLiteral("stderr.txt")));
        program.start(QStringLiteral(SENNOVARA_CLIENT_EXE), QStringList());
        QVERIFY(program.waitForStarted(10000));

        // The first batch of ten one-second records reaches the file.
        const qint64 header = 256 * 56;
        QString recording;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 120000 && program.state() == QProcess::Running) {
            if (recording.isEmpty()) {
                QDirIterator it(dir.filePath(QStringLiteral("Saved")), {QStringLiteral("*.bdf")}, QDir::Files,
                                QDirIterator::Subdirectories);
                if (it.hasNext())
                    recording = it.next();
            }
            if (!recording.isEmpty() && QFileInfo(recording).size() >= header + 10 * recordSize)
                break;
            QTest::qWait(50);
        }
        QVERIFY2(!recording.isEmpty() && QFileInfo(recording).size() >= header + 10 * recordSize,
                 readFile(dir.filePath("stderr.txt")).right(900).constData());

        // A termination closes the session like its window: the recording is completed.
        QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(recording), qPrintable(reader.Error()));
        QVERIFY(reader.IsBdf());
        QVERIFY(reader.RecordCount() >= 10);
        QCOMPARE(reader.Signals().size(), 55);
        QCOMPARE(reader.Signals()[0].samplesPerRecord, rate);
        QCOMPARE(QFileInfo(recording).size(), header + recordSize * reader.RecordCount());
        const QVector<int>& counter = reader.Signals()[53].digital;
        for (int s = 1; s < 10 * rate; ++s)
            QCOMPARE(counter[s], (counter[s - 1] + 1) & 0xFFFFFF);

        // The day's log beside the program states the recording's missing samples, one a
        // frame; the filler of the last record is none of them.
        const QString logs = QFileInfo(QStringLiteral(SENNOVARA_CLIENT_EXE)).absolutePath() + QStringLiteral("/logs/");
        const auto dayLog = [&](const QDate& day) {
            return QString::fromUtf8(readFile(logs + day.toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".log")));
        };
        // The program keeps the file of the day it started, which midnight may have changed.
        QString log = dayLog(started);
        if (QDate::currentDate() != started)
            log += dayLog(QDate::currentDate());
        QStringList lines;
        for (const QString& line : log.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("пропущено отсчётов")) && line.contains(QDir(dir.path()).dirName()))
                lines << line;
        }
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QFileInfo(recording).fileName()), qPrintable(lines[0]));
        const qint64 missing = lines[0].section(QLatin1Char(' '), -1).toLongLong();
        QVERIFY2(missing > (reader.RecordCount() - 1) * rate && missing <= reader.RecordCount() * rate,
                 qPrintable(lines[0]));
    }

    void missingDriverEndsTheProgram()
    {
        TempWorkDir dir;
        ProgramConfig config;
        config.m_EegDeviceType = EegDeviceType::QZD52;
        config.m_ChatPort = 0;
        QVERIFY(config.Save(QStringLiteral("config.cfg")));
        // The program alone in a folder: no driver library beside it, none on the search path.
        const QString copy = dir.filePath(QStringLiteral("sennovara"));
        if (::link(SENNOVARA_CLIENT_EXE, copy.toLocal8Bit().constData()) != 0)
            QVERIFY(QFile::copy(QStringLiteral(SENNOVARA_CLIENT_EXE), copy));

        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.setProcessEnvironment(programEnvironment(QString(), dir.path()));
        program.start(copy, QStringList());
        QVERIFY(program.waitForStarted(10000));
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(program.exitCode() != 0);
        QVERIFY(program.readAllStandardError().contains("Critical error!: QZDKTV.dll is not found!!!"));
    }
};

QTEST_GUILESS_MAIN(TestQzdClient)
#include "tst_qzdclient.moc"
