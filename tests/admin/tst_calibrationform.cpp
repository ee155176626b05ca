#include "admin/console/CalibrationForm.h"
#include "admin/console/CalibrationHost.h"
#include "resources/admin/AdminResources.h"
#include "common/config/ProgramConfig.h"
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/services/CLogger.h"
#include "common/services/DataNetworkWorker.h"
#include "common/services/WebService.h"
#include "support/ClassifierPeer.h"
#include "support/HttpClassifierPeer.h"
#include "support/HttpPeer.h"
#include "support/IndependentEdfReader.h"
#include "support/ScriptedEegDevice.h"
#include "support/TempWorkDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSemaphore>
#include <QtTest>

#include <memory>

namespace {

// What the form showed, call by call.
class RecordingView : public CalibrationView
{
public:
    bool hasRoot() const override { return true; }
    void init() override { ++inits; }
    void setBtn(int id, const QString&, const QString&, int) override { cells = qMax(cells, id + 1); }
    void setBtn2(int id, const QString&, const QString& picture, const QString&, int) override
    {
        cells = qMax(cells, id + 1);
        pictures.append(picture);
    }
    void flashBtn(int id) override { lit.append(id); }
    void unFlashAllBtns() override
    {
        if (!lit.isEmpty())
            flashes.append(lit);
        lit.clear();
    }
    void showBtn(int id) override
    {
        if (shownTargets.isEmpty() || shownTargets.constLast() != id)
            shownTargets.append(id);
    }
    void showDialog(const QString& text) override
    {
        dialog = text;
        buttons = false;
    }
    void showDialogWithButtons(const QString& text) override
    {
        dialog = text;
        buttons = true;
    }
    void hideDialog() override
    {
        dialog.clear();
        buttons = false;
    }
    void destroyDialog() override {}
    void setDialogBtnsText(const QString& a, const QString& b, const QString& c) override
    {
        buttonTexts = QStringList{a, b, c};
    }
    void setProgress(int percent) override { progress.append(percent); }
    void changeConnectionState(int) override {}
    QQuickItem* root() const override { return nullptr; }

    int inits = 0;
    int cells = 0;
    QStringList pictures;
    QList<int> lit;
    QList<QList<int>> flashes;
    QList<int> shownTargets;
    QString dialog;
    bool buttons = false;
    QStringList buttonTexts;
    QList<int> progress;
};

// The console's main window as the form sees it, with a clock the test moves.
class Host : public CalibrationHost
{
public:
    ProgramConfig& GetConfig() override { return config; }
    CLogger* GetLogger() override { return &logger; }
    VexoEegDevice* GetEegDevice() override { return eeg; }
    void ShowScreen(int screen) override { screens.append(screen); }
    void StartChat() override { ++chats; }
    void ResetCalibrationResult() override { ++resets; }
    void SetCalibrationResult(int cl0, int cl1) override { results.append({cl0, cl1}); }
    void onCalibrationEnd(int cl0, int cl1) override { ended.append({cl0, cl1}); }
    // Answers as the console's window does, from the event loop, once the device has opened.
    void ConnectEeg(QObject* context, std::function<void(bool)> done) override
    {
        connects.append(now);
        QMetaObject::invokeMethod(context, [done, result = connectResult] { done(result); }, Qt::QueuedConnection);
    }
    void DisconnectEeg() override { ++disconnects; }
    qint64 MonotonicMs() override { return now; }
    qint64 MainTickDueMs() override { return now - lateMs; }
    QString WorkDir() override { return dir.path(); }
    QDateTime CurrentDateTime() override { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 0)).addMSecs(now); }

    TempWorkDir dir;
    ProgramConfig config;
    CLogger logger;
    VexoEegDevice* eeg = nullptr;
    qint64 now = 100000;
    int tickMs = 10;
    // How late the tick now running came after it was due.
    qint64 lateMs = 0;
    QList<int> screens;
    int chats = 0;
    int resets = 0;
    QList<QPair<int, int>> results;
    QList<QPair<int, int>> ended;
    QList<qint64> connects;
    int disconnects = 0;
    bool connectResult = true;
};

// A form over a host and a recording view, with a classifier peer on loopback.
struct Fixture
{
    Host host;
    ClassifierPeer peer;
    RecordingView* view = nullptr;
    std::unique_ptr<CalibrationForm> form;
    // Rows of the emulated device: keys 1-10, status bits all set, time on the host clock.
    bool scriptedEeg = false;
    double status = 1023;
    QString classifierUrl = QStringLiteral("http://127.0.0.1:1/classify");

    Fixture()
    {
        ProgramConfig& c = host.config;
        c.m_WebEmulator = 1;
        c.m_EegEmulator = 1;
        c.m_ClassificationEmulator = 0;
        c.m_UseHTTP = 0;
        c.m_EegDeviceType = 4;
        c.m_ClassificatorIp = QStringLiteral("127.0.0.1");
        c.m_ChatIp = QStringLiteral("127.0.0.1");
        c.m_ChatPort = 0;
        c.m_OffSounds = 1;
        c.m_Login = QStringLiteral("operator");
        c.m_RespondentName = QStringLiteral("Anna");
        c.m_Schemes = {WorkScheme()};
        c.m_CurrentScheme = 0;
        WorkScheme& s = c.m_Schemes[0];
        s.m_HideDialogDelay = 1;
        s.m_CalibButtonsCheck = 2;
        s.m_CalibCirclesCount = 1;
        s.m_CheckboardParadigm = 1;
        s.m_CheckboardParadigmStimulusCount = 15;
        s.m_CalibrationRelaxTime = 0;
        peer.answerWith([this](const ClassifierRequest& request) -> QList<QByteArray> {
            if (request.typeWord == 100 && acceptReset)
                return {ClassifierPeer::reply(request.packetNumber, {}, -100)};
            if (request.typeWord == 200)
                return {ClassifierPeer::reply(request.packetNumber, {}, qint16(-(200 + 100 * cl0 + cl1)))};
            return {};
        });
    }
    WorkScheme& scheme() { return host.config.m_Schemes[0]; }

    bool start()
    {
        if (!peer.listen())
            return false;
        host.config.m_ClassificatorPort = peer.port();
        view = new RecordingView;
        form = std::make_unique<CalibrationForm>(&host, classifierUrl, nullptr, view);
        form->onTimerShow();
        // The log-in runs off the GUI thread; the calibration starts once it has ended.
        return QTest::qWaitFor([this] { return !form->isLoggingIn(); }, 10000);
    }

