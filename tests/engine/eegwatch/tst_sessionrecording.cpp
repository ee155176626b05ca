/*
 * Checks how SessionRecording ties an EEG facade, a StimulusLog and an EegClock together.
 * startIfPending() builds a folder under Saved/ from the user, respondent and day, and tries to
 * start a .bdf recording there. It also points the stimulus log at a matching _info.csv file, sets
 * the clock base and clears the pending flag. Each test registers a scripted device with
 * EegDeviceFactory under one type id, and init/cleanup clear that registration. The tests cover a
 * missing device, emulation and path-climbing names.
 */
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "engine/eegwatch/SessionRecording.h"
#include "engine/stimulus/StimulusLog.h"
#include "engine/timing/EegClock.h"
#include "support/ScriptedEegDevice.h"
#include "support/ServerFixture.h"
#include "support/TempWorkDir.h"

#include <QtTest>

class TestSessionRecording : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstBatchStartsRecordingWithLogBeside();
    void startsOnlyWhenPending();
    void newRecordingFlushesThePreviousLogToItsOwnFile();
    void failingStartIsLogged();
    void emulatedEegIsNotRecorded();
    void hostileNamesDeleteNothingOutside();

private:
    // Registers a creator for ScriptedType, then creates and starts the device on loopback. It
    // returns the scripted device, or null if creating or starting fails.
    ScriptedEegDevice* startDevice(VexoEegDevice& facade);
};

namespace {

// The type id the scripted device is registered under in the factory, and the one passed to
// CreateDevice().
const int ScriptedType = 2;

// Builds a record carrying only a time, so a test can look for its formatted line in a written
// file.
StimulusLogRecord record(qint64 time)
{
    StimulusLogRecord r;
    r.time = time;
    return r;
}

} // namespace

void TestSessionRecording::init()
{
    // Clears any creator left from an earlier test, whose lambda captured a local of startDevice()
    // that is gone by now.
    EegDeviceFactory::SetCreator(ScriptedType, {});
}

void TestSessionRecording::cleanup()
{
    EegDeviceFactory::SetCreator(ScriptedType, {});
}

ScriptedEegDevice* TestSessionRecording::startDevice(VexoEegDevice& facade)
{
    ScriptedEegDevice* created = nullptr;
    // The lambda captures `created` by reference so the device the facade builds can be handed
    // back to the caller.
    EegDeviceFactory::SetCreator(ScriptedType, [&created](VexoEegDevice* owner) {
        created = new ScriptedEegDevice(owner, 2, 4);
        return created;
    });
    if (!facade.CreateDevice(ScriptedType) || !facade.Start(QStringLiteral("127.0.0.1")))
        return nullptr;
    return created;
}

void TestSessionRecording::firstBatchStartsRecordingWithLogBeside()
{
    TempWorkDir dir;
    VexoEegDevice facade;
    QVERIFY(startDevice(facade));
    StimulusLog log;
    EegClock clock;
    SessionRecording recording(facade, log, clock, nullptr);
    log.append(record(1));

    const QDateTime now(QDate(2026, 12, 14), QTime(9, 8, 7));
    // An empty user gives the "unknown" folder. The month, day and year of `now` name the day
    // folder, and its hours, minutes and seconds name the .bdf and _info.csv files. The fourth
    // argument, 5000, becomes the clock base.
    QVERIFY(recording.startIfPending(dir.path(), QString(), QStringLiteral("Anna"), 5000, now));
    const QString folder = QDir(dir.path()).absolutePath() + QStringLiteral("/Saved/unknown/Anna/12_14_2026");
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(recording.paths().recording, folder + QStringLiteral("/Anna_09_08_07.bdf"));
    QVERIFY(QFileInfo::exists(recording.paths().recording));
    QCOMPARE(log.fileName(), folder + QStringLiteral("/Anna_09_08_07_info.csv"));
    // Records from before the first recording have no EEG to go with.
    QCOMPARE(log.count(), 0);
    // The clock base is the number given to startIfPending(), not a time read from the device.
    QVERIFY(clock.base() == 5000);
    QVERIFY(!recording.isPending());
}

void TestSessionRecording::startsOnlyWhenPending()
{
    TempWorkDir dir;
    VexoEegDevice facade;
    StimulusLog log;
    EegClock clock;
    SessionRecording recording(facade, log, clock, nullptr);
    // This first call runs while pending even without a device. The recording cannot start, but
    // the log name and the clock base (10) are set all the same.
    recording.startIfPending(dir.path(), QStringLiteral("a"), QStringLiteral("b"), 10);
    const QString name = log.fileName();
    log.append(record(2));
    // Pending was cleared by the first call whatever its outcome. This call returns false and
    // changes neither the log file, its records nor the clock base.
    QVERIFY(!recording.startIfPending(dir.path(), QStringLiteral("a"), QStringLiteral("c"), 20));
    QCOMPARE(log.fileName(), name);
    QCOMPARE(log.count(), 1);
    QCOMPARE(clock.base(), qint64(10));
}

