/*
 * Checks the DynamicLibrary abstraction. QtDynamicLibrary::PlatformName drops a ".dll" suffix in
 * any case and leaves other names and paths as given. The object Create returns by default loads a
 * Qt core library and binds qVersion through the typed Resolve template. A failed load leaves the
 * object unloaded with a non-empty error. SetFactory replaces what Create hands out, and cleanup
 * clears the factory after every test so a fake from one test never reaches the next.
 */
#include "common/platform/DynamicLibrary.h"
#include "common/platform/QtDynamicLibrary.h"

#include <QtTest>

namespace {

// A library of the tests: knows one function by name.
class FakeLibrary : public DynamicLibrary
{
public:
    // Resolve hands out this function's address, so a caller casting it back to int(*)() gets 42.
    static int Answer() { return 42; }

    bool Load(const QString& name) override
    {
        // Only the exact name "QZDKTV.dll" loads; any other name clears the flag, even after an
        // earlier success.
        m_Loaded = name == QLatin1String("QZDKTV.dll");
        return m_Loaded;
    }
    bool IsLoaded() const override { return m_Loaded; }
    void* Resolve(const char* symbol) override
    {
        // A symbol resolves only after a successful Load, and only this one name does.
        if (m_Loaded && qstrcmp(symbol, "QZDGetCount") == 0)
            return reinterpret_cast<void*>(&FakeLibrary::Answer);
        return nullptr;
    }
    QString ErrorString() const override { return QStringLiteral("fake"); }

private:
    bool m_Loaded = false;
};

} // namespace

class TestDynamicLibrary : public QObject
{
    Q_OBJECT

private slots:
    // An empty factory makes Create fall back to its default object.
    void cleanup() { DynamicLibrary::SetFactory({}); }

    void windowsSuffixIsDropped_data();
    void windowsSuffixIsDropped();
    void bindsAFunctionOfASystemLibrary();
    void missingLibraryFailsWithReason();
    void missingFunctionIsNull();
    void factoryHandsOutTheFake();
};

void TestDynamicLibrary::windowsSuffixIsDropped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("platform");
    QTest::newRow("dll") << "QZDKTV.dll" << "QZDKTV";
    QTest::newRow("upper case") << "BAlert.DLL" << "BAlert";
    QTest::newRow("plain") << "NeuroPlayQt" << "NeuroPlayQt";
    // A path with another suffix stays exactly as given.
    QTest::newRow("path") << "/opt/lib/libx.so" << "/opt/lib/libx.so";
}

void TestDynamicLibrary::windowsSuffixIsDropped()
{
    QFETCH(QString, name);
    QFETCH(QString, platform);
    QCOMPARE(QtDynamicLibrary::PlatformName(name), platform);
}

void TestDynamicLibrary::bindsAFunctionOfASystemLibrary()
{
    auto library = DynamicLibrary::Create();
    QVERIFY(!library->IsLoaded());
    // Before Load, resolving a symbol yields null.
    QVERIFY(!library->Resolve("qVersion"));
    // The Windows-style name is expected to load here as well; on failure the library's error text
    // is shown.
    QVERIFY2(library->Load(QStringLiteral("Qt5Core.dll")), qPrintable(library->ErrorString()));
    QVERIFY(library->IsLoaded());
    const auto version = DynamicLibrary::Resolve<const char* (*)()>(*library, "qVersion");
    QVERIFY(version);
    // Comparing with the directly linked qVersion shows that the resolved pointer reaches the same
    // function.
    QCOMPARE(QByteArray(version()), QByteArray(qVersion()));
    // A null symbol name gives null even on a loaded library.
    QVERIFY(!library->Resolve(nullptr));
}

void TestDynamicLibrary::missingLibraryFailsWithReason()
{
    auto library = DynamicLibrary::Create();
    QVERIFY(!library->Load(QStringLiteral("NoSuchDriverLibrary.dll")));
    QVERIFY(!library->IsLoaded());
    QVERIFY(!library->ErrorString().isEmpty());
    QVERIFY(!library->Resolve("QZDOpen"));
}

void TestDynamicLibrary::missingFunctionIsNull()
{
    auto library = DynamicLibrary::Create();
    // The bare name with no suffix also loads.
    QVERIFY(library->Load(QStringLiteral("Qt5Core")));
    QVERIFY(!library->Resolve("QZDNoSuchFunction"));
}

void TestDynamicLibrary::factoryHandsOutTheFake()
{
    DynamicLibrary::SetFactory([] { return std::make_unique<FakeLibrary>(); });
    auto library = DynamicLibrary::Create();
    QVERIFY(library->Load(QStringLiteral("QZDKTV.dll")));
    const auto count = DynamicLibrary::Resolve<int (*)()>(*library, "QZDGetCount");
    QVERIFY(count);
    QCOMPARE(count(), 42);

    // Clearing the factory inside the test shows that Create at once goes back to the real loader,
    // which finds no library of that name.
    DynamicLibrary::SetFactory({});
    QVERIFY(!DynamicLibrary::Create()->Load(QStringLiteral("QZDKTV.dll")));
}

QTEST_GUILESS_MAIN(TestDynamicLibrary)
#include "tst_dynamiclibrary.moc"