    VEXO_EEG_DATA_LIST block(int samples)
    {
        VEXO_EEG_DATA_LIST out;
        for (int i = 0; i < samples; ++i) {
            QMap<int, double> sample;
            for (int key = 1; key <= 8; ++key)
                sample.insert(key, key);
            sample.insert(9, status);
            sample.insert(10, double(host.now - 10 + i));
            out.append(sample);
        }
        return out;
    }

    // One 10 ms tick of both of the host's timers; with a scripted device, ten samples.
    void tick()
    {
        host.now += host.tickMs;
        if (scriptedEeg)
            form->onNewEegData(4, block(10));
        form->onTimerEeg();
        form->onMainTimer();
        // The peers and the link read their sockets as they would between the host's ticks.
        QCoreApplication::processEvents();
    }
    // Ticks until the condition holds, at most `limit` ticks; false when it never did.
    template <typename Condition>
    bool tickUntil(Condition condition, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            tick();
        }
        return condition();
    }
    QList<ClassifierRequest> requestsOfType(quint16 type) const
    {
        QList<ClassifierRequest> out;
        for (const ClassifierRequest& request : peer.requests())
            if (request.typeWord == type)
                out.append(request);
        return out;
    }

    bool acceptReset = true;
    int cl0 = 73;
    int cl1 = 45;
};

QList<QByteArray> eventCodes(const HttpPeer& peer)
{
    QList<QByteArray> out;
    for (const HttpPeerRequest& request : peer.requests("/api/event/"))
        out.append(request.formValue("event"));
    return out;
}

// The event's parameters, without the "source" the server client adds to every event.
QJsonObject eventExtra(const HttpPeer& peer, int index)
{
    QJsonObject extra =
        QJsonDocument::fromJson(peer.requests("/api/event/").at(index).formValue("extra_data")).object();
    if (extra.take(QStringLiteral("source")) != QJsonValue(QStringLiteral("admin")))
        extra.insert(QStringLiteral("source"), QStringLiteral("not the console's"));
    return extra;
}

void serveSession(HttpPeer& http)
{
    http.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    http.replyJson("POST", "/api/login/", "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}");
    http.replyJson("POST", "/api/get_user_info/", "{\"status\":\"OK\",\"data\":{\"user_id\":7,\"first_name\":\"Anna\"}}");
    http.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
    http.replyJson("POST", "/core/api/classificatorbdf/", "{\"status\":\"OK\"}");
}


// A stimulus log's lines after the header, each without its time, and the times: false when
// a time is not a number or goes back.
bool readStimulusLog(const QString& path, QList<QByteArray>* lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> all = file.readAll().split('\n');
    if (all.size() < 2 || all.takeFirst() != "time; type; yes/no; cells id; win id" || !all.takeLast().isEmpty())
        return false;
    qint64 last = -1;
    for (const QByteArray& line : qAsConst(all)) {
        const int cut = line.indexOf("; ");
        bool number = false;
        const qint64 time = line.left(cut).toLongLong(&number);
        if (cut < 0 || !number || time < last)
            return false;
        last = time;
        lines->append(line.mid(cut + 2));
    }
    return true;
}

// What the log of one run must say after the times: its start, each target shown and the
// groups flashed for it (1 when the target was among them), then the result, which carries
// no figures.
QList<QByteArray> expectedStimulusLog(const RecordingView& view, int flashesPerTarget)
{
    QList<QByteArray> out{"-1; ; -1"};
    for (int t = 0; t < view.shownTargets.size(); ++t) {
        const int target = view.shownTargets.at(t);
        out.append("1; 0; " + QByteArray::number(target) + "; -1");
        for (int i = t * flashesPerTarget; i < (t + 1) * flashesPerTarget && i < view.flashes.size(); ++i) {
            QList<QByteArray> cells;
            for (int cell : view.flashes.at(i))
                cells.append(QByteArray::number(cell));
            out.append("2; " + QByteArray(view.flashes.at(i).contains(target) ? "1" : "0") + "; " + cells.join(", ")
                       + "; -1");
        }
    }
    out.append("11; 0; 0; -1");
    return out;
}

} // namespace

class TestCalibrationForm : public QObject
{
    Q_OBJECT

private slots:
    void resetIsResentUntilAnswered_data();
    void resetIsResentUntilAnswered();
    void wholeCalibrationOverUdp();
    void wholeCalibrationOverHttp();
    void unansweredResetStopsAtFirstFlash();
    void restsComeBeforeTargetsSevenAndThirteen();
    void flashAndPauseTimesGiveA200msPeriod_data();
    void flashAndPauseTimesGiveA200msPeriod();
    void flashesKeepTheTimelineThroughLateTicksAndAStall();
    void spaceShortensARest();
    void detachedElectrodeRaisesAlarmAndRecovers();
    void silentEegAlarmsAndReconnects();
    void degenerateSchemesStillCalibrate_data();
    void degenerateSchemesStillCalibrate();
    void pictureCalibrationShowsSixteenPictures();
    void outsideNamesStayInsideSaved();
    void buttonsOfTheResult();
    void serverEventsAndUpload_data();
    void serverEventsAndUpload();
    void failedLoginEventCarriesNoPassword();
    void unreachableServerStopsWithTheConnectionMessage();
    void loginWaitsOffTheGuiThread_data();
    void loginWaitsOffTheGuiThread();
    void consoleScreensLoad_data();
    void consoleScreensLoad();
};

void TestCalibrationForm::resetIsResentUntilAnswered_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("rows");

    QTest::newRow("network headset") << 4 << 1000;
    QTest::newRow("serial headset") << 2 << 2000;
}

