#include "common/config/ProgramConfig.h"
#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/devices/TarnDevice.h"
#include "support/ClassifierPeer.h"
#include "support/HttpPeer.h"
#include "support/TarnHeadsetPeer.h"
#include "support/TempWorkDir.h"

#include <QDate>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTime>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString ProgramFolder = QFileInfo(QStringLiteral(SENNOVARA_GAME_EXE)).absolutePath();

// The day's log of the built program, in "logs" beside it.
QString programLogPath()
{
    return ProgramFolder + QStringLiteral("/logs/") + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))
           + QStringLiteral(".log");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QJsonObject> events(const HttpPeer& peer, const QByteArray& code)
{
    QList<QJsonObject> out;
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        if (request.formValue("event") == code)
            out << QJsonDocument::fromJson(request.formValue("extra_data")).object();
    }
    return out;
}

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    // Qt's offscreen platform never releases its screen; in a separate process the leak checker
    // cannot tell that from ours (the window's own code is checked by the in-process tests).
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// The time of day at the start of the first log line that holds text.
QTime lineTime(const QString& log, const QString& text)
{
    const int at = log.indexOf(text);
    if (at < 0)
        return QTime();
    const int start = log.lastIndexOf(QLatin1Char('\n'), at) + 1;
    return QTime::fromString(log.mid(start, 12), QStringLiteral("hh:mm:ss.zzz"));
}

// The game run as the built program on a Tarn headset, a classifier and a server, all on
// loopback, in a working directory of its own.
class GameSession
{
public:
    GameSession()
        : m_Headset(TarnHeadsetPeer::Tarn(), TarnDevice::DefaultPort)
    {
        // Every electrode on.
        m_Headset.setResistances({100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
        m_Headset.setInterval(40);
    }

    ~GameSession()
    {
        if (m_Program.state() != QProcess::NotRunning) {
            m_Program.kill();
            m_Program.waitForFinished(10000);
        }
    }

    bool start()
    {
        if (m_Headset.port() == 0) {
            qWarning("The headset's port %d is taken", int(TarnDevice::DefaultPort));
            return false;
        }
        if (!m_Server.start() || !m_Classifier.listen())
            return false;
        m_Server.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
        m_Server.replyJson("POST", "/api/login/", "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}");
        m_Server.replyJson("POST", "/api/get_user_info/",
                           "{\"status\":\"OK\",\"data\":{\"user_id\":7,\"first_name\":\"Anna\"}}");
        m_Server.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");

        ProgramConfig config;
        config.m_WebServerAddress = m_Server.url();
        config.m_Language = 1;
        config.m_Login = QStringLiteral("patient");
        config.m_Password = QStringLiteral("secret");
        config.m_EegDeviceType = EegDeviceType::Tarn;
        config.m_EegAddress = QStringLiteral("127.0.0.1");
        config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
        config.m_ClassificatorPort = m_Classifier.port();
        config.m_ChatPort = 0;
        if (!config.Save(QStringLiteral("config.cfg")))
            return false;
        // The translation the program loads from its working directory.
        if (!QFile::copy(ProgramFolder + QStringLiteral("/sennovaragame_en.qm"),
                         m_Dir.filePath(QStringLiteral("sennovaragame_en.qm"))))
            return false;

        m_LogStart = QFileInfo(programLogPath()).size();
        m_Program.setWorkingDirectory(m_Dir.path());
        m_Program.setProcessEnvironment(programEnvironment());
        m_Program.setStandardErrorFile(m_Dir.filePath(QStringLiteral("stderr.txt")));
        m_Program.start(QStringLiteral(SENNOVARA_GAME_EXE), QStringList());
        return m_Program.waitForStarted(10000);
    }

    bool signal(int signalNumber) { return ::kill(pid_t(m_Program.processId()), signalNumber) == 0; }

    // The recordings started so far, in the order the log names them.
    QStringList recordings() const
    {
        QStringList out;
        const QRegularExpression line(QStringLiteral("Начинаем запись данных с ЭЭГ в файл: '([^']*)'"));
        auto it = line.globalMatch(log());
        while (it.hasNext())
            out << it.next().captured(1);
        return out;
    }

    QProcess& program() { return m_Program; }
    QByteArray errors() const { return readFile(m_Dir.filePath(QStringLiteral("stderr.txt"))).right(900); }
    HttpPeer& server() { return m_Server; }
    TarnHeadsetPeer& headset() { return m_Headset; }
    const TempWorkDir& dir() const { return m_Dir; }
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
    ClassifierPeer m_Classifier;
    QProcess m_Program;
    qint64 m_LogStart = 0;
};

} // namespace

// The game's start-up, its EEG session and its end, run as the built program.
class TestGameMain : public QObject
{
    Q_OBJECT

private slots:
    void secondProgramExitsWithOne();
    void headsetSessionIsRecordedWatchedAndClosedBySignal();
};

void TestGameMain::secondProgramExitsWithOne()
{
    TempWorkDir dir;
    QLockFile running(QStringLiteral("sennovara.lock"));
    QVERIFY(running.tryLock(0));

    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.setProcessEnvironment(programEnvironment());
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(SENNOVARA_GAME_EXE), QStringList());
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    // It waited for the lock before it gave up.
    QVERIFY2(clock.elapsed() >= 4500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(program.readAllStandardError().contains("An instance of the application is already running!"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("progress.dat"))));
}

