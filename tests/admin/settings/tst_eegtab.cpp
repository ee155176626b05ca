/*
 * Runs the EEG page of the settings screen under Qt Test. Each test builds a SettingsFixture on a
 * temporary work folder, then drives the page's widgets: the electrode list, the device-type
 * radios and address box, and the Connect and Disconnect buttons. It checks the console window's
 * electrode replace table, the file written at game start, and the EEG device's state. Scripted
 * dialogs and fake headsets stand in for the operator and the hardware. They answer prompts and
 * report connection attempts and live devices. Each of those helpers lives only as long as its
 * test function.
 */
#include "SettingsTestKit.h"

#include "support/UnansweringHeadset.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace SettingsTestKit;

// Lets the replace table be a column type in the data tables below, so that addColumn and QFETCH
// can carry it.
Q_DECLARE_METATYPE(ElectrodeReplaces::Table)

namespace {

// Row order of lw_EnabledElectrodes, so Electrodes.indexOf(name) gives the row, and the replace
// table's index, of an electrode.
const QStringList Electrodes{"P3", "Po7", "O1", "Pz", "Oz", "O2", "Po8", "P4"};

// Starts from the local configuration and selects the Tarn device type at the loopback address, so
// connection attempts go to a headset on this machine.
ProgramConfig headsetConfig()
{
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = int(EegDeviceType::Tarn);
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    return config;
}

} // namespace

class TestEegTab : public QObject
{
    Q_OBJECT

private slots:
    void uncheckedElectrodesTakeTheNearestBefore_data();
    void uncheckedElectrodesTakeTheNearestBefore();
    void fourElectrodesStayInUse();
    void launchingTheGameWritesTheTable();
    void tableOutlivesTheSettingsScreen();
    void showsTheAddressOfTheDeviceType_data();
    void showsTheAddressOfTheDeviceType();
    void connectAsksToSaveFirst_data();
    void connectAsksToSaveFirst();
    void failingDeviceIsReported();
    void disconnectStopsTheDevice();
    void unansweredConnectionIsGivenUpByDisconnect();
    void deviceChangeDuringAnAttemptLeavesOneDevice();
};

// Each row lists the electrodes to switch off and the replace table expected after that. An
// electrode that is off takes the nearest one in use before it, or the first one in use after it
// when none comes before. In the first row P3, Po7, Pz and O2 (rows 0, 1, 3, 5) are off. Row 3
// takes 2 and row 5 takes 4. Rows 0 and 1 have nothing in use before them, so they take 2.
void TestEegTab::uncheckedElectrodesTakeTheNearestBefore_data()
{
    QTest::addColumn<QStringList>("unchecked");
    QTest::addColumn<ElectrodeReplaces::Table>("table");
    QTest::newRow("O1, Oz, Po8, P4 in use") << QStringList{"P3", "Po7", "Pz", "O2"}
                                            << ElectrodeReplaces::Table{{2, 2, 2, 2, 4, 4, 6, 7}};
    QTest::newRow("all but Po7") << QStringList{"Po7"} << ElectrodeReplaces::Table{{0, 0, 2, 3, 4, 5, 6, 7}};
    QTest::newRow("P3 off, Po7 on") << QStringList{"P3"} << ElectrodeReplaces::Table{{1, 1, 2, 3, 4, 5, 6, 7}};
    // Po8 and P4 (rows 6 and 7) both fall back to O2 at row 5.
    QTest::newRow("the last two off") << QStringList{"Po8", "P4"} << ElectrodeReplaces::Table{{0, 1, 2, 3, 4, 5, 5, 5}};
    QTest::newRow("all in use") << QStringList() << ElectrodeReplaces::identity();
}

void TestEegTab::uncheckedElectrodesTakeTheNearestBefore()
{
    QFETCH(QStringList, unchecked);
    QFETCH(ElectrodeReplaces::Table, table);
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* list = fixture.find<QListWidget>("lw_EnabledElectrodes");
    QCOMPARE(list->count(), 8);
    // Unchecking goes through the list item itself, the same way an operator's click does, so the
    // page's reaction to a changed check state is what is under test.
    for (const QString& name : unchecked)
        list->item(Electrodes.indexOf(name))->setCheckState(Qt::Unchecked);
    QCOMPARE(fixture.window().ElectrodeReplaceTable(), table);
    // The electrodes in use are no setting of the configuration.
    QVERIFY(!(settings->WorkingConfig() != settings->SavedConfig()));
}