void TestCalibrationForm::resetIsResentUntilAnswered()
{
    QFETCH(int, deviceType);
    QFETCH(int, rows);

    Fixture f;
    f.acceptReset = false;
    f.host.config.m_EegDeviceType = deviceType;
    QVERIFY(f.start());
    QVERIFY(f.peer.waitForRequests(1));
    const ClassifierRequest first = f.peer.requests().at(0);
    QCOMPARE(first.bytes.size(), 46 + 32 * rows);
    QCOMPARE(first.bytes.mid(44, 2), QByteArray("\x64\x00", 2));
    // No stimulus, zero samples.
    QCOMPARE(first.bytes.mid(4, 40), QByteArray(40, '\xff'));
    QCOMPARE(first.bytes.mid(46), QByteArray(32 * rows, '\0'));
    QCOMPARE(f.host.resets, 1);

    // The link's checks run on the host's clock: a second on, the same packet goes again.
    f.host.now += 1001;
    QVERIFY(f.peer.waitForRequests(2));
    QCOMPARE(f.peer.requests().at(1).bytes, first.bytes);

    f.acceptReset = true;
    f.host.now += 1001;
    QVERIFY(f.peer.waitForRequests(3));
    QTRY_COMPARE(f.form->classifierLink()->pendingCount(), 0);
    const int sent = f.peer.requests().size();
    f.host.now += 3000;
    QTest::qWait(250);
    QCOMPARE(f.peer.requests().size(), sent);
}

void TestCalibrationForm::wholeCalibrationOverUdp()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.peer.waitForRequests(1));
    QTRY_COMPARE(f.form->classifierLink()->pendingCount(), 0);

    // Countdown, target, pause, five groups per target (45 cells, 15 per flash, one cycle),
    // then the epochs: 1000 rows each at 11 emulated rows a tick.
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_MESSAGE; }, 5000));
    QCOMPARE(f.form->message(), QStringLiteral("Жду результатов калибровки..."));
    QVERIFY(f.peer.waitForRequests(1 + 6 + 1));
    QTRY_VERIFY(!f.host.results.isEmpty());
    QCOMPARE(f.host.results.constFirst(), qMakePair(73, 45));
    QCOMPARE(f.host.ended, (QList<QPair<int, int>>{{73, 45}}));

    // Three groups of 15 per target (45 cells, one cycle), in the order they flashed.
    QList<ClassifierRequest> epochs;
    for (const ClassifierRequest& request : f.peer.requests())
        if (request.typeWord == 10 || request.typeWord == 11)
            epochs.append(request);
    QCOMPARE(epochs.size(), 6);
    QCOMPARE(f.view->flashes.size(), 6);
    QCOMPARE(f.view->shownTargets.size(), 2);
    // Every epoch says whether the target of its time was among its cells.
    for (int i = 0; i < epochs.size(); ++i) {
        const ClassifierRequest& epoch = epochs.at(i);
        QCOMPARE(epoch.bytes.size(), 46 + 32 * 1000);
        QCOMPARE(epoch.stimulusIds(), f.view->flashes.at(i));
        const bool targetFlashed = epoch.stimulusIds().contains(f.view->shownTargets.at(i / 3));
        QCOMPARE(epoch.typeWord, quint16(targetFlashed ? 11 : 10));
    }
    // The results request only after the last epoch.
    const QList<ClassifierRequest> all = f.peer.requests();
    QCOMPARE(all.constLast().typeWord, quint16(200));
    QCOMPARE(f.requestsOfType(200).size(), 1);
    QCOMPARE(all.constLast().bytes.size(), 46 + 32 * 1000);
    QCOMPARE(f.view->progress, (QList<int>{0, 50, 100}));

    f.tick();
    QCOMPARE(f.view->dialog, QStringLiteral("Точность калибровки 73/45"));
    QVERIFY(f.view->buttons);
    QCOMPARE(f.view->buttonTexts, (QStringList{"Повтор", "В чат", "Назад"}));

    // The recording's stimulus log, written out with the result.
    const QString log = f.form->stimulusLogFile();
    const QString folder = QDir(f.host.dir.path()).absolutePath() + QStringLiteral("/Saved/operator/Anna/03_07_2026/");
    QVERIFY2(log.startsWith(folder + QStringLiteral("Anna_09_")), qPrintable(log));
    QVERIFY(log.endsWith(QStringLiteral("_info.csv")));
    QCOMPARE(f.form->recordingFile(), log.left(log.size() - 9) + QStringLiteral(".bdf"));
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.at(0), QByteArray("time; type; yes/no; cells id; win id"));
    QVERIFY(lines.at(1).endsWith("; -1; ; -1"));
    QVERIFY(lines.at(2).contains("; 1; 0; "));
    QVERIFY(lines.at(3).contains("; 2; "));

    // The result's line reaches the file when the form goes; then every line is as it must be.
    const QList<QByteArray> expected = expectedStimulusLog(*f.view, 3);
    f.form.reset();
    // What the form left to send goes out without it.
    WebService::WaitForDetachedShutdowns();
    QList<QByteArray> written;
    QVERIFY(readStimulusLog(log, &written));
    QCOMPARE(written, expected);
}

void TestCalibrationForm::unansweredResetStopsAtFirstFlash()
{
    Fixture f;
    f.acceptReset = false;
    QVERIFY(f.start());
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_MESSAGE; }, 2000));
    QCOMPARE(f.form->message(), QStringLiteral("Не получен ответ классификатора!"));
    QVERIFY(!f.form->resultShown());
    QVERIFY(f.view->flashes.isEmpty() && f.view->lit.isEmpty());
    // A later answer leaves it stopped.
    f.acceptReset = true;
    f.host.now += 1001;
    QTRY_COMPARE(f.form->classifierLink()->pendingCount(), 0);
    for (int i = 0; i < 300; ++i)
        f.tick();
    QCOMPARE(f.form->state(), int(CalibrationForm::STATE_MESSAGE));
    QCOMPARE(f.view->dialog, QStringLiteral("Не получен ответ классификатора!"));
}

void TestCalibrationForm::restsComeBeforeTargetsSevenAndThirteen()
{
    Fixture f;
    f.host.config.m_ClassificationEmulator = 1;
    f.scheme().m_CalibButtonsCheck = 18;
    f.scheme().m_CalibrationRelaxTime = 2;
    f.scheme().m_CheckboardParadigmStimulusCount = 45;
    // Coarser ticks: only whole seconds and the order of the targets matter here.
    f.host.tickMs = 50;
    QVERIFY(f.start());

    // The target number at which each rest begins: the target taken just before it.
    QList<int> restsBefore;
    int previousState = f.form->state();
    for (int i = 0; i < 20000 && f.form->state() != CalibrationForm::STATE_MESSAGE; ++i) {
        f.tick();
        const int state = f.form->state();
        if (state == CalibrationForm::STATE_COUNTDOWN && previousState != CalibrationForm::STATE_COUNTDOWN)
            restsBefore.append(18 - f.form->targets().targets().size());
        previousState = state;
    }
    QCOMPARE(f.form->message(), QStringLiteral("Жду результатов калибровки..."));
    QCOMPARE(restsBefore, (QList<int>{7, 13}));
    QList<int> progress;
    for (int step = 0; step <= 85; step += 5)
        progress.append(step);
    progress.append(100);
    QCOMPARE(f.view->progress, progress);
}

