/*
 * Tests for BaseEegDevice: the defaults of the bare base class, when StartRecord may begin a
 * recording, the BDF or EDF header it fills from a device's channel table, the scale it takes from
 * the first channel, and a full recording read back with IndependentEdfReader. Most tests connect
 * a ScriptedEegDevice with ConnectToPort, call StartRecord into a TempWorkDir file, and then
 * compare raw header bytes at fixed offsets. PlainRecordingDevice covers a device that keeps the
 * base FlushRecord and sets its state flags directly instead of connecting.
 */
#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/VexoEegDevice.h"
#include "support/IndependentEdfReader.h"
#include "support/ScriptedEegDevice.h"
#include "support/TempWorkDir.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// A device that keeps the base's FlushRecord, which leaves the file to the device.
class PlainRecordingDevice : public BaseEegDevice
{
public:
    // Sets the protected state flags by hand so that StartRecord's preconditions hold without any
    // connect, and selects BDF. With physical and digital ranges both -1..1, the scale is 2 / 2 =
    // 1.
    PlainRecordingDevice()
        : BaseEegDevice(nullptr, 1)
    {
        m_IsConnected = true;
        m_IsStarted = true;
        m_UseEdf = false;
        m_Channel.label = QStringLiteral("Fp1");
        m_Channel.samplesPerRecord = QStringLiteral("1");
        m_Channel.physicalMinimum = QStringLiteral("-1");
        m_Channel.physicalMaximum = QStringLiteral("1");
        m_Channel.digitalMinimum = QStringLiteral("-1");
        m_Channel.digitalMaximum = QStringLiteral("1");
    }
    // Replaces the base version, which returns null with a count of 0, with one fixed channel.
    const EdfChannelInfo* GetChannelsInfo(int* count) override
    {
        *count = 1;
        return &m_Channel;
    }
    // Exposes the protected record writer so a test can write a raw record and check IsOpen after
    // StopRecord.
    DataRecordWriter& Writer() { return RecordWriter(); }

private:
    EdfChannelInfo m_Channel;
};

// Takes one fixed-width header field by byte offset; mid returns a shorter or empty array past the
// end of the file.
QByteArray field(const QByteArray& file, int offset, int width)
{
    return file.mid(offset, width);
}

} // namespace

class TestBaseEegDevice : public QObject
{
    Q_OBJECT

private slots:
    void baseOperationsKeepTheirDefaults();
    void deviceWithoutOwnerEmitsNothing();
    void startRecordNeedsAStartedDevice_data();
    void startRecordNeedsAStartedDevice();
    void startRecordFillsTheHeaderFromTheChannelTable();
    void recordingUsesEdfWhenTheDeviceSaysSo();
    void scaleComesFromTheFirstChannel_data();
    void scaleComesFromTheFirstChannel();
    void headerWithoutChannelsIsLeftBlank();
    void patientIdOverEightyCharactersLeavesTheFieldBlank();
    void startRecordIntoMissingFolderFails();
    void stopRecordWithoutRecordingDoesNothing();
    void stopRecordClosesAFileTheDeviceLeftOpen();
    void recordingReadsBackWithTheIndependentReader();
};

// On the bare base class every operation fails or reports zero, Scale is 1.0, and Stop, UpdateData
// and StopRecord can be called with nothing connected. GetChannelsInfo writes 0 through a count
// pointer and also accepts null.
void TestBaseEegDevice::baseOperationsKeepTheirDefaults()
{
    BaseEegDevice device(nullptr, 8);
    QCOMPARE(device.GetDeviceCount(), 0);
    QCOMPARE(device.GetDeviceId(0), 0);
    QVERIFY(!device.Connect(0));
    QVERIFY(!device.ConnectToHost(QStringLiteral("h")));
    QVERIFY(!device.ConnectToPort(1));
    QVERIFY(!device.Start());
    QVERIFY(!device.StartImpedanceMeasurement());
    QVERIFY(!device.StartImpedanceCheck({1, 2}));
    QCOMPARE(device.GetSampleRate(), 0);
    QCOMPARE(device.GetFirmwareVersion(), QString());
    int count = -1;
    QVERIFY(!device.GetChannelsInfo(&count));
    QCOMPARE(count, 0);
    QVERIFY(!device.GetChannelsInfo(nullptr));
    QVERIFY(!device.IsConnected());
    QVERIFY(!device.IsStarted());
    QVERIFY(!device.IsRecording());
    QCOMPARE(device.Scale(), 1.0);
    device.Stop();
    device.UpdateData();
    device.StopRecord();
    QVERIFY(!device.StartRecord(QStringLiteral("x.bdf"), QStringLiteral("p")));
}

