/*
 * Loads LslStreamNetwork from the library built at LSL_STANDIN and checks each binding call
 * against that library's call log and its count of live objects. The library offers streams that
 * the tests find by name suffix. The tests resolve them, create and open inlets, and pull float,
 * short and string samples. Every info and inlet is destroyed at the end, and some tests check
 * that the live count returns to its start. Loading from a path that does not exist must fail with
 * an error and resolve nothing.
 */
#include "common/platform/LslStreamNetwork.h"

#include <QtTest>

#include <string>

// The binding of the streaming library, checked against a stand-in library of our own that
// exports the library's C functions and logs how it was called.
class TestLslStreamNetwork : public QObject
{
    Q_OBJECT

private:
    QString standinLog()
    {
        // Opens the same file the network loaded, to read its exported log.
        QLibrary library(QStringLiteral(LSL_STANDIN));
        auto log = reinterpret_cast<const char* (*)()>(library.resolve("lsl_standin_log"));
        // A missing export gives an empty log or a count of -1, so the later checks fail rather
        // than call through null.
        return log ? QString::fromLatin1(log()) : QString();
    }
    int standinLive()
    {
        QLibrary library(QStringLiteral(LSL_STANDIN));
        auto live = reinterpret_cast<int (*)()>(library.resolve("lsl_standin_live"));
        return live ? live() : -1;
    }
    // Index of the stream whose name ends so.
    static StreamNetwork::Info find(LslStreamNetwork& network, const QVector<StreamNetwork::Info>& infos,
                                    const QString& suffix)
    {
        // Returns the first stream whose name ends with the suffix, or null when none does.
        for (StreamNetwork::Info info : infos) {
            if (network.Name(info).endsWith(suffix))
                return info;
        }
        return nullptr;
    }

private slots:
    void missingLibraryIsReported()
    {
        LslStreamNetwork network;
        QVERIFY(!network.Load(QStringLiteral("/nonexistent/liblsl.so")));
        QVERIFY(!network.ErrorString().isEmpty());
        // Without a loaded library, ResolveAll returns an empty list.
        QVERIFY(network.ResolveAll(0.1).isEmpty());
    }

    void resolvesStreamsWithTheirProperties()
    {
        LslStreamNetwork network;
        QVERIFY2(network.Load(QStringLiteral(LSL_STANDIN)), qPrintable(network.ErrorString()));
        const int liveBefore = standinLive();
        const QVector<StreamNetwork::Info> infos = network.ResolveAll(3.0);
        QCOMPARE(infos.size(), 4);
        // The log must show the resolve call made with 1024 and the 3.0-second wait, printed to
        // three decimals.
        QVERIFY(standinLog().contains(QStringLiteral("resolve_all 1024 3.000")));

        StreamNetwork::Info eeg = find(network, infos, QStringLiteral("-vesko.eeg"));
        QVERIFY(eeg);
        QCOMPARE(network.Name(eeg), QStringLiteral("groupN.userN-vesko.eeg"));
        QCOMPARE(network.ChannelCount(eeg), 2);
        QCOMPARE(network.ChannelFormat(eeg), int(StreamNetwork::FormatFloat32));
        StreamNetwork::Info events = find(network, infos, QStringLiteral("-sensors.events"));
        QCOMPARE(network.ChannelFormat(events), int(StreamNetwork::FormatString));

        // CopyInfo makes a separate object with the same name, which must be destroyed on its own.
        StreamNetwork::Info copy = network.CopyInfo(eeg);
        QVERIFY(copy && copy != eeg);
        QCOMPARE(network.Name(copy), network.Name(eeg));
        network.DestroyInfo(copy);
        for (StreamNetwork::Info info : infos)
            network.DestroyInfo(info);
        // Every info, the copy included, was released, so the live count is back where it started.
        QCOMPARE(standinLive(), liveBefore);
    }