void TestCalibrationForm::flashAndPauseTimesGiveA200msPeriod_data()
{
    QTest::addColumn<int>("flash");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("periodTicks");

    QTest::newRow("13 and 6") << 13 << 6 << 20;
    QTest::newRow("no pause") << 13 << 0 << 14;
}

void TestCalibrationForm::flashAndPauseTimesGiveA200msPeriod()
{
    QFETCH(int, flash);
    QFETCH(int, pause);
    QFETCH(int, periodTicks);

    Fixture f;
    f.host.config.m_ClassificationEmulator = 1;
    f.scheme().m_ShowStimulTime = flash;
    f.scheme().m_HideStimulTime = pause;
    f.scheme().m_CalibCirclesCount = 3;
    f.scheme().m_CheckboardParadigmStimulusCount = 5;
    QVERIFY(f.start());
    QVERIFY(f.tickUntil([&] { return !f.view->lit.isEmpty(); }, 2000));

    // Ticks at which a group lights, and at which all go dark.
    QList<int> lights;
    QList<int> darks;
    for (int t = 0; t < 100; ++t) {
        const bool wasLit = !f.view->lit.isEmpty();
        f.tick();
        if (!wasLit && !f.view->lit.isEmpty())
            lights.append(t);
        if (wasLit && f.view->lit.isEmpty())
            darks.append(t);
    }
    QVERIFY(lights.size() >= 4);
    for (int i = 1; i < lights.size(); ++i)
        QCOMPARE(lights.at(i) - lights.at(i - 1), periodTicks);
    // Dark at the first tick past the flash time (the first tick here is the flash's second).
    QVERIFY(!darks.isEmpty());
    QCOMPARE(darks.at(0), flash - 1);
}

void TestCalibrationForm::flashesKeepTheTimelineThroughLateTicksAndAStall()
{
    Fixture f;
    f.host.config.m_ClassificationEmulator = 1;
    f.scheme().m_CalibCirclesCount = 5;
    f.scheme().m_CheckboardParadigmStimulusCount = 5;
    QVERIFY(f.start());
    const auto shown = [&] { return f.view->flashes.size() + (f.view->lit.isEmpty() ? 0 : 1); };
    QVERIFY(f.tickUntil([&] { return shown() > 0; }, 2000));
    const qint64 t0 = f.host.now;

    // Milliseconds after the first onset at which each flash and each end was shown. The ticks
    // due at 400 (an onset) and 530 (a flash end) come 9 and 4 ms late, and the GUI thread
    // stalls from 800 to 1250, over two onsets.
    QList<qint64> onsets{0};
    QList<qint64> ends;
    for (qint64 due = 10; due <= 1700; due += 10) {
        if (due > 800 && due < 1250)
            continue;
        f.host.lateMs = due == 400 ? 9 : due == 530 ? 4 : 0;
        f.host.tickMs = int(t0 + due + f.host.lateMs - f.host.now);
        const int before = shown();
        const bool wasLit = !f.view->lit.isEmpty();
        f.tick();
        if (shown() > before)
            onsets.append(f.host.now - t0);
        if (wasLit && f.view->lit.isEmpty())
            ends.append(f.host.now - t0);
    }
    // A 200 ms period, 130 ms lit: the late ticks move only their own transition; the later
    // onset of the stall is shown at once, the one before it is skipped, and the flash shown
    // late still ends on time.
    QCOMPARE(onsets, (QList<qint64>{0, 200, 409, 600, 800, 1250, 1400, 1600}));
    QCOMPARE(ends, (QList<qint64>{130, 330, 534, 730, 1330, 1530}));
}

void TestCalibrationForm::spaceShortensARest()
{
    Fixture f;
    f.host.config.m_ClassificationEmulator = 1;
    f.scheme().m_CalibButtonsCheck = 6;
    f.scheme().m_CalibrationRelaxTime = 15;
    f.scheme().m_CheckboardParadigmStimulusCount = 45;
    QVERIFY(f.start());

    // Space outside a rest changes nothing and never reaches the screen.
    QKeyEvent early(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QVERIFY(f.form->eventFilter(f.form->quickWidget(), &early));
    QCOMPARE(f.form->restSecondsLeft(), 0);

    QVERIFY(f.tickUntil([&] { return f.form->restSecondsLeft() > 0; }, 5000));
    QCOMPARE(f.form->restSecondsLeft(), 15);
    const qint64 restStart = f.host.now;
    for (int i = 0; i < 30; ++i)
        f.tick();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QVERIFY(f.form->eventFilter(f.form->quickWidget(), &space));
    QCOMPARE(f.form->restSecondsLeft(), 1);
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_TARGET; }, 2000));
    const qint64 took = f.host.now - restStart;
    QVERIFY2(took >= 1000 && took <= 1020, qPrintable(QString::number(took)));
}

void TestCalibrationForm::detachedElectrodeRaisesAlarmAndRecovers()
{
    HttpPeer http;
    QVERIFY(http.start());
    serveSession(http);

    Fixture f;
    f.host.config.m_WebEmulator = 0;
    f.host.config.m_WebServerAddress = http.url();
    f.host.config.m_ClassificationEmulator = 1;
    f.host.config.m_EegEmulator = 0;
    f.scriptedEeg = true;
    f.scheme().m_CalibCirclesCount = 20;
    QVERIFY(f.start());
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_FLASHING; }, 2000));

    // P3 is key 2 on device type 4: its status bit clear for 101 blocks in a row.
    f.status = 1023 & ~(1 << 2);
    for (int i = 0; i < 100; ++i)
        f.tick();
    QVERIFY(f.form->state() != CalibrationForm::STATE_ALERT);
    f.tick();
    QCOMPARE(f.form->state(), int(CalibrationForm::STATE_ALERT));
    QCOMPARE(f.form->message(), QStringLiteral("Следующие контакты отошли:  P3 "));
    f.tick();
    QCOMPARE(f.view->dialog, QStringLiteral("Следующие контакты отошли:  P3 "));

    // A clean block ends it; flashing resumes after the 2 s pause.
    f.status = 1023;
    f.tick();
    QCOMPARE(f.form->state(), int(CalibrationForm::STATE_BEFORE_FLASHING));
    const qint64 cleared = f.host.now;
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_FLASHING; }, 500));
    const qint64 paused = f.host.now - cleared;
    QVERIFY2(paused >= 2000 && paused <= 2010, qPrintable(QString::number(paused)));

    // The server hears of both, with the electrodes that went.
    f.form.reset();
    // What the form left to send goes out without it.
    WebService::WaitForDetachedShutdowns();
    const QList<QByteArray> codes = eventCodes(http);
    const int off = codes.indexOf("2001");
    QVERIFY(off >= 0);
    QCOMPARE(codes.mid(off, 2), (QList<QByteArray>{"2001", "2002"}));
    QCOMPARE(codes.count("2001"), 1);
    QCOMPARE(eventExtra(http, off), (QJsonObject{{"window", 6}, {"charges", 0}, {"offlist", "_P3_"}}));
    QCOMPARE(eventExtra(http, off + 1), (QJsonObject{{"window", 6}, {"charges", 0}}));
}