// The page keeps at least four electrodes in use. With three of them off all eight rows stay
// enabled. After a fourth goes off, the four still checked are disabled, so none of them can be
// switched off. Checking one again enables every row.
void TestEegTab::fourElectrodesStayInUse()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    auto* list = fixture.find<QListWidget>("lw_EnabledElectrodes");
    // Reads each row's ItemIsEnabled flag in list order, giving one bool per electrode.
    const auto enabled = [list] {
        QVector<bool> out;
        for (int i = 0; i < list->count(); ++i)
            out << bool(list->item(i)->flags() & Qt::ItemIsEnabled);
        return out;
    };
    for (const char* name : {"P3", "Po7", "Pz"})
        list->item(Electrodes.indexOf(QLatin1String(name)))->setCheckState(Qt::Unchecked);
    QCOMPARE(enabled(), QVector<bool>(8, true));
    list->item(Electrodes.indexOf(QStringLiteral("O2")))->setCheckState(Qt::Unchecked);
    // Four in use: they can no longer be switched off, the others can be switched on.
    QCOMPARE(enabled(), (QVector<bool>{true, true, false, true, false, true, false, false}));
    list->item(Electrodes.indexOf(QStringLiteral("Pz")))->setCheckState(Qt::Checked);
    QCOMPARE(enabled(), QVector<bool>(8, true));
    // With Pz back on, only P3, Po7 and O2 are off. Rows 0 and 1 take 2, and row 5 takes 4.
    QCOMPARE(fixture.window().ElectrodeReplaceTable(), (ElectrodeReplaces::Table{{2, 2, 2, 3, 4, 4, 6, 7}}));
}

// The same four electrodes as the first data row are switched off. Starting the game then writes
// the table to temp/electrode_replaces.txt in the work folder.
void TestEegTab::launchingTheGameWritesTheTable()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    auto* list = fixture.find<QListWidget>("lw_EnabledElectrodes");
    for (const char* name : {"P3", "Po7", "Pz", "O2"})
        list->item(Electrodes.indexOf(QLatin1String(name)))->setCheckState(Qt::Unchecked);
    fixture.window().StartGame();
    // StartGame launches asynchronously, so the test waits until the fixture has recorded exactly
    // one launch before reading the file.
    QTRY_COMPARE(fixture.launched().size(), 1);
    // One decimal index per line, each ending in a newline, in electrode order: the same table as
    // {2,2,2,2,4,4,6,7}.
    QCOMPARE(dir.read(QStringLiteral("temp/electrode_replaces.txt")), QByteArray("2\n2\n2\n2\n4\n4\n6\n7\n"));
}

// The check states live outside the settings page. Leaving for the start screen and coming back
// rebuilds the page, which must show Po7 still off and rebuild the same table.
void TestEegTab::tableOutlivesTheSettingsScreen()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    fixture.find<QListWidget>("lw_EnabledElectrodes")->item(1)->setCheckState(Qt::Unchecked);
    fixture.window().ShowScreen(ConsoleScreens::Start);
    QTRY_COMPARE(fixture.window().currentScreenId(), ConsoleScreens::Start);
    fixture.window().ShowScreen(ConsoleScreens::Settings);
    QTRY_VERIFY(fixture.settings());
    auto* list = fixture.find<QListWidget>("lw_EnabledElectrodes");
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    QCOMPARE(fixture.window().ElectrodeReplaceTable(), (ElectrodeReplaces::Table{{0, 0, 2, 3, 4, 5, 6, 7}}));
}