// One poll of 3 samples is queued, then nine polls find nothing. Each empty poll counts once as a
// lost signal, giving 9, and no call needs an owner object.
void TestBaseEegDevice::deviceWithoutOwnerEmitsNothing()
{
    ScriptedEegDevice device(nullptr, 2, 4);
    QVERIFY(device.ConnectToPort(1));
    device.QueuePoll(ScriptedEegDevice::Ramp(3, 2, 0, 1));
    for (int i = 0; i < 10; ++i)
        device.UpdateData();
    QCOMPARE(device.SignalLostCount(), 9);
}

// Only the last row, connected, started and with channels, may record; each other row breaks
// exactly one precondition.
void TestBaseEegDevice::startRecordNeedsAStartedDevice_data()
{
    QTest::addColumn<bool>("connect");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("channels");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("not connected") << false << false << true << false;
    QTest::newRow("connected, not started") << true << false << true << false;
    QTest::newRow("no channel table") << true << true << false << false;
    QTest::newRow("started") << true << true << true << true;
}

void TestBaseEegDevice::startRecordNeedsAStartedDevice()
{
    QFETCH(bool, connect);
    QFETCH(bool, start);
    QFETCH(bool, channels);
    QFETCH(bool, recorded);
    TempWorkDir dir;
    ScriptedEegDevice device(nullptr, 2, 4);
    // Decides whether ConnectToPort also starts the device, so "connected, not started" can be
    // reached.
    device.SetStartOnConnect(start);
    if (connect)
        QVERIFY(device.ConnectToPort(1));
    if (!channels)
        device.Channels().clear();

    QCOMPARE(device.StartRecord(dir.filePath("rec.bdf"), QStringLiteral("p")), recorded);
    QCOMPARE(device.IsRecording(), recorded);
    QCOMPARE(QFile::exists(dir.filePath("rec.bdf")), recorded);
    // A second start while recording is refused.
    QVERIFY(!device.StartRecord(dir.filePath("second.bdf"), QStringLiteral("p")));
    QVERIFY(!QFile::exists(dir.filePath("second.bdf")));
}

