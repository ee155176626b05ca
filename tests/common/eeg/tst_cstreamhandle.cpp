/*
 * Tests for CStreamHandle, driven through InProcessStreamNetwork. They cover how a stream name
 * maps to a stream type, which types Create accepts, which channel formats each type supports, and
 * how Pull turns waiting samples into one FrameReceived emission. OpenStream publishes one stream
 * and opens an inlet on it. FrameLog connects to every FrameReceived overload and records which
 * one fired, together with the values and timestamps. Later tests check failure marking on the
 * inlet, queued delivery across threads, and the raise of the global thread pool's limit.
 */
#include "common/eeg/CStreamHandle.h"
#include "support/InProcessStreamNetwork.h"

#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <memory>


namespace {

// An opened inlet on a fresh stream of the in-process network.
struct OpenStream
{
    // Publishes one stream, takes the first resolved info, and creates and opens an inlet on it.
    // The inlet's network pointer and channel count are set so that CStreamHandle::Pull can read
    // from it.
    OpenStream(int format, int channels)
    {
        stream = network.Publish(QStringLiteral("groupN.userN-vesko.eeg"), format, channels, 250);
        const QVector<StreamNetwork::Info> infos = network.ResolveAll(0);
        info = infos.value(0);
        inlet.network = &network;
        inlet.channelCount = channels;
        inlet.inlet = network.CreateInlet(info, 360, 0, true);
        network.OpenStream(inlet.inlet, 5.0);
    }
    // Destroys the inlet before the info it was created from. The network member outlives both,
    // because members are destroyed after the destructor body runs.
    ~OpenStream()
    {
        network.DestroyInlet(inlet.inlet);
        network.DestroyInfo(info);
    }

    InProcessStreamNetwork network;
    int stream = 0;
    StreamNetwork::Info info = nullptr;
    StreamInlet inlet;
};

// Which overload of FrameReceived fired, with the frame turned into doubles.
struct FrameLog
{
    // Overload index by element type: 0 char, 1 int16_t, 2 int32_t, 3 float, 4 double, 5
    // std::string. Strings go to texts; every numeric type goes through add.
    explicit FrameLog(CStreamHandle& handle)
    {
        using namespace std;
        QObject::connect(&handle, qOverload<CStreamHandle::STREAM_TYPE, vector<vector<char>>, vector<double>>(&CStreamHandle::FrameReceived),
                         [this](CStreamHandle::STREAM_TYPE, vector<vector<char>> f, vector<double> t) { add(0, f, t); });
        QObject::connect(&handle, qOverload<CStreamHandle::STREAM_TYPE, vector<vector<int16_t>>, vector<double>>(&CStreamHandle::FrameReceived),
                         [this](CStreamHandle::STREAM_TYPE, vector<vector<int16_t>> f, vector<double> t) { add(1, f, t); });
        QObject::connect(&handle, qOverload<CStreamHandle::STREAM_TYPE, vector<vector<int32_t>>, vector<double>>(&CStreamHandle::FrameReceived),
                         [this](CStreamHandle::STREAM_TYPE, vector<vector<int32_t>> f, vector<double> t) { add(2, f, t); });
        QObject::connect(&handle, qOverload<CStreamHandle::STREAM_TYPE, vector<vector<float>>, vector<double>>(&CStreamHandle::FrameReceived),
                         [this](CStreamHandle::STREAM_TYPE, vector<vector<float>> f, vector<double> t) { add(3, f, t); });
        QObject::connect(&handle, qOverload<CStreamHandle::STREAM_TYPE, vector<vector<double>>, vector<double>>(&CStreamHandle::FrameReceived),
                         [this](CStreamHandle::STREAM_TYPE, vector<vector<double>> f, vector<double> t) { add(4, f, t); });
        QObject::connect(&handle, qOverload<CStreamHandle::STREAM_TYPE, vector<vector<string>>, vector<double>>(&CStreamHandle::FrameReceived),
                         [this](CStreamHandle::STREAM_TYPE, vector<vector<string>> f, vector<double> t) {
                             overloads.append(5);
                             stamps = t;
                             texts = f;
                         });
    }
    // Converts any numeric frame to doubles so that tests can compare one type, and keeps only the
    // last frame and its timestamps.
    template <typename T>
    void add(int overload, const std::vector<std::vector<T>>& frame, const std::vector<double>& t)
    {
        overloads.append(overload);
        stamps = t;
        values.clear();
        for (const auto& sample : frame)
            values.push_back(std::vector<double>(sample.begin(), sample.end()));
    }

    QVector<int> overloads;
    std::vector<std::vector<double>> values;
    std::vector<std::vector<std::string>> texts;
    std::vector<double> stamps;
};

} // namespace

