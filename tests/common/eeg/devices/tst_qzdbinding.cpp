/*
 * Drives device 3 of a VexoEegDevice over a fake driver library installed through DynamicLibrary's
 * factory. The program's fatal exit is replaced by a handler that records each title and text.
 * Globals in the anonymous namespace steer the fake: whether loading fails, which symbols Resolve
 * withholds, and the bytes the next data read hands over. init resets them before each test, and
 * cleanup clears the factory and handler again. One test checks that a missing library, or any one
 * missing function, gives exactly one fatal report and leaves a device that refuses to run; the
 * other feeds a read that ends inside a frame.
 */
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/QZD52Device.h"
#include "common/platform/DynamicLibrary.h"
#include "common/platform/FatalExit.h"

#include <QByteArray>
#include <QSet>
#include <QtTest>

#include <cstring>

// A driver library that exists only in this test: what the real one cannot be made to do
// (be missing, lack a function, hand over a read that ends inside a frame).
namespace {

// Symbols that Resolve answers with null, so they act as functions the library lacks.
QSet<QByteArray> g_Missing;
bool g_LoadFails = false;
// Bytes that the next fakeData call hands out. That call empties it, so later reads return
// nothing.
QByteArray g_NextRead;
// Title and text of each fatal exit the handler caught, in order.
QList<QPair<QString, QString>> g_Fatal;
QStringList g_Log;

constexpr int FakeId = 77;

int __stdcall fakeCount() { return 1; }
// Only index 0 has an amplifier, whose id is FakeId.
int __stdcall fakeId(int index) { return index == 0 ? FakeId : 0; }
int __stdcall fakeId1(int) { return 0; }
int __stdcall fakeId2(int, int) { return 0; }
int __stdcall fakeBitmap(int, HBITMAP) { return 0; }
int __stdcall fakeInfo(int, QZDInformation*) { return 0; }
int __stdcall fakeCaps(int, QZDCapabilities*) { return 0; }
int __stdcall fakeIntOut(int, int*) { return 0; }
int __stdcall fakeImpedance(int, int*, int) { return 0; }
int __stdcall fakeGetUser(int, void*, int, int*) { return 0; }
int __stdcall fakeSetUser(int, const void*, int, int*) { return 0; }
int __stdcall fakeSetMode(int, int, const QZDChannelConfig*) { return 0; }
int __stdcall fakeProperty(int, float* out)
{
    const float properties[6] = {1000, 1000, 4.8828125e-8f, 2.9802325e-7f, 0.8192f, 5.0f};
    // The caller's buffer must have room for all six floats.
    std::memcpy(out, properties, sizeof properties);
    return 0;
}
int __stdcall fakeData(int, void* buffer, int bytes)
{
    // Copies at most the caller's byte count and returns how many bytes it copied. For example,
    // 500 queued bytes and a 1000-byte buffer give 500. Any bytes beyond the buffer are dropped by
    // the clear, not kept for the next read.
    const int n = std::min(bytes, int(g_NextRead.size()));
    std::memcpy(buffer, g_NextRead.constData(), size_t(n));
    g_NextRead.clear();
    return n;
}

class FakeLibrary : public DynamicLibrary
{
public:
    bool Load(const QString& name) override
    {
        // Loads only under the exact name QZDKTV.dll, and never while g_LoadFails is set.
        m_Loaded = !g_LoadFails && name == "QZDKTV.dll";
        return m_Loaded;
    }
    bool IsLoaded() const override { return m_Loaded; }
    QString ErrorString() const override { return QStringLiteral("fake"); }
    void* Resolve(const char* symbol) override
    {
        // Nothing resolves before a successful Load, and withheld names give null even though the
        // table holds them.
        if (!m_Loaded || g_Missing.contains(symbol))
            return nullptr;
        // Functions with the same signature share one fake. Names absent from the table also
        // resolve to null.
        static const QHash<QByteArray, void*> table = {
            {"QZDGetCount", reinterpret_cast<void*>(&fakeCount)},
            {"QZDGetId", reinterpret_cast<void*>(&fakeId)},
            {"QZDOpen", reinterpret_cast<void*>(&fakeId1)},
            {"QZDClose", reinterpret_cast<void*>(&fakeId1)},
            {"QZDStart", reinterpret_cast<void*>(&fakeId1)},
            {"QZDStop", reinterpret_cast<void*>(&fakeId1)},
            {"QZDGetData", reinterpret_cast<void*>(&fakeData)},
            {"QZDGetInformation", reinterpret_cast<void*>(&fakeInfo)},
            {"QZDGetProperty", reinterpret_cast<void*>(&fakeProperty)},
            {"QZDGetPossibility", reinterpret_cast<void*>(&fakeCaps)},
            {"QZDStartImpedance", reinterpret_cast<void*>(&fakeId1)},
            {"QZDStopImpedance", reinterpret_cast<void*>(&fakeId1)},
            {"QZDGetImpedance", reinterpret_cast<void*>(&fakeImpedance)},
            {"QZDStartTest", reinterpret_cast<void*>(&fakeId2)},
            {"QZDStopTest", reinterpret_cast<void*>(&fakeId1)},
            {"QZDSetOut", reinterpret_cast<void*>(&fakeId2)},
            {"QZDSetDisplayMode", reinterpret_cast<void*>(&fakeId2)},
            {"QZDSetBitmap", reinterpret_cast<void*>(&fakeBitmap)},
            {"QZDSaveBitmap", reinterpret_cast<void*>(&fakeBitmap)},
            {"QZDGetContrast", reinterpret_cast<void*>(&fakeIntOut)},
            {"QZDSetContrast", reinterpret_cast<void*>(&fakeId2)},
            {"QZDGetUserData", reinterpret_cast<void*>(&fakeGetUser)},
            {"QZDSetUserData", reinterpret_cast<void*>(&fakeSetUser)},
            {"QZDGetDataMode", reinterpret_cast<void*>(&fakeIntOut)},
            {"QZDSetDataMode", reinterpret_cast<void*>(&fakeSetMode)},
        };
        return table.value(QByteArray(symbol), nullptr);
    }

private:
    bool m_Loaded = false;
};

// Message handler that keeps each message text, so a test can search the captured log.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_Log.append(message);
}

} // namespace