void TestCalibrationForm::silentEegAlarmsAndReconnects()
{
    Fixture f;
    f.host.config.m_ClassificationEmulator = 1;
    f.host.config.m_EegEmulator = 0;
    f.host.connectResult = false;
    f.scriptedEeg = true;
    f.scheme().m_CalibCirclesCount = 50;
    QVERIFY(f.start());
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_FLASHING; }, 2000));
    const QString firstRecording = f.form->recordingFile();
    QVERIFY(!firstRecording.isEmpty());

    // The block of the last scripted tick came before its EEG tick, which counts 1.
    f.scriptedEeg = false;
    for (int i = 0; i < 349; ++i)
        f.tick();
    QVERIFY(f.form->state() != CalibrationForm::STATE_ALERT);
    f.tick();
    QCOMPARE(f.form->state(), int(CalibrationForm::STATE_ALERT));
    QCOMPARE(f.form->message(), QStringLiteral("ЭЭГ не отвечает!"));
    const qint64 lost = f.host.now;

    for (int i = 0; i < 2100; ++i)
        f.tick();
    QCOMPARE(f.host.connects.size(), 3);
    QCOMPARE(f.host.connects.at(0) - lost, qint64(10000));
    QCOMPARE(f.host.connects.at(1) - f.host.connects.at(0), qint64(5000));
    QCOMPARE(f.host.connects.at(2) - f.host.connects.at(1), qint64(5000));

    // The next attempt succeeds: a countdown again, and the samples open new files.
    f.host.connectResult = true;
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_COUNTDOWN; }, 600));
    f.host.now += 1000;
    f.scriptedEeg = true;
    f.tick();
    QVERIFY(!f.form->recordingFile().isEmpty());
    QVERIFY(f.form->recordingFile() != firstRecording);
}

void TestCalibrationForm::degenerateSchemesStillCalibrate_data()
{
    QTest::addColumn<int>("keyboardType");
    QTest::addColumn<int>("checkerboard");
    QTest::addColumn<int>("cellsPerFlash");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("flashes");

    QTest::newRow("0 cells per flash") << 0 << 1 << 0 << 1 << 90;
    QTest::newRow("no cycles") << 0 << 1 << 15 << 0 << 0;
    QTest::newRow("sectors, no cycles") << 4 << 0 << 1 << 0 << 0;
}

void TestCalibrationForm::degenerateSchemesStillCalibrate()
{
    QFETCH(int, keyboardType);
    QFETCH(int, checkerboard);
    QFETCH(int, cellsPerFlash);
    QFETCH(int, cycles);
    QFETCH(int, flashes);

    Fixture f;
    f.host.config.m_ClassificationEmulator = 1;
    f.scheme().m_KeyboardType = keyboardType;
    f.scheme().m_CheckboardParadigm = checkerboard;
    f.scheme().m_CheckboardParadigmStimulusCount = cellsPerFlash;
    f.scheme().m_CalibCirclesCount = cycles;
    f.host.tickMs = 50;
    QVERIFY(f.start());
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_MESSAGE; }, 30000));
    QCOMPARE(f.form->message(), QStringLiteral("Жду результатов калибровки..."));
    QCOMPARE(f.view->flashes.size() + (f.view->lit.isEmpty() ? 0 : 1), flashes);
    QVERIFY(f.peer.waitForRequests(1 + flashes + 1));
    QCOMPARE(f.requestsOfType(200).size(), 1);
}

void TestCalibrationForm::pictureCalibrationShowsSixteenPictures()
{
    Fixture f;
    f.scheme().m_CalibrationKeyboard = 1;
    f.scheme().m_MemoryPictures = 2;
    f.scheme().m_MemoryColor = 1;
    QVERIFY(f.start());
    QCOMPARE(f.form->targets().rows() * f.form->targets().cols(), 16);
    QCOMPARE(f.view->pictures.size(), 16);
    QCOMPARE(QSet<QString>(f.view->pictures.begin(), f.view->pictures.end()).size(), 16);
    for (const QString& picture : qAsConst(f.view->pictures))
        QVERIFY2(picture.contains(QRegularExpression(QStringLiteral("/A_\\d+_3\\.png$"))), qPrintable(picture));
}

void TestCalibrationForm::outsideNamesStayInsideSaved()
{
    Fixture f;
    f.host.config.m_ClassificationEmulator = 1;
    f.host.config.m_Login = QStringLiteral("../../op");
    f.host.config.m_RespondentName = QStringLiteral("../Anna/..");
    QVERIFY(f.start());
    QVERIFY(f.tickUntil([&] { return !f.form->recordingFile().isEmpty(); }, 100));

    const QString saved = QDir(f.host.dir.path()).absolutePath() + QStringLiteral("/Saved/");
    const QString recording = f.form->recordingFile();
    QVERIFY2(recording.startsWith(saved), qPrintable(recording));
    QVERIFY2(!recording.contains(QStringLiteral("..")), qPrintable(recording));
    // Login, respondent, day: three folders below Saved.
    QCOMPARE(recording.mid(saved.size()).count(QLatin1Char('/')), 3);
    QCOMPARE(QFileInfo(f.form->stimulusLogFile()).absolutePath(), QFileInfo(recording).absolutePath());
}