class TestCStreamHandle : public QObject
{
    Q_OBJECT

private slots:
    // Types come from a dash-prefixed suffix at the very end of the name, matched
    // case-sensitively. The longer "landmarks_aux" suffix resolves to 3, not to "landmarks" (2). A
    // name with extra text after the suffix, with no dash, or with capitals, and the empty name,
    // all give 0.
    void typeFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("landmarks aux") << "lab-eyetracker.landmarks_aux" << 3;
        QTest::newRow("landmarks") << "lab-eyetracker.landmarks" << 2;
        QTest::newRow("eeg") << "groupN.userN-vesko.eeg" << 10;
        QTest::newRow("dc") << "x-vesko.dc" << 13;
        QTest::newRow("last of the table") << "x-ppg.ppg" << 19;
        QTest::newRow("suffix alone") << "-wb.scr" << 17;
        QTest::newRow("capitals") << "groupN.userN-VESKO.EEG" << 0;
        QTest::newRow("suffix followed by more") << "groupN.userN-vesko.eeg2" << 0;
        QTest::newRow("suffix without its dash") << "groupN.userNvesko.eeg" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void typeFromName()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QCOMPARE(int(CStreamHandle::StreamTypeFromName(name)), type);
    }

    // Valid types run from 1 to 19; Create returns null for 0 and for 20. A created handle is
    // owned by the caller, here through unique_ptr.
    void createOnlyForKnownTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("created");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("past the end") << 20 << false;
        QTest::newRow("first") << 1 << true;
        QTest::newRow("eeg") << 10 << true;
        QTest::newRow("last") << 19 << true;
    }
    void createOnlyForKnownTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, created);
        std::unique_ptr<CStreamHandle> handle(CStreamHandle::Create(CStreamHandle::STREAM_TYPE(type)));
        QCOMPARE(handle != nullptr, created);
        if (handle)
            QCOMPARE(int(handle->StreamType()), type);
    }

    // Format codes in these rows: 1 float, 2 double, 3 string, 4 int32, 5 int16, 6 int8. EEG
    // accepts only float, sensor events only string, and type 0 accepts nothing.
    void channelFormats_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("eeg float") << 10 << 1 << true;
        QTest::newRow("eeg string") << 10 << 3 << false;
        QTest::newRow("eeg double") << 10 << 2 << false;
        QTest::newRow("eeg int32") << 10 << 4 << false;
        QTest::newRow("eeg int16") << 10 << 5 << false;
        QTest::newRow("eeg int8") << 10 << 6 << false;
        QTest::newRow("sensor events string") << 14 << 3 << true;
        QTest::newRow("sensor events float") << 14 << 1 << false;
        QTest::newRow("eyes video string") << 6 << 3 << true;
        QTest::newRow("gaze float") << 1 << 1 << true;
        QTest::newRow("ppg float") << 19 << 1 << true;
        QTest::newRow("none float") << 0 << 1 << false;
        QTest::newRow("none string") << 0 << 3 << false;
    }
    void channelFormats()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(bool, accepted);
        CStreamHandle handle{CStreamHandle::STREAM_TYPE(type)};
        QCOMPARE(handle.IsChannelFormatSupported(format), accepted);
    }

    // Three samples waiting on the inlet come out of one Pull as a single frame, in push order,
    // with matching timestamps. A second Pull with nothing waiting returns false and emits
    // nothing.
    void waitingSamplesMakeOneFrameInArrivalOrder()
    {
        OpenStream open(StreamNetwork::FormatFloat32, 2);
        CStreamHandle handle(CStreamHandle::ST_VESKO_EEG);
        FrameLog log(handle);
        open.network.Push(open.stream, {1, 2}, 5.0);
        open.network.Push(open.stream, {3, 4}, 5.004);
        open.network.Push(open.stream, {5, 6}, 5.008);
        QVERIFY(handle.Pull(open.inlet, StreamNetwork::FormatFloat32));
        QCOMPARE(log.overloads, QVector<int>{3});
        QCOMPARE(log.values, (std::vector<std::vector<double>>{{1, 2}, {3, 4}, {5, 6}}));
        QCOMPARE(log.stamps, (std::vector<double>{5.0, 5.004, 5.008}));

        QVERIFY(!handle.Pull(open.inlet, StreamNetwork::FormatFloat32));
        QCOMPARE(log.overloads.size(), 1);
    }

    void eachFormatPullsItsElementType_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("overload");
        QTest::newRow("int8") << 6 << 0;
        QTest::newRow("int16") << 5 << 1;
        QTest::newRow("int32") << 4 << 2;
        QTest::newRow("float") << 1 << 3;
        QTest::newRow("double") << 2 << 4;
    }
    // Pull picks the element type from the format argument, so a PPG handle still pulls int8
    // through double here. The values -7, 0 and 100 fit every one of these types.
    void eachFormatPullsItsElementType()
    {
        QFETCH(int, format);
        QFETCH(int, overload);
        OpenStream open(format, 3);
        CStreamHandle handle(CStreamHandle::ST_WB_PPG);
        FrameLog log(handle);
        open.network.Push(open.stream, {-7, 0, 100}, 1.25);
        QVERIFY(handle.Pull(open.inlet, format));
        QCOMPARE(log.overloads, QVector<int>{overload});
        QCOMPARE(log.values, (std::vector<std::vector<double>>{{-7, 0, 100}}));
        QCOMPARE(log.stamps, std::vector<double>{1.25});
    }

    // A string stream arrives through the std::string overload, one vector of texts per sample.
    void stringsPullAsText()
    {
        OpenStream open(StreamNetwork::FormatString, 2);
        CStreamHandle handle(CStreamHandle::ST_SENSORS_EVENTS);
        FrameLog log(handle);
        open.network.PushText(open.stream, {"blink", "look"}, 3.5);
        QVERIFY(handle.Pull(open.inlet, StreamNetwork::FormatString));
        QCOMPARE(log.overloads, QVector<int>{5});
        QCOMPARE(log.texts, (std::vector<std::vector<std::string>>{{"blink", "look"}}));
    }

    void unhandledFormatLeavesTheInletAlone_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("undefined") << 0;
        QTest::newRow("int64") << 7;
        QTest::newRow("unknown") << 42;
    }
    // Format 0, 7 or 42 makes Pull return false without reading, so the pushed sample is still
    // there for the next float Pull.
    void unhandledFormatLeavesTheInletAlone()
    {
        QFETCH(int, format);
        OpenStream open(StreamNetwork::FormatFloat32, 1);
        CStreamHandle handle(CStreamHandle::ST_VESKO_EEG);
        FrameLog log(handle);
        open.network.Push(open.stream, {9}, 2.0);
        QVERIFY(!handle.Pull(open.inlet, format));
        QVERIFY(log.overloads.isEmpty());
        // The sample is still waiting.
        QVERIFY(handle.Pull(open.inlet, StreamNetwork::FormatFloat32));
        QCOMPARE(log.stamps, std::vector<double>{2.0});
    }

    // When the network makes pulls fail, Pull returns false and sets the inlet's failed flag,
    // which the caller can check afterwards.
    void failedPullIsMarkedOnTheInlet()
    {
        OpenStream open(StreamNetwork::FormatFloat32, 1);
        CStreamHandle handle(CStreamHandle::ST_VESKO_EEG);
        open.network.FailPulls(open.stream);
        QVERIFY(!handle.Pull(open.inlet, StreamNetwork::FormatFloat32));
        QVERIFY(open.inlet.failed);
    }

    // The receiver lives on another thread, so each frame must cross as a queued call.
    void framesCrossToTheReceiversThread()
    {
        // The handle is created without a parent, then pulled and deleted on the worker thread.
        // The receiver is this test object on the main thread, so the emission is queued and runs
        // when QTRY_COMPARE_WITH_TIMEOUT spins the main event loop.
        OpenStream open(StreamNetwork::FormatFloat32, 2);
        auto* handle = new CStreamHandle(CStreamHandle::ST_VESKO_EEG);
        std::vector<std::vector<float>> received;
        QThread* receivedOn = nullptr;
        using Float = void (CStreamHandle::*)(CStreamHandle::STREAM_TYPE, std::vector<std::vector<float>>, std::vector<double>);
        connect(handle, static_cast<Float>(&CStreamHandle::FrameReceived), this,
                [&](CStreamHandle::STREAM_TYPE type, std::vector<std::vector<float>> frame, std::vector<double>) {
                    QCOMPARE(type, CStreamHandle::ST_VESKO_EEG);
                    received = frame;
                    receivedOn = QThread::currentThread();
                });
        open.network.Push(open.stream, {1.5f, -2.5f}, 7.0);
        QThread* worker = QThread::create([&] {
            handle->Pull(open.inlet, StreamNetwork::FormatFloat32);
            delete handle;
        });
        worker->start();
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), size_t(1), 10000);
        QCOMPARE(received[0], (std::vector<float>{1.5f, -2.5f}));
        // The slot ran on the main thread, not on the worker that emitted the signal.
        QCOMPARE(receivedOn, QThread::currentThread());
        QVERIFY(worker->wait(10000));
        delete worker;
    }

    // Constructing a handle lifts the global pool's maximum to at least 25 and never lowers it: 20
    // becomes 25, 30 stays 30, and 4 becomes 25, which a fixed step of 5 could not give. The old
    // limit is restored because the pool is shared by the whole process.
    void everyHandleRaisesThePool()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        const int before = pool->maxThreadCount();
        pool->setMaxThreadCount(20);
        CStreamHandle first(CStreamHandle::ST_VESKO_EEG);
        QCOMPARE(pool->maxThreadCount(), 25);
        pool->setMaxThreadCount(30);
        CStreamHandle second(CStreamHandle::ST_VESKO_DC);
        QCOMPARE(pool->maxThreadCount(), 30);
        pool->setMaxThreadCount(4);
        CStreamHandle third(CStreamHandle::ST_VESKO_RX);
        QCOMPARE(pool->maxThreadCount(), 25);
        pool->setMaxThreadCount(before);
    }
};

QTEST_GUILESS_MAIN(TestCStreamHandle)
#include "tst_cstreamhandle.moc"