    void pullsSamplesUntilNoneWaits()
    {
        LslStreamNetwork network;
        QVERIFY(network.Load(QStringLiteral(LSL_STANDIN)));
        const QVector<StreamNetwork::Info> infos = network.ResolveAll(0.5);
        StreamNetwork::Info eeg = find(network, infos, QStringLiteral("-vesko.eeg"));
        // 360, 0 and true reach the library unchanged, as the next log check shows.
        StreamNetwork::Inlet inlet = network.CreateInlet(eeg, 360, 0, true);
        QVERIFY(inlet);
        QVERIFY(standinLog().contains(QStringLiteral("create_inlet 360 0 1")));
        QCOMPARE(network.OpenStream(inlet, 5.0), StreamNetwork::OpenResult::Opened);
        QVERIFY(standinLog().contains(QStringLiteral("open_stream 5.000")));

        float values[2] = {};
        StreamNetwork::PullResult result = StreamNetwork::PullResult::Failed;
        // PullSample returns the sample's timestamp, 10.0 here, and fills the buffer.
        QCOMPARE(network.PullSample(inlet, values, 2, 0.0, result), 10.0);
        QCOMPARE(result, StreamNetwork::PullResult::Ok);
        QCOMPARE(values[0], 1.5f);
        QCOMPARE(values[1], 3.0f);
        QVERIFY(standinLog().contains(QStringLiteral("pull 2 0.000")));
        int16_t shorts[2] = {};
        // Pulling the same inlet into int16_t gets the next sample as shorts, with timestamp
        // 10.004.
        QCOMPARE(network.PullSample(inlet, shorts, 2, 0.0, result), 10.004);
        QCOMPARE(shorts[1], int16_t(-4));
        // A 0.0 timestamp with result Ok means no sample waited within the zero timeout, which is
        // not a failure.
        QCOMPARE(network.PullSample(inlet, values, 2, 0.0, result), 0.0);
        QCOMPARE(result, StreamNetwork::PullResult::Ok);
        network.DestroyInlet(inlet);
        for (StreamNetwork::Info info : infos)
            network.DestroyInfo(info);
    }

    void stringsAreCopiedWithTheirLengthAndReleased()
    {
        LslStreamNetwork network;
        QVERIFY(network.Load(QStringLiteral(LSL_STANDIN)));
        const int liveBefore = standinLive();
        const QVector<StreamNetwork::Info> infos = network.ResolveAll(0.5);
        StreamNetwork::Inlet inlet = network.CreateInlet(find(network, infos, QStringLiteral("-sensors.events")), 360, 0, true);
        QCOMPARE(network.OpenStream(inlet, 5.0), StreamNetwork::OpenResult::Opened);
        std::string text;
        StreamNetwork::PullResult result = StreamNetwork::PullResult::Failed;
        // String samples go into std::string, here with timestamp 20.5.
        QCOMPARE(network.PullSample(inlet, &text, 1, 0.0, result), 20.5);
        // The expected seven bytes hold an embedded zero, so the copy must use the length the
        // library gives rather than stop at the first zero.
        QCOMPARE(text, std::string("blink\0" "2", 7));
        QCOMPARE(network.PullSample(inlet, &text, 1, 0.0, result), 0.0);
        network.DestroyInlet(inlet);
        for (StreamNetwork::Info info : infos)
            network.DestroyInfo(info);
        // The strings the library handed out were released too, leaving the live count unchanged.
        QCOMPARE(standinLive(), liveBefore);
    }

    void openTimeOutAndLostStreamAreTold()
    {
        LslStreamNetwork network;
        QVERIFY(network.Load(QStringLiteral(LSL_STANDIN)));
        const QVector<StreamNetwork::Info> infos = network.ResolveAll(0.5);
        StreamNetwork::Inlet slow = network.CreateInlet(find(network, infos, QStringLiteral("-vesko.rx")), 360, 0, true);
        // The "-vesko.rx" stream does not open within the wait, and this is reported as TimedOut.
        QCOMPARE(network.OpenStream(slow, 5.0), StreamNetwork::OpenResult::TimedOut);
        StreamNetwork::Inlet lost = network.CreateInlet(find(network, infos, QStringLiteral("-vesko.dc")), 360, 0, true);
        QCOMPARE(network.OpenStream(lost, 5.0), StreamNetwork::OpenResult::Opened);
        float values[24] = {};
        StreamNetwork::PullResult result = StreamNetwork::PullResult::Ok;
        // The "-vesko.dc" stream opens, but its pull returns 0.0 and sets Failed over the Ok
        // passed in, telling a lost stream apart from an empty one.
        QCOMPARE(network.PullSample(lost, values, 24, 0.0, result), 0.0);
        QCOMPARE(result, StreamNetwork::PullResult::Failed);
        network.DestroyInlet(slow);
        network.DestroyInlet(lost);
        for (StreamNetwork::Info info : infos)
            network.DestroyInfo(info);
    }
};

QTEST_GUILESS_MAIN(TestLslStreamNetwork)
#include "tst_lslstreamnetwork.moc"
