/*
 * Runs the chat client's threaded speech engine against a real speech-dispatcher that the test
 * starts for itself. The engine is tested in each listed language. initTestCase skips the whole
 * test unless Qt offers its speechd engine and PrivateSpeechService::start reports the service
 * answering with an espeak-ng module. It then points SPEECHD_ADDRESS at the private socket, so
 * every engine made later talks to that service only. start writes the configuration, links a
 * trimmed copy of espeak-ng's data, launches the process and polls its socket until it lists its
 * output modules. The service's logs are attached to the failure messages of the speaking test.
 */
#include "client/ThreadedSpeechEngine.h"

#include <QLibraryInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextToSpeech>
#include <QtTest>

namespace {

// A speech-dispatcher of the test's own, on a socket in a temporary folder with its own
// configuration and logs: its audio goes to ALSA's null device, so no sound card is needed, and
// its espeak-ng knows only the voices of the interface languages (the thousands of voice
// variants it ships take minutes to list under the sanitizers).
class PrivateSpeechService
{
public:
    // The body runs before the members are destroyed, so the process is stopped before the
    // temporary folder holding its socket and logs is removed. It asks the process to terminate
    // and kills it only if it has not finished within 10 s.
    ~PrivateSpeechService()
    {
        if (m_Process.state() != QProcess::NotRunning) {
            m_Process.terminate();
            if (!m_Process.waitForFinished(10000))
                m_Process.kill();
        }
        m_Process.waitForFinished(10000);
    }

    // Empty when the service answers; else why it cannot run on this machine.
    QString start()
    {
        // Each step returns a reason on failure, and initTestCase turns any non-empty reason into
        // a skip rather than a failure.
        const QString program = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
        if (program.isEmpty())
            return QStringLiteral("speech-dispatcher is not installed");
        const QString data = espeakData();
        if (data.isEmpty())
            return QStringLiteral("espeak-ng's data is not installed");
        if (!m_Dir.isValid())
            return QStringLiteral("no temporary folder");
        QString why = writeConfiguration();
        if (!why.isEmpty())
            return why;
        why = trimVoices(data);
        if (!why.isEmpty())
            return why;

        // ESPEAK_DATA_PATH names the parent of the trimmed espeak-ng-data, so the service sees
        // only the four linked voices. XDG_RUNTIME_DIR keeps its runtime files inside the
        // temporary folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ESPEAK_DATA_PATH"), m_Dir.filePath(QStringLiteral("espeak")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_Dir.filePath(QStringLiteral("run")));
        m_Process.setProcessEnvironment(env);
        // Output and errors go together into log/stdout.txt, which log() then reports along with
        // the service's own logs.
        m_Process.setProcessChannelMode(QProcess::MergedChannels);
        m_Process.setStandardOutputFile(m_Dir.filePath(QStringLiteral("log/stdout.txt")));
        // Single-process mode; it ends by itself 30 s after its last client should the test die.
        m_Process.start(program, {QStringLiteral("-s"), QStringLiteral("-t"), QStringLiteral("30"),
                                  QStringLiteral("-c"), QStringLiteral("unix_socket"), QStringLiteral("-S"),
                                  socketPath(), QStringLiteral("-C"), m_Dir.filePath(QStringLiteral("conf")),
                                  QStringLiteral("-L"), m_Dir.filePath(QStringLiteral("log")), QStringLiteral("-P"),
                                  m_Dir.filePath(QStringLiteral("run/speech-dispatcher.pid"))});
        if (!m_Process.waitForStarted(10000))
            return QStringLiteral("speech-dispatcher does not start: ") + m_Process.errorString();

        // The loop polls every 100 ms for up to 20 s and stops early if the process exits. Each
        // outputModules call can itself block for up to 1 s to connect and 5 s to read.
        QDeadlineTimer deadline(20000);
        QStringList modules;
        while (!deadline.hasExpired() && m_Process.state() == QProcess::Running) {
            modules = outputModules();
            if (!modules.isEmpty())
                break;
            QThread::msleep(100);
        }
        // This covers a process that died, a socket that never answered and a module list without
        // espeak-ng alike, since in the first two cases modules stays empty.
        if (!modules.contains(QStringLiteral("espeak-ng")))
            return QStringLiteral("speech-dispatcher offers no espeak-ng here (modules: %1); its log:\n%2")
                .arg(modules.join(QLatin1Char(',')), log());
        return QString();
    }

