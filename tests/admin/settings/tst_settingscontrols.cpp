/*
 * Checks the settings window's controls one by one: each operator edit must change exactly its own
 * field of the working copy and raise a set number of announcements, while the saved copy waits
 * for a save. It also checks the reverse direction: refilling the controls from a broadcast
 * configuration must not echo back as an edit. Further tests cover the language radios, the EEG
 * emulation box switching the EEG device controls, and out-of-range ports shown clamped.
 * Announcements counts emissions from its construction onward, and operate() imitates the operator
 * by key presses, value sets and clicks.
 */
#include "SettingsTestKit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

using namespace SettingsTestKit;

using ConfigChange = std::function<void(ProgramConfig&)>;
// Registers the std::function alias so that QTest data columns can carry config edits.
Q_DECLARE_METATYPE(ConfigChange)

namespace {

// Counts what the settings window announces to its tabs.
struct Announcements
{
    // Counting starts at construction, so emissions made while the fixture was being built are not
    // included.
    explicit Announcements(SettingsWindow* settings)
    {
        QObject::connect(settings, &SettingsWindow::configChanged, [this](ProgramConfig&) { ++config; });
        QObject::connect(settings, &SettingsWindow::updateColorScheme, [this](WorkScheme, int) { ++scheme; });
    }
    int config = 0;
    int scheme = 0;
};

// Operates a control the way the operator does.
void operate(QWidget* control, const QString& action, const QVariant& argument)
{
    // "type" clears the edit and sends keystrokes one by one. "enter" sets the whole text and
    // presses Return. The control must be of the type the action expects, and any other action
    // does nothing.
    if (action == QLatin1String("type")) {
        auto* edit = qobject_cast<QLineEdit*>(control);
        edit->clear();
        QTest::keyClicks(edit, argument.toString());
    } else if (action == QLatin1String("enter")) {
        auto* edit = qobject_cast<QLineEdit*>(control);
        edit->setText(argument.toString());
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (action == QLatin1String("spin")) {
        qobject_cast<QSpinBox*>(control)->setValue(argument.toInt());
    } else if (action == QLatin1String("click")) {
        qobject_cast<QAbstractButton*>(control)->click();
    }
}

// A configuration that differs from localConfig() in every field the five tabs show.
ProgramConfig otherConfig()
{
    // Every shown field differs, so refillingCallsNoSetter can see each control change. For
    // example, the address "7" shows as 7 on spinBoxEegPort, m_Language 4 ticks radioButtonDeutch,
    // and scheme 1 is checked in lw_Schemas.
    ProgramConfig config = localConfig();
    config.m_Login = QStringLiteral("other login");
    config.m_Password = QStringLiteral("other password");
    config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:2");
    config.m_OffSounds = 1;
    config.m_EegDeviceType = 2;
    config.m_EegAddress = QStringLiteral("7");
    config.m_ClassificatorIp = QStringLiteral("127.0.0.9");
    config.m_ClassificatorPort = 9001;
    config.m_ChatPort = 9002;
    config.m_ChatIp = QStringLiteral("not an address of this host");
    config.m_UseHTTP = 0;
    config.m_ClassificatorParams = QStringLiteral("a=1");
    config.m_Language = 4;
    config.m_EegEmulator = 2;
    config.m_WebEmulator = 2;
    config.m_ClassificationEmulator = 2;
    config.m_IgnoreElectrodeLoss = 2;
    WorkScheme second;
    second.m_Name = QStringLiteral("second");
    config.m_Schemes = {WorkScheme(), second};
    config.m_CurrentScheme = 1;
    return config;
}

} // namespace

class TestSettingsControls : public QObject
{
    Q_OBJECT

private slots:
    void eachEditChangesItsFieldOnly_data();
    void eachEditChangesItsFieldOnly();
    void refillingCallsNoSetter();
    void languageAlreadySetReloadsNothing();
    void anotherLanguageIsStoredAndRetranslates();
    void debugEmulationSwitchesTheEegControls();
    void portsShowClampedValuesUntilChanged();
};

// configSignals and schemeSignals default to 0. start adjusts the configuration before the window
// opens, so a click can be tested from either state.
void TestSettingsControls::eachEditChangesItsFieldOnly_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<ConfigChange>("change");
    QTest::addColumn<int>("configSignals");
    QTest::addColumn<int>("schemeSignals");
    QTest::addColumn<ConfigChange>("start");