// Each row gives a device type and the stored address, and the expected page: group box title,
// which address widget shows, the spin box value and the checked radio button.
void TestEegTab::showsTheAddressOfTheDeviceType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("spinShown");
    QTest::addColumn<bool>("lineShown");
    QTest::addColumn<int>("spin");
    QTest::addColumn<QString>("radio");
    QTest::newRow("serial port") << 2 << QStringLiteral("12") << QStringLiteral("Номер порта ЭЭГ") << true << false << 12
                                 << QStringLiteral("radioButtonHox");
    // The spin box clamps 1234 to 999, and a text that is not a number leaves it at 0. The stored
    // address itself is never touched.
    QTest::newRow("port beyond the box") << 2 << QStringLiteral("1234") << QStringLiteral("Номер порта ЭЭГ") << true
                                         << false << 999 << QStringLiteral("radioButtonHox");
    QTest::newRow("port that is no number") << 2 << QStringLiteral("127.0.0.1") << QStringLiteral("Номер порта ЭЭГ")
                                            << true << false << 0 << QStringLiteral("radioButtonHox");
    // This type shows neither address widget and leaves the group box title empty.
    QTest::newRow("amplifier") << 3 << QStringLiteral("0") << QString() << false << false << 0
                               << QStringLiteral("radioButtonQZD52");
    QTest::newRow("network headset") << 4 << QStringLiteral("127.0.0.1") << QStringLiteral("IP адрес ЭЭГ") << false
                                     << true << 0 << QStringLiteral("radioButtonTarn");
}

void TestEegTab::showsTheAddressOfTheDeviceType()
{
    QFETCH(int, type);
    QFETCH(QString, address);
    QFETCH(QString, title);
    QFETCH(bool, spinShown);
    QFETCH(bool, lineShown);
    QFETCH(int, spin);
    QFETCH(QString, radio);
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = type;
    config.m_EegAddress = address;
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    QCOMPARE(fixture.find<QGroupBox>("groupBoxEEGPort")->title(), title);
    QCOMPARE(!fixture.find<QSpinBox>("spinBoxEegPort")->isHidden(), spinShown);
    QCOMPARE(!fixture.find<QLineEdit>("lineEditEegPort")->isHidden(), lineShown);
    QCOMPARE(fixture.find<QSpinBox>("spinBoxEegPort")->value(), spin);
    // The radio button is looked up by the object name held in the row.
    QVERIFY(fixture.find<QAbstractButton>(radio.toLatin1().constData())->isChecked());
    // The line edit's text is compared only when the line edit is the widget shown.
    if (lineShown)
        QCOMPARE(fixture.find<QLineEdit>("lineEditEegPort")->text(), address);
    // The stored address stays as it was until the operator changes it.
    QCOMPARE(settings->WorkingConfig().m_EegAddress, address);
}

// The answer given to the save prompt, and whether the device should then be connected: Cancel
// leaves it disconnected, Yes connects it.
void TestEegTab::connectAsksToSaveFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("connected");
    QTest::newRow("cancelled") << int(QMessageBox::Cancel) << false;
    QTest::newRow("saved") << int(QMessageBox::Yes) << true;
}

void TestEegTab::connectAsksToSaveFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, connected);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ScriptedHeadset headset;
    SettingsFixture fixture(headsetConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    // Changing the login leaves an unsaved edit, which makes Connect ask to save before it acts.
    settings->SetLogin(QStringLiteral("unsaved"));
    // The scripted answer is queued before the click, because the prompt is shown from inside the
    // click.
    dialogs.answer(QMessageBox::StandardButton(answer));
    fixture.find<QPushButton>("pushButtonConnectEEG")->click();
    QCOMPARE(dialogs.calls().first().text,
             QStringLiteral("В конфигурацию были внесены изменения, для корректной работы необходимо сохранить "
                            "изменения до выполнения текущего действия.\nСохранить конфигурацию или отменить действие?"));
    // The prompt offers only Yes and Cancel.
    QCOMPARE(dialogs.calls().first().buttons, QMessageBox::Yes | QMessageBox::Cancel);
    // made() counts the connections the fake headset has seen. Any connection at all means Connect
    // went ahead after the prompt.
    QCOMPARE(headset.made() > 0, connected);
    QTRY_COMPARE(fixture.window().GetEegDevice()->IsActive(), connected);
    // Connect and the three device buttons swap: Connect is enabled only while disconnected, and
    // Disconnect, Calibration and Impedance only while connected.
    QCOMPARE(fixture.find<QPushButton>("pushButtonConnectEEG")->isEnabled(), !connected);
    QCOMPARE(fixture.find<QPushButton>("pushButtonDisconnectEEG")->isEnabled(), connected);
    QCOMPARE(fixture.find<QPushButton>("pushButtonCalibration")->isEnabled(), connected);
    QCOMPARE(fixture.find<QPushButton>("pushButtonImpedance")->isEnabled(), connected);
    // Declining leaves the edit pending; saving stores it.
    QCOMPARE(settings->WorkingConfig() != settings->SavedConfig(), !connected);
    // The console window's configuration gets the new login only after Yes saved it. On Cancel it
    // keeps the empty login of the local configuration.
    QCOMPARE(fixture.window().GetConfig()->m_Login, connected ? QStringLiteral("unsaved") : QString());
}

