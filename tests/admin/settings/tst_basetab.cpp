/*
 * Checks that BaseTab declares exactly two slots, with the signatures the settings window connects
 * to by name, and that each slot reaches a subclass's override. RecordingTab counts what arrives
 * and Announcer emits signals of the same signatures, so a string-based connection failing or
 * reaching the wrong method shows in the counts. A bare BaseTab must leave a configuration as it
 * was and never report loading.
 */
#include "admin/settings/BaseTab.h"

#include <QtTest>

namespace {

// A tab that records what reached it.
class RecordingTab : public BaseTab
{
    Q_OBJECT

public:
    int loads = 0;
    int schemes = 0;
    int lastSchemeIndex = -1;
    bool loadingWhileLoading = false;

    void updateColorScheme(WorkScheme schm, int schmNum) override
    {
        Q_UNUSED(schm);
        ++schemes;
        lastSchemeIndex = schmNum;
    }

protected:
    void loadConfig(ProgramConfig& conf) override
    {
        Q_UNUSED(conf);
        // The guard must make IsLoading true only for its own lifetime:
        // slotsReachTheTabsOwnVersions expects true here and false once the slot returns.
        TabLoading guard(loading);
        loadingWhileLoading = IsLoading();
        ++loads;
    }
};

// Announces configuration the way the settings window does.
class Announcer : public QObject
{
    Q_OBJECT

signals:
    void updateColorScheme(WorkScheme schm, int schmNum);
    void configChanged(ProgramConfig& conf);
};

} // namespace

class TestBaseTab : public QObject
{
    Q_OBJECT

private slots:
    void hasExactlyTheTwoSlots();
    void slotsReachTheTabsOwnVersions();
    void withoutOverridesNothingChanges();
};

void TestBaseTab::hasExactlyTheTwoSlots()
{
    const QMetaObject& meta = BaseTab::staticMetaObject;
    QCOMPARE(QByteArray(meta.className()), QByteArray("BaseTab"));
    // Subtracting the offset leaves only the methods BaseTab declares itself, not those it
    // inherits, so this counts its own two slots and the next two lines fix their order.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 2);
    QCOMPARE(meta.method(meta.methodOffset()).methodSignature(), QByteArray("configChanged(ProgramConfig&)"));
    QCOMPARE(meta.method(meta.methodOffset() + 1).methodSignature(), QByteArray("updateColorScheme(WorkScheme,int)"));
    BaseTab tab;
    QVERIFY(!tab.IsLoading());
    QVERIFY(!tab.Owner());
}

void TestBaseTab::slotsReachTheTabsOwnVersions()
{
    RecordingTab tab;
    Announcer announcer;
    // Connected by name, as the settings window's form does.
    QVERIFY(QObject::connect(&announcer, SIGNAL(configChanged(ProgramConfig&)), &tab, SLOT(configChanged(ProgramConfig&))));
    QVERIFY(QObject::connect(&announcer, SIGNAL(updateColorScheme(WorkScheme, int)), &tab,
                             SLOT(updateColorScheme(WorkScheme, int))));
    ProgramConfig config;
    emit announcer.configChanged(config);
    // The index 3 differs from the starting -1, so lastSchemeIndex proves the argument was passed
    // through.
    emit announcer.updateColorScheme(WorkScheme(), 3);
    QCOMPARE(tab.loads, 1);
    QVERIFY(tab.loadingWhileLoading);
    QVERIFY(!tab.IsLoading());
    QCOMPARE(tab.schemes, 1);
    QCOMPARE(tab.lastSchemeIndex, 3);
}

void TestBaseTab::withoutOverridesNothingChanges()
{
    BaseTab tab;
    ProgramConfig config;
    config.m_Login = QStringLiteral("kept");
    const WorkScheme scheme = config.CurrentScheme();
    const ProgramConfig before = config;
    tab.configChanged(config);
    tab.updateColorScheme(scheme, 0);
    QVERIFY(!(config != before));
    QVERIFY(!tab.IsLoading());
}

QTEST_MAIN(TestBaseTab)
#include "tst_basetab.moc"