    // Each row states only the field change the control must make, and the test applies it to a
    // copy of the working config for comparison.
    const auto row = [](const char* name, const char* control, const char* action, const QVariant& argument,
                        ConfigChange change, int configSignals = 0, int schemeSignals = 0,
                        ConfigChange start = [](ProgramConfig&) {}) {
        QTest::newRow(name) << QString::fromLatin1(control) << QString::fromLatin1(action) << argument << change
                            << configSignals << schemeSignals << start;
    };
    // Main tab.
    row("login", "lineEditRespLogin", "type", QStringLiteral("nurse"),
        [](ProgramConfig& c) { c.m_Login = QStringLiteral("nurse"); });
    row("password", "lineEditRespPass", "type", QStringLiteral("pw"),
        [](ProgramConfig& c) { c.m_Password = QStringLiteral("pw"); });
    row("server", "lineEditWebServerAddress", "type", QStringLiteral("http://h"),
        [](ProgramConfig& c) { c.m_WebServerAddress = QStringLiteral("http://h"); });
    row("sounds off", "cb_OffSounds", "click", QVariant(), [](ProgramConfig& c) { c.m_OffSounds = 1; }, 1);
    // Starting from 1 makes the click clear the box, storing 0.
    row("sounds on", "cb_OffSounds", "click", QVariant(), [](ProgramConfig& c) { c.m_OffSounds = 0; }, 1, 0,
        [](ProgramConfig& c) { c.m_OffSounds = 1; });
    // EEG tab: the radios pass 0, 1, 2 and the field holds 2, 3, 4.
    row("Hox", "radioButtonHox", "click", QVariant(), [](ProgramConfig& c) { c.m_EegDeviceType = 2; }, 1);
    row("QZD52", "radioButtonQZD52", "click", QVariant(), [](ProgramConfig& c) { c.m_EegDeviceType = 3; }, 1);
    row("Tarn", "radioButtonTarn", "click", QVariant(), [](ProgramConfig& c) { c.m_EegDeviceType = 4; }, 1);
    // A spin-box edit stores the number as text, with no announcement. Entering an address in the
    // line edit raises one configChanged.
    row("port number", "spinBoxEegPort", "spin", 17, [](ProgramConfig& c) { c.m_EegAddress = QStringLiteral("17"); });
    row("device address", "lineEditEegPort", "enter", QStringLiteral("127.0.0.5"),
        [](ProgramConfig& c) { c.m_EegAddress = QStringLiteral("127.0.0.5"); }, 1);
    // Classifier tab.
    row("classifier host", "lineEditClassificatorIp", "type", QStringLiteral("127.0.0.3"),
        [](ProgramConfig& c) { c.m_ClassificatorIp = QStringLiteral("127.0.0.3"); });
    row("classifier port", "spinBoxClassifPort", "spin", 9090, [](ProgramConfig& c) { c.m_ClassificatorPort = 9090; });
    row("chat port", "spinBoxChatPort", "spin", 9091, [](ProgramConfig& c) { c.m_ChatPort = 9091; });
    // Starts from 2 (set in the test), so the click clears it. The next row starts from 0 and
    // ticks it.
    row("HTTP off", "checkBoxUseHTTP", "click", QVariant(), [](ProgramConfig& c) { c.m_UseHTTP = 0; });
    row("HTTP on", "checkBoxUseHTTP", "click", QVariant(), [](ProgramConfig& c) { c.m_UseHTTP = 2; }, 0, 0,
        [](ProgramConfig& c) { c.m_UseHTTP = 0; });
    row("classifier parameters", "lineEditClassificatorParams", "type", QStringLiteral("k=v"),
        [](ProgramConfig& c) { c.m_ClassificatorParams = QStringLiteral("k=v"); });
    // Debug tab: check states, 2 when ticked.
    row("EEG emulation", "checkBoxEegEmulator", "click", QVariant(), [](ProgramConfig& c) { c.m_EegEmulator = 2; });
    row("web emulation", "checkBoxWebEmulator", "click", QVariant(), [](ProgramConfig& c) { c.m_WebEmulator = 2; });
    row("classifier emulation", "checkBoxClassificationEmulator", "click", QVariant(),
        [](ProgramConfig& c) { c.m_ClassificationEmulator = 2; });
    row("ignore detachment", "checkBoxNoDetecElectrodeLoosing", "click", QVariant(),
        [](ProgramConfig& c) { c.m_IgnoreElectrodeLoss = 2; });
    // A stored 1 counts as ticked: one click clears it to 0.
    row("EEG emulation off", "checkBoxEegEmulator", "click", QVariant(), [](ProgramConfig& c) { c.m_EegEmulator = 0; },
        0, 0, [](ProgramConfig& c) { c.m_EegEmulator = 1; });
}