    QString socketPath() const { return m_Dir.filePath(QStringLiteral("run/speechd.sock")); }

    // Only the last 4000 bytes of each file are kept, prefixed by the file name, so failure
    // messages stay short.
    QString log() const
    {
        QString text;
        const QDir logs(m_Dir.filePath(QStringLiteral("log")));
        for (const QString& name : logs.entryList(QDir::Files)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += name + QStringLiteral(":\n") + QString::fromUtf8(file.readAll().right(4000));
        }
        return text;
    }

private:
    // The roots are tried in order, and the first espeak-ng-data folder that holds a phontab file
    // wins.
    static QString espeakData()
    {
        const QStringList roots{QLibraryInfo::location(QLibraryInfo::LibrariesPath), QStringLiteral("/usr/lib"),
                                QStringLiteral("/usr/share")};
        for (const QString& root : roots) {
            const QString dir = root + QStringLiteral("/espeak-ng-data");
            if (QFileInfo::exists(dir + QStringLiteral("/phontab")))
                return dir;
        }
        return QString();
    }

    QString writeConfiguration()
    {
        // mkpath also creates the parents, so making conf/modules makes conf too.
        for (const char* sub : {"conf/modules", "log", "run"}) {
            if (!QDir().mkpath(m_Dir.filePath(QLatin1String(sub))))
                return QStringLiteral("cannot make ") + QLatin1String(sub);
        }
        QFile conf(m_Dir.filePath(QStringLiteral("conf/speechd.conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write speechd.conf");
        conf.write("AudioOutputMethod \"alsa\"\n"
                   "AudioALSADevice \"null\"\n"
                   "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                   "DefaultModule espeak-ng\n"
                   "LogLevel 3\n");
        // The module's configuration file is created empty, but it must exist because speechd.conf
        // names it.
        QFile module(m_Dir.filePath(QStringLiteral("conf/modules/espeak-ng.conf")));
        if (!module.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write espeak-ng.conf");
        return QString();
    }

    // espeak-ng's data with the languages of the interface only, and none of its voice variants.
    QString trimVoices(const QString& data)
    {
        // Every entry except lang and voices is symlinked as it stands, and a failed link there is
        // not reported. Voice variants live under voices, so leaving that folder out drops all of
        // them.
        const QDir source(data);
        const QString target = m_Dir.filePath(QStringLiteral("espeak/espeak-ng-data"));
        // The language folders must exist before the four voice files can be linked into them.
        if (!QDir().mkpath(target + QStringLiteral("/lang/zle")) || !QDir().mkpath(target + QStringLiteral("/lang/gmw")))
            return QStringLiteral("cannot make the voice folder");
        const QStringList entries = source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& name : entries) {
            if (name == QLatin1String("lang") || name == QLatin1String("voices"))
                continue;
            QFile::link(source.filePath(name), target + QLatin1Char('/') + name);
        }
        // Unlike the other entries, a missing voice is reported, since the test rows need Russian
        // and English.
        for (const char* voice : {"lang/zle/ru", "lang/gmw/en", "lang/gmw/en-US", "lang/gmw/de"}) {
            if (!QFile::link(source.filePath(QLatin1String(voice)), target + QLatin1Char('/') + QLatin1String(voice)))
                return QStringLiteral("espeak-ng has no ") + QLatin1String(voice);
        }
        return QString();
    }

    // The service's output modules, asked over its own protocol; empty while it does not answer.
    QStringList outputModules() const
    {
        // A reply such as "250-espeak-ng" then "250 OK MODULE LIST SENT" yields {"espeak-ng"}. A
        // bare "250-" has no name after the dash and is skipped.
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (!socket.waitForConnected(1000))
            return {};
        socket.write("LIST OUTPUT_MODULES\r\n");
        QStringList modules;
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            // The loop stops once the remaining time passes with no new line; the modules read so
            // far are then discarded.
            if (!socket.canReadLine() && !socket.waitForReadyRead(int(deadline.remainingTime())))
                break;
            while (socket.canReadLine()) {
                const QByteArray line = socket.readLine().trimmed();
                // "250-name" per module, then "250 OK ..." (or an error code with a space).
                if (line.size() > 4 && line.at(3) == '-')
                    modules << QString::fromUtf8(line.mid(4));
                else if (line.size() >= 4 && line.at(3) == ' ')
                    return modules;
            }
        }
        // Without a final status line the list counts as incomplete and comes back empty, so start
        // keeps polling.
        return {};
    }

    QTemporaryDir m_Dir;
    QProcess m_Process;
};

} // namespace

class TestQtSpeechEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsVoicesAndSpeaks_data();
    void listsVoicesAndSpeaks();

private:
    // The service is made once and serves every data row, so the engine of each row reaches the
    // same process.
    std::unique_ptr<PrivateSpeechService> m_Service;
};