void TestCalibrationForm::buttonsOfTheResult()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.peer.waitForRequests(1));
    f.form->onCalibrationEnd(61, 62);
    QCOMPARE(f.form->state(), int(CalibrationForm::STATE_MESSAGE));
    f.tick();
    QCOMPARE(f.view->dialog, QStringLiteral("Точность калибровки 61/62"));
    QVERIFY(f.view->buttons);

    // Repeat: a new reset packet and a new countdown.
    f.form->onButtonClicked(1001);
    QCOMPARE(f.form->state(), int(CalibrationForm::STATE_COUNTDOWN));
    QVERIFY(f.peer.waitForRequests(2));
    QCOMPARE(f.requestsOfType(100).size(), 2);
    QCOMPARE(f.host.resets, 2);

    f.form->onButtonClicked(5);
    QVERIFY(f.host.screens.isEmpty());
    f.form->onButtonClicked(1003);
    QCOMPARE(f.host.screens, QList<int>{1});
    f.form->onButtonClicked(1002);
    QCOMPARE(f.host.chats, 1);
}


void TestCalibrationForm::serverEventsAndUpload_data()
{
    QTest::addColumn<int>("cl0");
    QTest::addColumn<int>("cl1");
    QTest::addColumn<bool>("uploaded");
    QTest::addColumn<bool>("destroyedMidSend");

    QTest::newRow("60/60 is uploaded") << 60 << 60 << true << false;
    QTest::newRow("59/99 is not") << 59 << 99 << false << false;
    QTest::newRow("form destroyed mid-send: uploaded once") << 60 << 60 << true << true;
}

void TestCalibrationForm::serverEventsAndUpload()
{
    QFETCH(int, cl0);
    QFETCH(int, cl1);
    QFETCH(bool, uploaded);
    QFETCH(bool, destroyedMidSend);

    HttpPeer http;
    QVERIFY(http.start());
    serveSession(http);
    // The server takes its time over the upload: until the test lets it answer.
    QSemaphore uploadAnswer;
    http.route("POST", "/core/api/classificatorbdf/", [&uploadAnswer](const HttpPeerRequest&) {
        uploadAnswer.tryAcquire(1, 20000);
        HttpPeerReply reply;
        reply.body = "{\"status\":\"OK\"}";
        return reply;
    });

    // A device that records, so that a real BDF file goes with the upload.
    const int scriptedType = 2;
    ScriptedEegDevice* device = nullptr;
    EegDeviceFactory::SetCreator(scriptedType, [&device](VexoEegDevice* owner) {
        return device = new ScriptedEegDevice(owner, 2, 4);
    });
    VexoEegDevice facade;
    QVERIFY(facade.CreateDevice(scriptedType));
    QVERIFY(facade.Start(QStringLiteral("127.0.0.1")));

    Fixture f;
    f.cl0 = cl0;
    f.cl1 = cl1;
    f.host.eeg = &facade;
    f.host.config.m_WebEmulator = 0;
    f.host.config.m_WebServerAddress = http.url();
    f.host.config.m_Login = QStringLiteral("patient");
    f.host.config.m_Password = QStringLiteral("secret");
    f.host.config.m_RespondentName.clear();
    QVERIFY(f.start());
    QTRY_COMPARE(f.form->classifierLink()->pendingCount(), 0);
    // The device records what it delivers while the calibration runs.
    QVERIFY(f.tickUntil([&] { return !f.form->recordingFile().isEmpty(); }, 100));
    for (int poll = 0; poll < 3; ++poll) {
        device->QueuePoll(ScriptedEegDevice::Ramp(4, 2, poll * 8, 1));
        facade.UpdateData();
    }
    f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_MESSAGE; }, 5000);
    QTRY_VERIFY(!f.host.results.isEmpty());
    QCOMPARE(f.host.results.constFirst(), qMakePair(cl0, cl1));
    const QString recording = f.form->recordingFile();
    const QString stimulusLog = f.form->stimulusLogFile();
    // The respondent's name from the server names the folder.
    QVERIFY2(recording.contains(QStringLiteral("/Saved/patient/Anna/03_07_2026/Anna_")), qPrintable(recording));

    // Back right after the result: the events and the upload go before the form leaves, and
    // the window, painting on, says so meanwhile.
    f.form->onButtonClicked(1003);
    if (uploaded) {
        QTRY_COMPARE(http.count("/core/api/classificatorbdf/"), 1);
        QCOMPARE(f.view->dialog, QStringLiteral("Отправка записи калибровки на сервер..."));
        QVERIFY(f.form->isDelivering());
        QTest::qWait(50);
        QVERIFY(f.host.screens.isEmpty());
        if (destroyedMidSend) {
            // The window goes at once; the server client finishes the send without it.
            QElapsedTimer clock;
            clock.start();
            f.form.reset();
            QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
            uploadAnswer.release();
            QTRY_COMPARE(eventCodes(http).size(), 6);
            WebService::WaitForDetachedShutdowns();
        } else {
            uploadAnswer.release();
            QTRY_COMPARE(f.host.screens, QList<int>{1});
            QCOMPARE(f.view->dialog, QStringLiteral("Запись калибровки отправлена на сервер"));
        }
    } else {
        QTRY_COMPARE(f.host.screens, QList<int>{1});
    }
    if (!destroyedMidSend) {
        // Ticks while the form waits to go change nothing.
        f.tick();
        QCOMPARE(f.host.screens, QList<int>{1});
        f.form.reset();
        WebService::WaitForDetachedShutdowns();
    }
    EegDeviceFactory::SetCreator(scriptedType, {});

    QCOMPARE(eventCodes(http), (QList<QByteArray>{"1", "1001", "1002", "1003", "2", "2"}));
    QCOMPARE(eventExtra(http, 3), (QJsonObject{{"cl0", cl0}, {"cl1", cl1}}));
    QCOMPARE(eventExtra(http, 4), (QJsonObject{{"window", 6}, {"by_button", 1}}));
    QCOMPARE(eventExtra(http, 5), (QJsonObject{{"window", 6}}));

    const QList<HttpPeerRequest> uploads = http.requests("/core/api/classificatorbdf/");
    QCOMPARE(uploads.size(), uploaded ? 1 : 0);
    if (!uploaded)
        return;
    QList<QByteArray> names;
    for (const HttpPeerPart& part : uploads.at(0).parts)
        names.append(part.name);
    QCOMPARE(names, (QList<QByteArray>{"record_type", "user", "meta", "bdf_file", "csv_file"}));
    const QJsonObject meta = QJsonDocument::fromJson(uploads.at(0).parts.at(2).content).object();
    QCOMPARE(meta.size(), 13);
    QCOMPARE(meta.value("cl0").toInt(), cl0);
    QCOMPARE(meta.value("row_count").toInt(), 5);
    QCOMPARE(meta.value("eeg_type").toString(), QStringLiteral("tarn"));

    // The files as sent are the recording, readable by an independent reader, and its log.
    IndependentEdfReader reader;
    QVERIFY(reader.Read(recording));
    QVERIFY(reader.IsBdf());
    QFile bdf(recording);
    QVERIFY(bdf.open(QIODevice::ReadOnly));
    QCOMPARE(uploads.at(0).parts.at(3).content, bdf.readAll());
    QFile csv(stimulusLog);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The server's copy is the whole log, and it ends with the result record.
    const QByteArray sentLog = uploads.at(0).parts.at(4).content;
    QCOMPARE(sentLog, csv.readAll());
    const QList<QByteArray> lines = sentLog.trimmed().split('\n');
    const QList<QByteArray> last = lines.constLast().split(';');
    QCOMPARE(last.size(), 5);
    QCOMPARE(last.at(1).trimmed(), QByteArray("11"));
}