void TestSettingsControls::eachEditChangesItsFieldOnly()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QVariant, argument);
    QFETCH(ConfigChange, change);
    QFETCH(int, configSignals);
    QFETCH(int, schemeSignals);
    QFETCH(ConfigChange, start);
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    // A device type whose radio is not the one clicked, and an address that is not a number.
    config.m_EegDeviceType = control == QLatin1String("radioButtonTarn") ? 2 : 4;
    config.m_EegAddress = QStringLiteral("127.0.0.4");
    config.m_UseHTTP = 2;
    start(config);
    SettingsFixture fixture(config, true);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* widget = fixture.find<QWidget>(control.toLatin1().constData());
    QVERIFY(widget);
    ProgramConfig expected = settings->WorkingConfig();
    change(expected);
    Announcements heard(settings);
    operate(widget, action, argument);
    // Whole-config equality proves nothing but the row's field moved.
    QVERIFY(!(settings->WorkingConfig() != expected));
    QCOMPARE(settings->WorkingConfig().m_EegAddress, expected.m_EegAddress);
    QCOMPARE(heard.config, configSignals);
    QCOMPARE(heard.scheme, schemeSignals);
    // The saved copy waits for the save.
    QCOMPARE(settings->WorkingConfig() != settings->SavedConfig(), true);
}

// Broadcasts another configuration, as the window does to its tabs. The controls must show it
// without their change handlers writing into the working copy.
void TestSettingsControls::refillingCallsNoSetter()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig(), true);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    const ProgramConfig before = settings->WorkingConfig();
    ProgramConfig other = otherConfig();
    Announcements heard(settings);
    LogTail log;
    emit settings->configChanged(other);
    emit settings->updateColorScheme(other.CurrentScheme(), other.m_CurrentScheme);
    // The controls show the other values ...
    QCOMPARE(fixture.find<QLineEdit>("lineEditRespLogin")->text(), QStringLiteral("other login"));
    QCOMPARE(fixture.find<QSpinBox>("spinBoxEegPort")->value(), 7);
    QCOMPARE(fixture.find<QSpinBox>("spinBoxChatPort")->value(), 9002);
    QVERIFY(fixture.find<QAbstractButton>("radioButtonDeutch")->isChecked());
    QVERIFY(fixture.find<QAbstractButton>("checkBoxEegEmulator")->isChecked());
    QCOMPARE(fixture.find<QListWidget>("lw_Schemas")->item(1)->checkState(), Qt::Checked);
    // ... and nothing travelled back as an edit.
    QVERIFY(!(settings->WorkingConfig() != before));
    // One of each counts only the two emits made here, so no control raised a further announcement
    // while refilling.
    QCOMPARE(heard.config, 1);
    QCOMPARE(heard.scheme, 1);
    // That message is logged when the emulation box is toggled by the operator, as
    // debugEmulationSwitchesTheEegControls shows. It must not appear here.
    QVERIFY(!log.text().contains(QStringLiteral("Переключен режим")));
}

// Russian (0) is already set, so the click stores nothing new, announces nothing and loads no
// translation.
void TestSettingsControls::languageAlreadySetReloadsNothing()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    Announcements heard(fixture.settings());
    LogTail log;
    fixture.find<QAbstractButton>("radioButtonRussian")->click();
    QCOMPARE(fixture.settings()->WorkingConfig().m_Language, 0);
    QCOMPARE(heard.config, 0);
    QVERIFY(!log.text().contains(QStringLiteral("Перевод загружен")));
    QVERIFY(!log.text().contains(QStringLiteral("Загрузка файла перевода")));
}