void TestEegTab::failingDeviceIsReported()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    // Passing false makes this fake headset fail the connection, so the page has to report the
    // failure.
    ScriptedHeadset headset(false);
    SettingsFixture fixture(headsetConfig());
    QVERIFY(fixture.settings());
    fixture.find<QPushButton>("pushButtonConnectEEG")->click();
    // One attempt at a time: Connect waits for the answer.
    QVERIFY(!fixture.find<QPushButton>("pushButtonConnectEEG")->isEnabled());
    // The error dialog comes later, so the test polls until it holds exactly that one message.
    QTRY_COMPARE(dialogs.texts(), QStringList{QStringLiteral("Не могу подключиться к ЭЭГ устройству!")});
    QCOMPARE(dialogs.calls().first().title, QStringLiteral("Внимание"));
    QCOMPARE(dialogs.calls().first().icon, QMessageBox::Critical);
    // After the failure the buttons go back to their disconnected state: Connect enabled,
    // Disconnect and Calibration disabled.
    QVERIFY(fixture.find<QPushButton>("pushButtonConnectEEG")->isEnabled());
    QVERIFY(!fixture.find<QPushButton>("pushButtonDisconnectEEG")->isEnabled());
    QVERIFY(!fixture.find<QPushButton>("pushButtonCalibration")->isEnabled());
}

// Connects through the page, disconnects, and then checks the button states both on the live page
// and on a page built again for a device that is already started.
void TestEegTab::disconnectStopsTheDevice()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ScriptedHeadset headset;
    SettingsFixture fixture(headsetConfig());
    QVERIFY(fixture.settings());
    fixture.find<QPushButton>("pushButtonConnectEEG")->click();
    QTRY_VERIFY(fixture.window().GetEegDevice()->IsActive());
    // A clean save state means Connect asks nothing before connecting.
    QVERIFY(dialogs.calls().isEmpty());
    fixture.find<QPushButton>("pushButtonDisconnectEEG")->click();
    QVERIFY(!fixture.window().GetEegDevice()->IsActive());
    QVERIFY(fixture.find<QPushButton>("pushButtonConnectEEG")->isEnabled());
    QVERIFY(!fixture.find<QPushButton>("pushButtonDisconnectEEG")->isEnabled());
    QVERIFY(!fixture.find<QPushButton>("pushButtonCalibration")->isEnabled());
    QVERIFY(!fixture.find<QPushButton>("pushButtonImpedance")->isEnabled());
    // Built again on a started device, the page shows it connected.
    QVERIFY(connectEeg(fixture.window()));
    fixture.window().SwitchScreen(ConsoleScreens::Settings);
    QVERIFY(!fixture.find<QPushButton>("pushButtonConnectEEG")->isEnabled());
    QVERIFY(fixture.find<QPushButton>("pushButtonDisconnectEEG")->isEnabled());
    QVERIFY(fixture.find<QPushButton>("pushButtonCalibration")->isEnabled());
}