void TestCalibrationForm::failedLoginEventCarriesNoPassword()
{
    HttpPeer http;
    QVERIFY(http.start());
    serveSession(http);
    http.replyJson("POST", "/api/login/", "{\"status\":\"ERROR\"}");

    Fixture f;
    f.host.config.m_WebEmulator = 0;
    f.host.config.m_WebServerAddress = http.url();
    f.host.config.m_Login = QStringLiteral("patient");
    f.host.config.m_Password = QStringLiteral("secret");
    QVERIFY(f.start());
    QTRY_COMPARE(f.form->classifierLink()->pendingCount(), 0);
    // Login failed: the calibration stops at its first flash with the login message.
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_MESSAGE; }, 2000));
    QCOMPARE(f.form->message(), QStringLiteral("Неверный логин/пароль для связи с сервером!"));
    f.form.reset();
    // What the form left to send goes out without it.
    WebService::WaitForDetachedShutdowns();

    QCOMPARE(eventCodes(http).value(0), QByteArray("10001"));
    const QJsonObject extra = eventExtra(http, 0);
    QCOMPARE(extra.value("login").toString(), QString::fromLatin1(QByteArray("patient").toBase64()));
    QCOMPARE(extra.value("password").toString(), QStringLiteral("***"));
    for (const HttpPeerRequest& request : http.requests())
        QVERIFY(!request.body.contains(QByteArray("secret").toBase64()));
}

void TestCalibrationForm::unreachableServerStopsWithTheConnectionMessage()
{
    Fixture f;
    f.host.config.m_WebEmulator = 0;
    // Nothing listens on port 1: the online check fails, and no log-in is tried.
    f.host.config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:1");
    QVERIFY(f.start());
    QTRY_COMPARE(f.form->classifierLink()->pendingCount(), 0);
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_MESSAGE; }, 2000));
    QCOMPARE(f.form->message(), QStringLiteral("Отсутствует связь с сервером!"));
}

void TestCalibrationForm::loginWaitsOffTheGuiThread_data()
{
    QTest::addColumn<bool>("destroyedMidLogin");
    QTest::newRow("log-in ends") << false;
    QTest::newRow("form destroyed during the log-in") << true;
}

void TestCalibrationForm::loginWaitsOffTheGuiThread()
{
    QFETCH(bool, destroyedMidLogin);
    HttpPeer http;
    QVERIFY(http.start());
    serveSession(http);
    // The server takes its time over the log-in.
    HttpPeerReply login;
    login.body = "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}";
    login.delayMs = 1500;
    http.reply("POST", "/api/login/", login);

    Fixture f;
    f.scriptedEeg = true;
    f.host.config.m_WebEmulator = 0;
    f.host.config.m_WebServerAddress = http.url();
    f.host.config.m_Login = QStringLiteral("patient");
    f.host.config.m_Password = QStringLiteral("secret");
    f.host.config.m_RespondentName.clear();
    QVERIFY(f.peer.listen());
    f.host.config.m_ClassificatorPort = f.peer.port();
    f.view = new RecordingView;
    QElapsedTimer clock;
    clock.start();
    f.form = std::make_unique<CalibrationForm>(&f.host, f.classifierUrl, nullptr, f.view);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(f.form->isLoggingIn());
    f.form->onTimerShow();
    // The ticks go on meanwhile; the countdown and the recording wait for the log-in, and
    // nothing goes to the server without the user.
    qint64 last = clock.elapsed();
    qint64 longest = 0;
    while (clock.elapsed() < 1000) {
        f.tick();
        QTest::qWait(10);
        longest = qMax(longest, clock.elapsed() - last);
        last = clock.elapsed();
    }
    QVERIFY2(longest < 100, qPrintable(QString::number(longest)));
    QVERIFY(f.form->isLoggingIn());
    QCOMPARE(f.form->state(), int(CalibrationForm::STATE_COUNTDOWN));
    QVERIFY(f.view->dialog.isEmpty());
    QVERIFY(f.form->recordingFile().isEmpty());
    QVERIFY(eventCodes(http).isEmpty());

    QList<QByteArray> expected{"1", "1001"};
    if (destroyedMidLogin) {
        // The window goes at once; what it held goes out once the log-in has ended.
        clock.restart();
        f.form.reset();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        WebService::WaitForDetachedShutdowns();
        expected.append("2");
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!f.form->isLoggingIn(), 10000);
        QTRY_COMPARE(eventCodes(http), expected);
        // The countdown starts, and the recording is named after the server's respondent.
        QVERIFY(f.tickUntil([&] { return !f.form->recordingFile().isEmpty(); }, 100));
        QVERIFY2(f.form->recordingFile().contains(QStringLiteral("/Anna_")), qPrintable(f.form->recordingFile()));
        QVERIFY(f.tickUntil([&] { return !f.view->dialog.isEmpty(); }, 100));
        f.form.reset();
        WebService::WaitForDetachedShutdowns();
        expected.append("2");
    }
    QCOMPARE(eventCodes(http), expected);
    for (const HttpPeerRequest& request : http.requests("/api/event/"))
        QCOMPARE(request.formValue("user"), QByteArray("7"));
}