void TestQtSpeechEngine::initTestCase()
{
    if (!QTextToSpeech::availableEngines().contains(QLatin1String("speechd")))
        QSKIP("Qt's speech-dispatcher plug-in (qtspeech5-speechd-plugin) is not installed");
    m_Service = std::make_unique<PrivateSpeechService>();
    const QString why = m_Service->start();
    if (!why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("No speech service can start here: ") + why));
    // The address must be set before any engine is made, which holds because the test functions
    // run only after initTestCase.
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + QFile::encodeName(m_Service->socketPath()));
}

void TestQtSpeechEngine::listsVoicesAndSpeaks_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << QStringLiteral("У меня болит левое плечо");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                             << QStringLiteral("My left shoulder hurts");
}

// The engine the chat client makes, on its own thread, against a real speech service.
void TestQtSpeechEngine::listsVoicesAndSpeaks()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, phrase);

    ThreadedSpeechEngine engine;
    // The spy records every state the engine reports, including the states passed before the
    // phrase is spoken.
    QSignalSpy states(&engine, &SpeechEngine::stateChanged);
    engine.setLocale(locale);
    engine.setVolume(1.0);
    // Starting is given 60 s, since the engine loads its plug-in and lists voices on its own
    // thread.
    QTRY_VERIFY_WITH_TIMEOUT(engine.isStarted(), 60000);
    QCOMPARE(engine.name(), QStringLiteral("speechd"));
    QVERIFY2(engine.state() == SpeechEngine::Ready, qPrintable(m_Service->log()));
    QVERIFY2(!engine.voices().isEmpty(), qPrintable(m_Service->log()));

    engine.setVoice(0);
    // Clearing drops the start-up states, so only changes caused by say() are searched.
    states.clear();
    engine.say(phrase);
    // Scanning the recorded changes catches a Speaking phase that has already ended by the time of
    // the check, which a poll of engine.state() alone could miss.
    const auto reached = [&states](SpeechEngine::State state) {
        for (const QList<QVariant>& change : states) {
            if (change.at(0).value<SpeechEngine::State>() == state)
                return true;
        }
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(reached(SpeechEngine::Speaking), qPrintable(m_Service->log()), 30000);
    // After speaking, the engine must return to Ready, which shows that the phrase ran to its end.
    QTRY_COMPARE_WITH_TIMEOUT(engine.state(), SpeechEngine::Ready, 30000);
}

// The engine needs only a core application and no GUI.
QTEST_GUILESS_MAIN(TestQtSpeechEngine)
#include "tst_qtspeechengine.moc"