class TestQZDBinding : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_Missing.clear();
        g_LoadFails = false;
        g_Fatal.clear();
        g_Log.clear();
        // From here on, every DynamicLibrary the code under test creates is a FakeLibrary.
        DynamicLibrary::SetFactory([] { return std::make_unique<FakeLibrary>(); });
        // The handler returns instead of ending the process, so the test goes on after a fatal
        // report.
        FatalExit::SetHandler([](const QString& title, const QString& text) { g_Fatal.append({title, text}); });
    }

    void cleanup()
    {
        // Clears the test's factory and handler so they do not outlive the test.
        DynamicLibrary::SetFactory({});
        FatalExit::SetHandler({});
    }

    void missingLibraryOrFunctionEndsTheProgram_data()
    {
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<QByteArray>("missing");
        QTest::addColumn<QString>("text");
        QTest::newRow("library") << true << QByteArray() << "QZDKTV.dll is not found!!!";
        QTest::newRow("first function") << false << QByteArray("QZDGetCount")
                                        << "Some function(s) in QZDKTV.dll is not found!!!";
        // A function that is never called still counts: its absence alone must end the program.
        QTest::newRow("a function never called") << false << QByteArray("QZDSaveBitmap")
                                                 << "Some function(s) in QZDKTV.dll is not found!!!";
        QTest::newRow("last function") << false << QByteArray("QZDSetDataMode")
                                       << "Some function(s) in QZDKTV.dll is not found!!!";
    }

    void missingLibraryOrFunctionEndsTheProgram()
    {
        QFETCH(bool, loadFails);
        QFETCH(QByteArray, missing);
        QFETCH(QString, text);
        g_LoadFails = loadFails;
        if (!missing.isEmpty())
            g_Missing.insert(missing);
        VexoEegDevice facade;
        // CreateDevice still reports success; the failure shows only through the fatal report.
        QVERIFY(facade.CreateDevice(3));
        QCOMPARE(g_Fatal.size(), 1);
        QCOMPARE(g_Fatal[0].first, QString("Critical error!"));
        QCOMPARE(g_Fatal[0].second, text);
        // The handler returned: the unbound device refuses everything.
        QVERIFY(!facade.Start("0"));
        facade.SetSampleRate(1000);
        facade.UpdateData();
        QVERIFY(!facade.IsActive());
    }

    void readEndingInsideAFrameIsLoggedAndCut()
    {
        VexoEegDevice facade;
        QSignalSpy data(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData));
        QVERIFY(facade.CreateDevice(3));
        QVERIFY(g_Fatal.isEmpty());
        QVERIFY(facade.Start("0"));
        // 500 zero bytes hold two whole 216-byte frames (432 bytes) plus 68 bytes of a third
        // frame, which must be cut and logged.
        QByteArray read(500, '\0');
        for (int f = 0; f < 2; ++f) {
            const quint32 counter = 40 + quint32(f);
            // The counter is the 54th 4-byte word of each frame, at byte 212, written in native
            // byte order. The two frames get 40 and 41.
            std::memcpy(read.data() + f * 216 + 53 * 4, &counter, 4);
        }
        g_NextRead = read;
        // The handler is swapped only around this one UpdateData, so only its messages are
        // captured.
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        facade.UpdateData();
        qInstallMessageHandler(previous);
        QCOMPARE(g_Log.filter("Not completed!"),
                 QStringList{"Not completed! Read size: 500 read packets count: 2 (size: 432 )"});
        QCOMPARE(data.count(), 1);
        const auto maps = data.at(0).at(1).value<VEXO_EEG_DATA_LIST>();
        QCOMPARE(maps.size(), 2);
        // Key 54 of the second map carries that frame's counter, 41, so both whole frames were
        // decoded in order.
        QCOMPARE(maps[1].value(54), 41.0);
        facade.Stop();
    }
};

QTEST_GUILESS_MAIN(TestQZDBinding)
#include "tst_qzdbinding.moc"