void TestCalibrationForm::wholeCalibrationOverHttp()
{
    HttpPeer http;
    QVERIFY(http.start());
    serveSession(http);
    HttpClassifierPeer classifier(http);
    classifier.answerWith([](const ClassifierRequest& request) {
        HttpPeerReply reply;
        reply.body = request.typeWord == 200 ? QByteArray("{\"status\":\"OK\",\"cl0\":73,\"cl1\":45}")
                                             : QByteArray("{\"status\":\"OK\"}");
        return reply;
    });

    Fixture f;
    f.host.config.m_WebEmulator = 0;
    f.host.config.m_UseHTTP = 1;
    f.host.config.m_WebServerAddress = http.url();
    f.host.config.m_Login = QStringLiteral("patient");
    f.host.config.m_Password = QStringLiteral("secret");
    f.classifierUrl = classifier.url();
    QVERIFY(f.start());
    // The reset goes to the classifier's address, and its acceptance lets the flashing begin.
    QTRY_VERIFY(f.form->classifierAnswered());
    QVERIFY(f.tickUntil([&] { return f.form->state() == CalibrationForm::STATE_MESSAGE; }, 5000));
    QCOMPARE(f.form->message(), QStringLiteral("Жду результатов калибровки..."));
    QTRY_COMPARE(f.host.results, (QList<QPair<int, int>>{{73, 45}}));
    QCOMPARE(f.host.ended, (QList<QPair<int, int>>{{73, 45}}));
    f.tick();
    QCOMPARE(f.view->dialog, QStringLiteral("Точность калибровки 73/45"));
    QVERIFY(f.view->buttons);

    // Reset, the six labelled epochs in the order they flashed, then one results request; the
    // classifier's UDP address hears nothing.
    const QList<HttpClassifierRequest> requests = classifier.requests();
    QCOMPARE(requests.size(), 8);
    QCOMPARE(requests.constFirst().packet.typeWord, quint16(100));
    QCOMPARE(requests.constLast().packet.typeWord, quint16(200));
    for (const HttpClassifierRequest& request : requests)
        QCOMPARE(request.data.size(), 46 + 32 * 1000);
    for (int i = 0; i < 6; ++i) {
        const ClassifierRequest& epoch = requests.at(1 + i).packet;
        QCOMPARE(epoch.stimulusIds(), f.view->flashes.at(i));
        const bool targetFlashed = epoch.stimulusIds().contains(f.view->shownTargets.at(i / 3));
        QCOMPARE(epoch.typeWord, quint16(targetFlashed ? 11 : 10));
    }
    QVERIFY(f.peer.requests().isEmpty());

    f.form.reset();
    // What the form left to send goes out without it.
    WebService::WaitForDetachedShutdowns();
    QCOMPARE(eventCodes(http), (QList<QByteArray>{"1", "1001", "1002", "1003", "2"}));
}

void TestCalibrationForm::consoleScreensLoad_data()
{
    QTest::addColumn<int>("keyboardType");
    QTest::addColumn<int>("pictureKeyboard");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("cells");

    QTest::newRow("chat keyboard") << 0 << 0 << "chatwindow" << 45;
    QTest::newRow("sectors") << 4 << 0 << "chatpiewindow" << 8;
    QTest::newRow("pictures") << 0 << 1 << "calibrationwindow" << 16;
}

void TestCalibrationForm::consoleScreensLoad()
{
    QFETCH(int, keyboardType);
    QFETCH(int, pictureKeyboard);
    QFETCH(QString, screen);
    QFETCH(int, cells);

    AdminResources::load();
    Host host;
    host.config.m_WebEmulator = 1;
    host.config.m_EegEmulator = 1;
    host.config.m_ClassificationEmulator = 1;
    host.config.m_ChatPort = 0;
    host.config.m_ClassificatorPort = 9;
    host.config.m_Schemes = {WorkScheme()};
    host.config.m_Schemes[0].m_KeyboardType = keyboardType;
    host.config.m_Schemes[0].m_CalibrationKeyboard = pictureKeyboard;
    host.config.m_Schemes[0].m_BackgroundColorMainWindow = 0xFF123456;
    host.config.m_Schemes[0].m_CellColorAtNormal = 0xFF654321;
    CalibrationForm form(&host, QString());
    QQuickWidget* quick = form.quickWidget();
    QCOMPARE(quick->status(), QQuickWidget::Ready);
    QVERIFY(quick->errors().isEmpty());
    QVERIFY(quick->source().toString().endsWith(screen + QStringLiteral(".qml")));
    form.onTimerShow();
    QQuickItem* root = quick->rootObject();
    QVERIFY(root);
    QCOMPARE(root->property("cells").toList().size(), cells);

    // The result panel's buttons come back to the form as 1001 to 1003.
    form.onCalibrationEnd(70, 65);
    form.onMainTimer();
    auto* panel = root->property("dialogWithButtons").value<QObject*>();
    QVERIFY(panel);
    QVERIFY(panel->property("visible").toBool());
    QCOMPARE(panel->property("captions").toStringList(), (QStringList{"Повтор", "В чат", "Назад"}));
    QMetaObject::invokeMethod(root, "buttonClicked", Q_ARG(int, 1003));
    QCOMPARE(host.screens, QList<int>{1});

    if (pictureKeyboard) {
        // The scheme's colours reach the screen and its cells.
        const WorkScheme& scheme = host.config.m_Schemes[0];
        QCOMPARE(root->property("color").value<QColor>().rgb(), QRgb(scheme.m_BackgroundColorMainWindow));
        const QVariantList backgrounds =
            root->property("cells").toList().value(0).value<QObject*>()->property("backgrounds").toList();
        QCOMPARE(QColor(backgrounds.value(0).toString()).rgb(), QRgb(scheme.m_CellColorAtNormal));
        // Every picture the cells show is one of the rendered memory pictures.
        for (const QVariant& cell : root->property("cells").toList()) {
            const QString picture = cell.value<QObject*>()->property("picture").toString();
            QVERIFY2(picture.startsWith(QStringLiteral("qrc:/PICTURES/memory/")), qPrintable(picture));
            QVERIFY2(QFile::exists(picture.mid(3)), qPrintable(picture));
            const QString flash = cell.value<QObject*>()->property("pictureFlash").toString();
            QVERIFY2(QFile::exists(flash.mid(3)), qPrintable(flash));
        }
    }
}

QTEST_MAIN(TestCalibrationForm)
#include "tst_calibrationform.moc"