// The headset opens off the GUI thread: while it does not answer the page stays live, Connect
// waits for the answer, and Disconnect gives the attempt up without an error.
void TestEegTab::unansweredConnectionIsGivenUpByDisconnect()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    // A headset that never answers keeps the attempt open, so the page can be checked while the
    // opening is still in progress.
    UnansweringHeadset headset(UnansweringHeadset::Kind::Unreachable);
    QVERIFY(headset.started());
    SettingsFixture fixture(headsetConfig());
    QVERIFY(fixture.settings());
    auto* connect = fixture.find<QPushButton>("pushButtonConnectEEG");
    auto* disconnect = fixture.find<QPushButton>("pushButtonDisconnectEEG");
    connect->click();
    QTRY_COMPARE(headset.attempts(), 1);
    // Measures the longest gap between GUI thread ticks, counted from its first tick. A gap of
    // FrozenMs or more means the event loop was blocked during the one-second wait.
    GuiThreadWatch watch(nullptr, GuiThreadWatch::GapsFrom::FirstTick);
    QTest::qWait(1000);
    // The message shows the measured gap in milliseconds when the check fails.
    QVERIFY2(watch.longestGapMs() < GuiThreadWatch::FrozenMs, qPrintable(QString::number(watch.longestGapMs())));
    QVERIFY(fixture.window().GetEegDevice()->IsOpening());
    QVERIFY(!connect->isEnabled());
    QVERIFY(disconnect->isEnabled());

    QElapsedTimer click;
    click.start();
    disconnect->click();
    // Disconnect must return within 500 ms, so giving up the attempt does not wait for the headset
    // to answer.
    QVERIFY2(click.elapsed() < 500, qPrintable(QString::number(click.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.window().GetEegDevice()->IsOpening(), 1000);
    QVERIFY(connect->isEnabled());
    QVERIFY(!disconnect->isEnabled());
    // The short wait gives a late failure report a chance to appear before the test checks that no
    // dialog was shown.
    QTest::qWait(100);
    QVERIFY(dialogs.calls().isEmpty());
    // The fake headset still counts one live device after the attempt has been given up.
    QCOMPARE(headset.liveDevices(), 1);
}

// An attempt still runs (the start window's, say) when the operator connects another device type
// from the page: the new device is made at once, and the old one goes with its attempt, whose
// answer is dropped.
void TestEegTab::deviceChangeDuringAnAttemptLeavesOneDevice()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    // A headset that stays silent, so the first attempt is still running when the device type
    // changes.
    UnansweringHeadset headset(UnansweringHeadset::Kind::Mute);
    QVERIFY(headset.started());
    SettingsFixture fixture(headsetConfig());
    QVERIFY(fixture.settings());
    QList<bool> firstAnswers;
    // Starts an attempt from outside the page, the way another window would. Every answer the
    // callback receives is recorded in firstAnswers.
    fixture.window().ConnectEeg(&fixture.window(), [&firstAnswers](bool connected) { firstAnswers << connected; });
    QTRY_COMPARE(headset.attempts(), 1);
    QCOMPARE(headset.liveDevices(), 1);

    // Choosing the Hox radio leaves an unsaved edit, so Connect will ask to save, and the queued
    // Yes lets it go on.
    fixture.find<QAbstractButton>("radioButtonHox")->click();
    dialogs.answer(QMessageBox::Yes);
    QElapsedTimer click;
    click.start();
    fixture.find<QPushButton>("pushButtonConnectEEG")->click();
    QVERIFY2(click.elapsed() < 500, qPrintable(QString::number(click.elapsed())));
    // The device of the new type exists as soon as the click returns, while the old attempt is
    // still unanswered.
    QCOMPARE(fixture.window().GetEegDevice()->GetDeviceType(), int(EegDeviceType::Kovrelina));
    // The old device is destroyed along with its attempt within a second, which leaves the fake
    // headset with no live device.
    QTRY_COMPARE_WITH_TIMEOUT(headset.liveDevices(), 0, 1000);
    // The serial headset is not there: its own attempt fails as any would.
    QTRY_VERIFY(dialogs.texts().contains(QStringLiteral("Не могу подключиться к ЭЭГ устройству!")));
    // The silent headset saw no new attempt after the change, only the first one.
    QCOMPARE(headset.attempts(), 1);
    // The replaced attempt's answer went nowhere: nobody waits for it any more.
    QCOMPARE(firstAnswers, QList<bool>{});
}

// Provides main(), which creates the application object the widgets need and runs every private
// slot of TestEegTab.
QTEST_MAIN(TestEegTab)
#include "tst_eegtab.moc"