void TestGameMain::headsetSessionIsRecordedWatchedAndClosedBySignal()
{
    GameSession session;
    QVERIFY(session.start());

    // Start-up: the log, the translation, then the start screen 200 ms after the request.
    QTRY_VERIFY2_WITH_TIMEOUT(session.log().contains(QStringLiteral("Отображение нового окна #13\n")),
                              qPrintable(session.log().right(2000) + session.errors()), 30000);
    QString log = session.log();
    QVERIFY(log.contains(QStringLiteral(" new session: ")));
    QVERIFY(log.contains(QStringLiteral("Инициализация приложения (обучающая программа)...\n")));
    QVERIFY(log.contains(QStringLiteral("Загрузка файла перевода:'sennovaragame_en'\n")));
    QVERIFY(!log.contains(QStringLiteral("Ошибка загрузки файла перевода")));
    const QTime shown = lineTime(log, QStringLiteral("Отображение нового окна #13\n"));
    const QTime device = lineTime(log, QStringLiteral("Подключение ЭЭГ...\n"));
    QVERIFY(shown.isValid() && device.isValid());
    // The log stamps its lines when its own thread writes them, and a loaded machine delays
    // the first ones most: only the order is read here (the delay is timed in-process).
    QVERIFY2(device.msecsTo(shown) >= 0, qPrintable(log.right(2000)));

    // The login, then the first samples start the recording in the respondent's folder.
    QTRY_COMPARE_WITH_TIMEOUT(events(session.server(), "1").size(), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(session.recordings().size(), 1, 20000);
    const QString first = session.recordings().first();
    const QString folder = session.dir().path() + QStringLiteral("/Saved/patient/Anna/")
                           + QDate::currentDate().toString(QStringLiteral("MM_dd_yyyy"));
    QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(folder).absoluteFilePath());
    QVERIFY2(QRegularExpression(QStringLiteral("^Anna_\\d\\d_\\d\\d_\\d\\d\\.bdf$")).match(QFileInfo(first).fileName()).hasMatch(),
             qPrintable(first));
    QTRY_VERIFY(QFileInfo(first).size() > 0);
    // The wireless report of the network headset goes to the log only.
    log = session.log();
    QVERIFY(log.contains(QStringLiteral("Информация о подключенной WLAN сети:\n"))
            || log.contains(QStringLiteral("***WARNING!!! Не удалось получить информацию о подключенной WLAN сети!!!\n")));
    QCOMPARE(events(session.server(), "2003").size(), 0);

    // P3 off: reported after more than 100 blocks, as the game's server reports expect.
    session.headset().setResistances({5000000, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    QTRY_COMPARE_WITH_TIMEOUT(events(session.server(), "2001").size(), 1, 30000);
    const QJsonObject detached = events(session.server(), "2001").first();
    QCOMPARE(detached.value(QStringLiteral("offlist")).toString(), QStringLiteral("_P3_"));
    QCOMPARE(detached.value(QStringLiteral("window")).toInt(), 6);
    session.headset().setResistances({100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    QTRY_COMPARE_WITH_TIMEOUT(events(session.server(), "2002").size(), 1, 20000);

    // Silence: the signal is lost after 3.5 s; the headset back, a new recording starts.
    session.headset().setInterval(0);
    QTRY_VERIFY_WITH_TIMEOUT(session.log().contains(QStringLiteral("***WARNING!!! Обнаружен отвал ЭЭГ\n")), 20000);
    session.headset().setInterval(40);
    QTRY_COMPARE_WITH_TIMEOUT(session.recordings().size(), 2, 40000);
    QVERIFY(session.recordings().at(1) != first);

    // The first recording's stimulus log holds its start whole.
    QString stimulusLog = first;
    stimulusLog.replace(QStringLiteral(".bdf"), QStringLiteral("_info.csv"));
    const QByteArray markers = readFile(stimulusLog);
    QVERIFY2(markers.endsWith('\n') && markers.split('\n').size() >= 3, markers.constData());

    QVERIFY(session.signal(SIGTERM));
    QVERIFY(session.program().waitForFinished(20000));
    QCOMPARE(session.program().exitStatus(), QProcess::NormalExit);
    QVERIFY2(session.program().exitCode() == 0,
             qPrintable(QString::number(session.program().exitCode()) + QLatin1Char(' ') + session.errors()));
    log = session.log();
    QVERIFY(log.contains(QStringLiteral("Получен сигнал SIGTERM, закрытие программы\n")));
    QCOMPARE(log.count(QStringLiteral("Закрытие формы обучающей программы\n")), 1);
    QCOMPARE(events(session.server(), "2").size(), 1);
    QCOMPARE(session.dir().read(QStringLiteral("progress.dat")), QByteArray("0"));
}

QTEST_GUILESS_MAIN(TestGameMain)
#include "tst_gamemain.moc"