void TestSettingsControls::anotherLanguageIsStoredAndRetranslates()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    Announcements heard(fixture.settings());
    LogTail log;
    // Kazakh is stored as 3. The translation load is logged later, hence QTRY_VERIFY, and it names
    // the "_en" file.
    fixture.find<QAbstractButton>("radioButtonKazak")->click();
    QCOMPARE(fixture.settings()->WorkingConfig().m_Language, 3);
    QCOMPARE(heard.config, 1);
    QTRY_VERIFY(log.text().contains(QStringLiteral("Загрузка файла перевода:'sennovaraadmin_en'")));
    QTRY_VERIFY(log.text().contains(QStringLiteral("Перевод загружен")));
    // The language names stay as they are written in their languages.
    QCOMPARE(fixture.find<QAbstractButton>("radioButtonKazak")->text(), QStringLiteral("Қазақша"));
    QVERIFY(fixture.find<QAbstractButton>("radioButtonKazak")->isChecked());
}

// Requires a live device first (ScriptedHeadset plus connectEeg), so the test can show that
// ticking emulation deactivates it.
void TestSettingsControls::debugEmulationSwitchesTheEegControls()
{
    TempWorkDir dir;
    ScriptedHeadset headset;
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = int(EegDeviceType::Tarn);
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    SettingsFixture fixture(config, true);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    QVERIFY(connectEeg(fixture.window()));
    QVERIFY(fixture.window().GetEegDevice()->IsActive());
    auto* calibration = fixture.find<QPushButton>("pushButtonCalibration");
    auto* connect = fixture.find<QPushButton>("pushButtonConnectEEG");
    auto* disconnect = fixture.find<QPushButton>("pushButtonDisconnectEEG");
    QVERIFY(calibration->isEnabled());
    LogTail log;
    // Ticking stores 2, deactivates the device, keeps calibration enabled and disables both
    // connect buttons.
    fixture.find<QAbstractButton>("checkBoxEegEmulator")->click();
    QCOMPARE(settings->WorkingConfig().m_EegEmulator, 2);
    QVERIFY(!fixture.window().GetEegDevice()->IsActive());
    QVERIFY(calibration->isEnabled());
    QVERIFY(!connect->isEnabled());
    QVERIFY(!disconnect->isEnabled());
    QTRY_VERIFY(log.text().contains(QStringLiteral("Переключен режим эмуляции ЭЭГ, теперь: 2")));
    // Unticking stores 0 and disables calibration and impedance. Only connect is enabled, because
    // the device stays disconnected.
    fixture.find<QAbstractButton>("checkBoxEegEmulator")->click();
    QCOMPARE(settings->WorkingConfig().m_EegEmulator, 0);
    QVERIFY(!calibration->isEnabled());
    QVERIFY(!fixture.find<QPushButton>("pushButtonImpedance")->isEnabled());
    QVERIFY(connect->isEnabled());
    QVERIFY(!disconnect->isEnabled());
}

// The boxes show 70000 as 65535 and 0 as 1, yet the working copy keeps the raw values and still
// equals the saved copy, so the clamping wrote nothing back. Only an operator change, such as
// 65534, is stored.
void TestSettingsControls::portsShowClampedValuesUntilChanged()
{
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    config.m_ClassificatorPort = 70000;
    config.m_ChatPort = 0;
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    QCOMPARE(fixture.find<QSpinBox>("spinBoxClassifPort")->value(), 65535);
    QCOMPARE(fixture.find<QSpinBox>("spinBoxChatPort")->value(), 1);
    QCOMPARE(settings->WorkingConfig().m_ClassificatorPort, 70000);
    QCOMPARE(settings->WorkingConfig().m_ChatPort, 0);
    QVERIFY(!(settings->WorkingConfig() != settings->SavedConfig()));
    fixture.find<QSpinBox>("spinBoxClassifPort")->setValue(65534);
    QCOMPARE(settings->WorkingConfig().m_ClassificatorPort, 65534);
}

QTEST_MAIN(TestSettingsControls)
#include "tst_settingscontrols.moc"