void TestBaseEegDevice::startRecordFillsTheHeaderFromTheChannelTable()
{
    TempWorkDir dir;
    // Two channels at 1000 Hz. Channel 1 gets an explicit samples-per-record of 500, while channel
    // 0 keeps the empty default.
    ScriptedEegDevice device(nullptr, 2, 1000);
    device.Channels()[0].prefiltering = QStringLiteral("HP:0.1Hz LP:70Hz");
    device.Channels()[1].physicalDimension.clear();
    device.Channels()[1].samplesPerRecord = QStringLiteral("500");
    device.SetDeviceRecordingId(QStringLiteral("Kovrelina v2"));
    QVERIFY(device.ConnectToPort(1));
    QVERIFY(device.StartRecord(dir.filePath("rec.bdf"), QStringLiteral("Ivanov")));
    QVERIFY(device.Calls().contains(QStringLiteral("ClearBuffers")));

    const QByteArray file = dir.read("rec.bdf");
    const int n = 2;
    // Header only: 256 fixed bytes plus 256 per signal, with no data records yet.
    QCOMPARE(file.size(), 256 + 256 * n);
    QCOMPARE(field(file, 8, 80).trimmed(), QByteArray("Ivanov"));
    QCOMPARE(field(file, 88, 80).trimmed(), QByteArray("Kovrelina v2"));
    // Start date and start time hold two-digit groups separated by dots; the test checks only the
    // format, not the values.
    QVERIFY(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d\\d$").match(QString::fromLatin1(field(file, 168, 8))).hasMatch());
    QVERIFY(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d\\d$").match(QString::fromLatin1(field(file, 176, 8))).hasMatch());
    // The record count is -1 while the file is still open for recording.
    QCOMPARE(field(file, 236, 8), QByteArray("-1      "));
    QCOMPARE(field(file, 244, 8), QByteArray("1       "));
    QCOMPARE(field(file, 256, 16), QByteArray("EEG 1           "));
    QCOMPARE(field(file, 256 + 16, 16), QByteArray("EEG 2           "));
    // Signal fields are stored field by field across all signals: 16*n bytes of labels, then 80*n
    // of transducers, so the transducer block starts at 256 + 16*n.
    QCOMPARE(field(file, 256 + 16 * n, 80).trimmed(), QByteArray("AgCl electrode"));
    QCOMPARE(field(file, 256 + 96 * n, 8), QByteArray("uV      "));
    // Signal 1's physical dimension was cleared, so its 8-byte slot is all spaces.
    QCOMPARE(field(file, 256 + 96 * n + 8, 8), QByteArray(8, ' '));
    // Physical minimum of signal 0 at 256 + 104*n, then physical maximum of signal 1 at 256 +
    // 112*n + 8; both come from the scripted device's default channel range.
    QCOMPARE(field(file, 256 + 104 * n, 8), QByteArray("-8388608"));
    QCOMPARE(field(file, 256 + 112 * n + 8, 8), QByteArray("8388607 "));
    QCOMPARE(field(file, 256 + 136 * n, 80).trimmed(), QByteArray("HP:0.1Hz LP:70Hz"));
    // Signal 1 has no prefiltering text, so its 80-byte slot stays blank.
    QCOMPARE(field(file, 256 + 136 * n + 80, 80), QByteArray(80, ' '));
    // An empty samples-per-record entry stands for the sample rate.
    QCOMPARE(field(file, 256 + 216 * n, 8), QByteArray("1000    "));
    QCOMPARE(field(file, 256 + 216 * n + 8, 8), QByteArray("500     "));
}

// With SetUseEdf the version field is "0" and the reserved field at 192 begins with "EDF", not the
// BDF marks that BdfWriter writes.
void TestBaseEegDevice::recordingUsesEdfWhenTheDeviceSaysSo()
{
    TempWorkDir dir;
    ScriptedEegDevice device(nullptr, 1, 4);
    device.SetUseEdf(true);
    QVERIFY(device.ConnectToPort(1));
    QVERIFY(device.StartRecord(dir.filePath("rec.edf"), QStringLiteral("p")));
    const QByteArray file = dir.read("rec.edf");
    QCOMPARE(file.left(8), QByteArray("0       "));
    QCOMPARE(field(file, 192, 5), QByteArray("EDF  "));
}

void TestBaseEegDevice::scaleComesFromTheFirstChannel_data()
{
    QTest::addColumn<QString>("physicalMinimum");
    QTest::addColumn<QString>("physicalMaximum");
    QTest::addColumn<QString>("digitalMinimum");
    QTest::addColumn<QString>("digitalMaximum");
    QTest::addColumn<double>("scale");
    QTest::newRow("microvolts") << "-3200" << "3200" << "-32768" << "32767" << 6400.0 / 65535.0;
    QTest::newRow("one to one") << "-8388608" << "8388607" << "-8388608" << "8388607" << 1.0;
    QTest::newRow("zero physical span") << "5" << "5" << "-10" << "10" << 1.0;
    QTest::newRow("text that is no number") << "low" << "100" << "0" << "1000" << 0.1;
    QTest::newRow("equal digital limits") << "-100" << "100" << "7" << "7" << 1.0;
    QTest::newRow("no digital limits") << "0" << "0" << "x" << "y" << 1.0;
}

void TestBaseEegDevice::scaleComesFromTheFirstChannel()
{
    QFETCH(QString, physicalMinimum);
    QFETCH(QString, physicalMaximum);
    QFETCH(QString, digitalMinimum);
    QFETCH(QString, digitalMaximum);
    QFETCH(double, scale);
    TempWorkDir dir;
    // Only channel 0 is changed; channel 1 keeps its defaults and must not affect the scale.
    ScriptedEegDevice device(nullptr, 2, 4);
    EdfChannelInfo& first = device.Channels()[0];
    first.physicalMinimum = physicalMinimum;
    first.physicalMaximum = physicalMaximum;
    first.digitalMinimum = digitalMinimum;
    first.digitalMaximum = digitalMaximum;
    QVERIFY(device.ConnectToPort(1));
    QVERIFY(device.StartRecord(dir.filePath("rec.bdf"), QStringLiteral("p")));
    QCOMPARE(device.Scale(), scale);
}

void TestBaseEegDevice::headerWithoutChannelsIsLeftBlank()
{
    TempWorkDir dir;
    ScriptedEegDevice device(nullptr, 1, 4);
    QVERIFY(device.ConnectToPort(1));
    // Opens the writer directly for one signal and skips StartRecord, so the file holds only a
    // blank header.
    QVERIFY(device.Writer().Open(dir.filePath("rec.bdf"), 1));
    const QByteArray before = dir.read("rec.bdf");
    device.Channels().clear();
    QTest::ignoreMessage(QtDebugMsg, "SetDefaultEdfData::channels: 0");
    // With an empty channel table this logs the channel count and writes nothing, leaving the file
    // identical byte for byte.
    device.SetDefaultEdfData();
    QCOMPARE(dir.read("rec.bdf"), before);
}

void TestBaseEegDevice::patientIdOverEightyCharactersLeavesTheFieldBlank()
{
    TempWorkDir dir;
    ScriptedEegDevice device(nullptr, 1, 4);
    QVERIFY(device.ConnectToPort(1));
    // 81 characters do not fit the 80-byte patient field. The field is left as spaces, not
    // truncated, and the recording still starts.
    QVERIFY(device.StartRecord(dir.filePath("rec.bdf"), QString(81, QLatin1Char('n'))));
    QCOMPARE(field(dir.read("rec.bdf"), 8, 80), QByteArray(80, ' '));
}

void TestBaseEegDevice::startRecordIntoMissingFolderFails()
{
    TempWorkDir dir;
    ScriptedEegDevice device(nullptr, 1, 4);
    QVERIFY(device.ConnectToPort(1));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot create the recording file"));
    // A folder that does not exist makes file creation fail with a warning, and the device does
    // not enter the recording state.
    QVERIFY(!device.StartRecord(dir.filePath("no/such/folder/rec.bdf"), QStringLiteral("p")));
    QVERIFY(!device.IsRecording());
    // The record mutex was released: the next start goes through.
    QVERIFY(device.StartRecord(dir.filePath("rec.bdf"), QStringLiteral("p")));
}

void TestBaseEegDevice::stopRecordWithoutRecordingDoesNothing()
{
    ScriptedEegDevice device(nullptr, 1, 4);
    QVERIFY(device.ConnectToPort(1));
    // With nothing recording, StopRecord returns before reaching FlushRecord.
    device.StopRecord();
    QVERIFY(!device.Calls().contains(QStringLiteral("FlushRecord")));
}

void TestBaseEegDevice::stopRecordClosesAFileTheDeviceLeftOpen()
{
    TempWorkDir dir;
    PlainRecordingDevice device;
    QVERIFY(device.StartRecord(dir.filePath("first.bdf"), QStringLiteral("p")));
    // One record of one channel with one sample per record: 3 bytes for one 24-bit sample.
    const char record[3] = {1, 0, 0};
    QVERIFY(device.Writer().WriteData(record, 3, 1));
    // The base FlushRecord leaves the file open, yet StopRecord still closes the writer, so a
    // second recording can start.
    device.StopRecord();
    QVERIFY(!device.IsRecording());
    QVERIFY(!device.Writer().IsOpen());
    QVERIFY(device.StartRecord(dir.filePath("second.bdf"), QStringLiteral("p")));
}

void TestBaseEegDevice::recordingReadsBackWithTheIndependentReader()
{
    // Every channel spans -8000..8000 physically over -8000000..8000000 digitally, so the scale is
    // 16000 / 16000000 = 0.001 and one digital step is 0.001 uV.
    const int rate = 4;
    const int channels = 3;
    TempWorkDir dir;
    // The VexoEegDevice is passed as owner, unlike the other tests, which pass nullptr.
    VexoEegDevice facade;
    ScriptedEegDevice device(&facade, channels, rate);
    for (EdfChannelInfo& channel : device.Channels()) {
        channel.physicalMinimum = QStringLiteral("-8000");
        channel.physicalMaximum = QStringLiteral("8000");
        channel.digitalMinimum = QStringLiteral("-8000000");
        channel.digitalMaximum = QStringLiteral("8000000");
    }
    QVERIFY(device.ConnectToPort(1));
    // Samples before the start are not recorded.
    device.QueuePoll(ScriptedEegDevice::Ramp(3, channels, 5000, 1));
    device.UpdateData();
    QVERIFY(device.StartRecord(dir.filePath("rec.bdf"), QStringLiteral("p")));
    const double scale = 0.001;
    QCOMPARE(device.Scale(), scale);

    // 45 samples in polls of 9: the fifth poll passes 40 buffered samples and writes the
    // eleven whole records they make.
    VEXO_EEG_DATA_LIST all = ScriptedEegDevice::Ramp(45, channels, -200, 10.5);
    // Channel 1 at sample 7 gets NaN, which must be stored as 0. Channel 2 at sample 8 gets 1e9,
    // far past the range, which must clamp to 8000 uV.
    all[7][2] = std::numeric_limits<double>::quiet_NaN();
    all[8][3] = 1e9;
    for (int poll = 0; poll < 5; ++poll) {
        device.QueuePoll(all.mid(poll * 9, 9));
        device.UpdateData();
    }

    // Still recording, as after a crash: the batch already written is a valid file.
    IndependentEdfReader reader;
    QVERIFY2(reader.Read(dir.filePath("rec.bdf")), qPrintable(reader.Error()));
    // While still recording, the reader already sees 11 complete records.
    QCOMPARE(reader.RecordCount(), 11LL);

    device.StopRecord();
    QVERIFY2(reader.Read(dir.filePath("rec.bdf")), qPrintable(reader.Error()));
    QVERIFY(reader.IsBdf());
    // StopRecord adds one last record: 45 samples = 11 * 4 + 1, so record 12 holds sample 44 and
    // three zero samples, which makes 48 samples per signal.
    QCOMPARE(reader.RecordCount(), 12LL);
    QCOMPARE(reader.Signals().size(), channels);
    // Stored as the header's digital maximum (0x7A1200), never wrapped.
    const int recordBytes = channels * rate * 3;
    QCOMPARE(dir.read("rec.bdf").mid(1024 + 2 * recordBytes + 2 * rate * 3, 3), QByteArray("\x00\x12\x7A", 3));
    QCOMPARE(reader.Signals()[2].digital[8], 8000000);
    QCOMPARE(reader.Signals()[1].digital[7], 0);
    for (int c = 0; c < channels; ++c) {
        const IndependentEdfReader::Signal& signal = reader.Signals()[c];
        QCOMPARE(signal.samplesPerRecord, rate);
        QCOMPARE(signal.dimension, QStringLiteral("uV"));
        QCOMPARE(signal.physical.size(), 48);
        for (int s = 0; s < 48; ++s) {
            // Samples 45 to 47 are the zero padding of the last record.
            double expected = s < 45 ? all[s].value(c + 1) : 0.0;
            if (s == 7 && c == 1)
                expected = 0.0;
            if (s == 8 && c == 2)
                expected = 8000.0;
            // The tolerance is one digital step plus a small margin for rounding in the
            // conversion.
            QVERIFY2(std::abs(signal.physical[s] - expected) <= scale + 1e-6,
                     qPrintable(QStringLiteral("signal %1 sample %2: %3 vs %4").arg(c).arg(s).arg(signal.physical[s]).arg(expected)));
        }
    }
}

// Runs the test object under a core application with no GUI.
QTEST_GUILESS_MAIN(TestBaseEegDevice)
#include "tst_baseeegdevice.moc"
