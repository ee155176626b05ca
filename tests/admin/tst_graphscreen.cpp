/*
 * Checks the graph screen (id 4) that MainWindow shows in its own frame. EEG batches passed to
 * onNewEegData reach the eight GraphForm plots only after a warm-up. The emulated headset's signal
 * gets drawn, and the exit button leads to screen 2. Each test writes its config into a fresh
 * working directory before it builds the window.
 */
#include "ConsoleTestKit.h"

#include "GraphForm.h"
#include "DeviceDataGraph.h"
#include "admin/console/GraphScreen.h"
#include "admin/console/MainWindow.h"
#include "support/TempWorkDir.h"

#include <QPushButton>
#include <QtTest>

using namespace ConsoleTestKit;

namespace {

// Builds n samples for channels 1 to 8 with value volts × channel × (i mod 7), so channels differ
// and the pattern repeats every 7 samples.
VEXO_EEG_DATA_LIST batch(int n, double volts)
{
    VEXO_EEG_DATA_LIST list;
    for (int i = 0; i < n; ++i) {
        QMap<int, double> sample;
        for (int key = 1; key <= 8; ++key)
            sample.insert(key, volts * key * (i % 7));
        list.append(sample);
    }
    return list;
}

GraphForm* graphForm(MainWindow& window)
{
    // Returns null until screen 4 is current and really is a GraphScreen.
    auto* screen = window.currentScreenId() == 4 ? qobject_cast<GraphScreen*>(window.currentScreen()) : nullptr;
    return screen ? screen->form() : nullptr;
}

} // namespace

class TestGraphScreen : public QObject
{
    Q_OBJECT

private slots:
    void batchesOfTheMainWindowReachThePlots();
    void emulatedSignalIsDrawn();
    void closeReturnsToTheSettings();
};

void TestGraphScreen::batchesOfTheMainWindowReachThePlots()
{
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = 2;
    QVERIFY(writeConfig(config));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    MainWindow window(setup);
    window.ShowScreen(4);
    QTRY_VERIFY(graphForm(window));
    GraphForm* form = graphForm(window);
    // The form is embedded in the main window, not a separate top-level window.
    QVERIFY(!form->isWindow());
    // The first five batches of 100 samples, 500 in all, store nothing in any plot.
    for (int b = 0; b < 5; ++b) {
        window.onNewEegData(2, batch(100, 1e-5));
        for (int j = 0; j < 8; ++j)
            QCOMPARE(form->graph(j)->storedSamples(), 0);
    }
    // The sixth batch is stored in full, 100 samples per plot, so the warm-up holds back exactly
    // the first 500.
    window.onNewEegData(2, batch(100, 1e-5));
    for (int j = 0; j < 8; ++j)
        QCOMPARE(form->graph(j)->storedSamples(), 100);
}

void TestGraphScreen::emulatedSignalIsDrawn()
{
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = 4;
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));
    ConsoleSetup setup;
    // The emulator setting stays on only with -debugtab.
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin"), QStringLiteral("-debugtab")};
    MainWindow window(setup);
    window.ShowScreen(4);
    QTRY_VERIFY(graphForm(window));
    // 11 samples a tick: the warm-up ends after 46 ticks.
    QTRY_VERIFY_WITH_TIMEOUT(graphForm(window)->graph(7)->storedSamples() > 0, 20000);
}

void TestGraphScreen::closeReturnsToTheSettings()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(localConfig()));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    MainWindow window(setup);
    window.ShowScreen(4);
    QTRY_VERIFY(graphForm(window));
    graphForm(window)->findChild<QPushButton*>(QStringLiteral("pushButtonExit"))->click();
    // Screen 2 is the one the exit button leads to.
    QTRY_COMPARE(window.currentScreenId(), 2);
}

QTEST_MAIN(TestGraphScreen)
#include "tst_graphscreen.moc"
