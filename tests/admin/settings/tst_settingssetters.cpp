/*
 * Checks how the settings window's setters change its working copy of the program config. Times
 * given in milliseconds are kept in tens, a cancelled colour dialog keeps the old colour, a level
 * index outside the table is dropped, and a chosen picture keeps only its file name. Edits stay
 * out of the console and out of config.cfg until a save. Each test runs in its own temporary
 * directory, builds the window over a local config with SettingsFixture, and counts the window's
 * announcements with Announcements.
 */
#include "SettingsTestKit.h"

using namespace SettingsTestKit;

namespace {

// Counts the window's signals from the moment it is built: config for configChanged, scheme for
// updateColorScheme. Build it after the fixture and before the setters under test, so only their
// signals are counted.
struct Announcements
{
    explicit Announcements(SettingsWindow* settings)
    {
        QObject::connect(settings, &SettingsWindow::configChanged, [this](ProgramConfig&) { ++config; });
        QObject::connect(settings, &SettingsWindow::updateColorScheme, [this](WorkScheme, int) { ++scheme; });
    }
    int config = 0;
    int scheme = 0;
};

} // namespace

class TestSettingsSetters : public QObject
{
    Q_OBJECT

private slots:
    void timesAreStoredInTensOfMilliseconds_data();
    void timesAreStoredInTensOfMilliseconds();
    void colourDialogCancelKeepsTheColour_data();
    void colourDialogCancelKeepsTheColour();
    void levelIndexOutsideTheTableIsIgnored_data();
    void levelIndexOutsideTheTableIsIgnored();
    void flashPictureKeepsOnlyTheFileName();
    void calibrationKeyboardStaysAnEditUntilSaved();
};

void TestSettingsSetters::timesAreStoredInTensOfMilliseconds_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("stored");
    // The division truncates. 1299 ms keeps 129 and 9 ms keeps 0. The hide time is set 10 ms
    // higher, so it is expected exactly one unit above.
    QTest::newRow("15 ms") << 15 << 1;
    QTest::newRow("1299 ms") << 1299 << 129;
    QTest::newRow("9 ms") << 9 << 0;
}

void TestSettingsSetters::timesAreStoredInTensOfMilliseconds()
{
    QFETCH(int, ms);
    QFETCH(int, stored);
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    Announcements heard(settings);
    settings->SetShowStimulTime(ms);
    settings->SetHideStimulTime(ms + 10);
    settings->SetGameShowStimulTime(4, ms);
    const WorkScheme scheme = settings->WorkingConfig().CurrentScheme();
    QCOMPARE(scheme.m_ShowStimulTime, stored);
    QCOMPARE(scheme.m_HideStimulTime, stored + 1);
    QCOMPARE(scheme.m_GameShowStimulTime[4], stored);
    // Each of the three setters tells the colour-scheme listeners once, and none of them emits
    // configChanged.
    QCOMPARE(heard.scheme, 3);
    QCOMPARE(heard.config, 0);
}

void TestSettingsSetters::colourDialogCancelKeepsTheColour_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("chosen") << false;
    QTest::newRow("cancelled") << true;
}

void TestSettingsSetters::colourDialogCancelKeepsTheColour()
{
    QFETCH(bool, cancel);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    const quint32 before = settings->WorkingConfig().CurrentScheme().m_CellColorAtFlash;
    Announcements heard(settings);
    if (cancel)
        dialogs.cancel();
    else
        dialogs.answerColour(0x80123456);
    settings->SetCellColorAtFlash();
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().first().kind, QStringLiteral("colour"));
    // The dialog is opened on the current colour, given as hexadecimal text.
    QCOMPARE(dialogs.calls().first().text, QString::number(before, 16));
    QCOMPARE(settings->WorkingConfig().CurrentScheme().m_CellColorAtFlash, cancel ? before : 0x80123456u);
    // The tabs are told either way.
    QCOMPARE(heard.scheme, 1);
    QCOMPARE(settings->WorkingConfig().CurrentScheme().m_CellColorAtNormal,
             settings->SavedConfig().CurrentScheme().m_CellColorAtNormal);
}

void TestSettingsSetters::levelIndexOutsideTheTableIsIgnored_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("stored");
    // The table holds five levels, 0 to 4. An index of -1 or 5 must store nothing and emit
    // nothing.
    QTest::newRow("first level") << 0 << true;
    QTest::newRow("fifth level") << 4 << true;
    QTest::newRow("below") << -1 << false;
    QTest::newRow("beyond") << 5 << false;
}

void TestSettingsSetters::levelIndexOutsideTheTableIsIgnored()
{
    QFETCH(int, index);
    QFETCH(bool, stored);
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    Announcements heard(settings);
    settings->SetGameCl0(index, 91);
    settings->SetGameHideStimulTime(index, 250);
    // A stored edit is the only thing that can make the two copies differ, so their inequality
    // shows whether either setter took the index.
    QCOMPARE(settings->WorkingConfig() != settings->SavedConfig(), stored);
    if (stored) {
        QCOMPARE(settings->WorkingConfig().CurrentScheme().m_GameCL0[index], 91);
        // 250 ms is kept as 25 tens.
        QCOMPARE(settings->WorkingConfig().CurrentScheme().m_GameHideStimulTime[index], 25);
    }
    QCOMPARE(heard.scheme, stored ? 1 : 0);
}

void TestSettingsSetters::flashPictureKeepsOnlyTheFileName()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    dialogs.answerPath(QStringLiteral("/elsewhere/pictures/star.png"));
    settings->SelectStimulPicture();
    // The file dialog comes first. Because the path lies outside the program's folder, a message
    // follows telling the operator where the file must be.
    QCOMPARE(dialogs.calls().size(), 2);
    QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("Выберите картинку"));
    QCOMPARE(dialogs.calls().at(0).filter, QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
    QCOMPARE(dialogs.calls().at(1).text,
             QStringLiteral("Графический файл должен находиться в одной папке с исполняемым."));
    QCOMPARE(settings->WorkingConfig().CurrentScheme().m_StimulPicture, QStringLiteral("star.png"));
    // Cancel changes nothing and says nothing.
    dialogs.clear();
    dialogs.cancel();
    settings->SelectStimulPicture();
    QCOMPARE(dialogs.calls().size(), 1);
    // The file dialog is opened on the name already stored.
    QCOMPARE(dialogs.calls().first().text, QStringLiteral("star.png"));
    QCOMPARE(settings->WorkingConfig().CurrentScheme().m_StimulPicture, QStringLiteral("star.png"));
}

void TestSettingsSetters::calibrationKeyboardStaysAnEditUntilSaved()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    settings->SetLogin(QStringLiteral("pending"));
    settings->SetCalibrationKeyboard(1);
    // The choice is an edit like the login beside it: neither reaches the console before the save.
    QCOMPARE(settings->WorkingConfig().CurrentScheme().m_CalibrationKeyboard, 1);
    // The console's own config still holds the default keyboard and its old login.
    QCOMPARE(fixture.window().GetConfig()->CurrentScheme().m_CalibrationKeyboard, 0);
    QVERIFY(fixture.window().GetConfig()->m_Login != QStringLiteral("pending"));
    // Nothing is written until the settings are saved.
    ProgramConfig reread;
    // config.cfg in the temporary directory still has the value it was loaded with.
    QVERIFY(reread.Load(QStringLiteral("config.cfg")));
    QCOMPARE(reread.CurrentScheme().m_CalibrationKeyboard, 0);
}

QTEST_MAIN(TestSettingsSetters)
#include "tst_settingssetters.moc"