void TestSessionRecording::newRecordingFlushesThePreviousLogToItsOwnFile()
{
    TempWorkDir dir;
    VexoEegDevice facade;
    ScriptedEegDevice* device = startDevice(facade);
    QVERIFY(device);
    StimulusLog log;
    EegClock clock;
    SessionRecording recording(facade, log, clock, nullptr);
    QVERIFY(recording.startIfPending(dir.path(), QStringLiteral("u"), QStringLiteral("r"), 0,
                                     QDateTime(QDate(2026, 1, 2), QTime(10, 0, 0))));
    const QString first = log.fileName();
    log.append(record(111));
    log.append(record(222));

    // The headset is lost and comes back: a new recording under a new name.
    facade.Stop();
    // Waits for the facade to stop being busy before starting it again.
    QTRY_VERIFY(!facade.IsBusy());
    QVERIFY(facade.Start(QStringLiteral("127.0.0.1")));
    // setPending() arms the next startIfPending(); without it the second call would do nothing.
    recording.setPending();
    QVERIFY(recording.startIfPending(dir.path(), QStringLiteral("u"), QStringLiteral("r"), 0,
                                     QDateTime(QDate(2026, 1, 2), QTime(10, 0, 42))));
    // Forty-two seconds later gives a different time in the name, so the log moves to a new file.
    QVERIFY(log.fileName() != first);
    QCOMPARE(log.count(), 0);

    // The records appended under the first recording were written out to its own file when the log
    // switched.
    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains(StimulusLog::formatRecord(record(111))));
    QVERIFY(text.contains(StimulusLog::formatRecord(record(222))));
}

void TestSessionRecording::failingStartIsLogged()
{
    TempWorkDir dir;
    VexoEegDevice facade; // no device: the recording cannot start
    StimulusLog log;
    EegClock clock;
    ServerFixture::LogCapture capture;
    SessionRecording recording(facade, log, clock, capture.logger());
    // With no device created, the start fails and the error goes to the captured logger.
    QVERIFY(!recording.startIfPending(dir.path(), QStringLiteral("u"), QStringLiteral("r"), 0));
    // The stimulus log still goes beside the recording that should have been.
    QVERIFY(log.fileName().endsWith(QStringLiteral("_info.csv")));
    QVERIFY(capture.text().contains(QStringLiteral("***ERROR!!! Не удалось начать запись ЭЭГ в файл")));
}

void TestSessionRecording::emulatedEegIsNotRecorded()
{
    TempWorkDir dir;
    VexoEegDevice facade;
    // A device that would record: only the emulation keeps the recording from starting.
    QVERIFY(startDevice(facade));
    StimulusLog log;
    EegClock clock;
    ServerFixture::LogCapture capture;
    SessionRecording recording(facade, log, clock, capture.logger());
    // With emulation set, the folder and log file are made and the clock base is set, but no .bdf
    // file is created.
    recording.setEmulated(true);
    QVERIFY(!recording.startIfPending(dir.path(), QStringLiteral("u"), QStringLiteral("r"), 77));
    QVERIFY(!QFileInfo::exists(recording.paths().recording));
    QVERIFY(QFileInfo(recording.paths().folder).isDir());
    QCOMPARE(log.fileName(), recording.paths().stimulusLog);
    QCOMPARE(clock.base(), qint64(77));
    // The emulation notice is logged exactly once, and no error line is written.
    QCOMPARE(capture.text().count(QStringLiteral("Эмулированное ЭЭГ не записывается\n")), 1);
    QVERIFY(!capture.text().contains(QStringLiteral("ERROR")));
}

void TestSessionRecording::hostileNamesDeleteNothingOutside()
{
    TempWorkDir dir;
    const QDateTime now(QDate(2026, 1, 2), QTime(10, 0, 0));
    // A file an unsafe join of "../../x" would have reached and deleted.
    QVERIFY(dir.write(QStringLiteral("x_10_00_00_info.csv"), "keep"));
    VexoEegDevice facade;
    StimulusLog log;
    EegClock clock;
    SessionRecording recording(facade, log, clock, nullptr);
    // A user of ".." and a respondent of "../../x" must not climb out of Saved/; the file written
    // above stays as it was.
    recording.startIfPending(dir.path(), QStringLiteral(".."), QStringLiteral("../../x"), 0, now);
    QCOMPARE(dir.read(QStringLiteral("x_10_00_00_info.csv")), QByteArray("keep"));
    // cleanPath resolves any ".." left in the name, so the prefix check cannot be passed by a path
    // that climbs out.
    QVERIFY(QDir::cleanPath(log.fileName()).startsWith(QDir(dir.path()).absolutePath() + QStringLiteral("/Saved/")));
    QVERIFY(QFileInfo(recording.paths().folder).isDir());
}

QTEST_GUILESS_MAIN(TestSessionRecording)
#include "tst_sessionrecording.moc"
