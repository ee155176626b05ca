/*
 * Qt Test cases for the six settings-window tabs that edit the current work scheme. Each case
 * builds a configuration, opens the window through SettingsFixture inside a TempWorkDir, and finds
 * controls by object name. It drives them with drive() or calls the tabs directly. It then checks
 * the window's WorkingConfig, the emissions recorded by Signals and the dialog calls recorded by
 * ScriptedDialogs. Dialog answers such as answerColour or cancel are queued before the click that
 * opens the dialog. Data rows name int fields by text, and field(name)(config) resolves that text
 * to an assignable value inside the config.
 */
#include "SchemeTabsKit.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace SchemeTabsKit;

// Registers the WorkScheme member-pointer type so a QTest column can carry it; the colour test
// applies it with .* to the current scheme.
Q_DECLARE_METATYPE(ColourField)

// The six tabs that edit the current work scheme, each control driven through its object name
// inside the console's real main window.
class TestSchemeTabs : public QObject
{
    Q_OBJECT

private slots:
    // Each *_data slot fills the rows that QtTest runs through the slot of the same name without
    // the suffix.
    void eachControlChangesItsFieldOnly_data();
    void eachControlChangesItsFieldOnly();
    void refillingCallsNoSetter_data();
    void refillingCallsNoSetter();
    void eachColourRowStoresTheDialogsAnswer_data();
    void eachColourRowStoresTheDialogsAnswer();
    void coloursShowOpaqueDecimalText_data();
    void coloursShowOpaqueDecimalText();
    void cancelledColourKeepsItYetRefreshesEveryTab();
    void textToDeleteRowIsHiddenButFilled();
    void storedValuesOutOfRangeShowClampedAndStay_data();
    void storedValuesOutOfRangeShowClampedAndStay();
    void storedKeyboardTypeChecksItsButton_data();
    void storedKeyboardTypeChecksItsButton();
    void spinBoxesTakeTheirRangesAndSteps_data();
    void spinBoxesTakeTheirRangesAndSteps();
    void clearedCheckerboardDisablesItsCountAndKeepsIt();
};

namespace {

// Returns localConfig() with the named int field set to value; an empty name skips the assignment
// and leaves the fields as localConfig() gave them.
ProgramConfig configWith(const QString& fieldName, int value)
{
    ProgramConfig config = localConfig();
    current(config);
    if (!fieldName.isEmpty())
        field(fieldName)(config) = value;
    return config;
}

// Every field the six tabs show, moved off its default and inside every control's range.
void moveEveryField(ProgramConfig& c)
{
    WorkScheme& s = current(c);
    // Times are held in tens of milliseconds, as the flash rows below show, so 77 appears as 770
    // in spinBoxShowStimulTime.
    s.m_ShowStimulTime = 77;
    s.m_HideStimulTime = 33;
    s.m_CalibButtonsCheck = 41;
    s.m_CalibCirclesCount = 22;
    s.m_CalibrationRelaxTime = 95;
    // 4 checks radioButtonNewChat, and the 1s below check gb_UseCheckboardParadigm and
    // radioButtonPictureKeyb, as refillingCallsNoSetter asserts.
    s.m_KeyboardType = 4;
    s.m_CheckboardParadigm = 1;
    s.m_CheckboardParadigmStimulusCount = 17;
    s.m_CalibrationKeyboard = 1;
    s.m_TextSzInCell = 44;
    s.m_TextSzInCellFast = 12;
    s.m_CellBorderWidth = 7;
    s.m_CellShowBorderWidth = 9;
    s.m_HideDialogDelay = 13;
    s.m_UseFlashPicture = 2;
    s.m_StimulPicture = QStringLiteral("moved.png");
    s.m_FlashPictureMargins = 31;
    s.m_FlashPictureOverlayOpacity = 64;
    // Opaque colours whose channels read back as rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9) and
    // rgb(10, 11, 12) in the line edits.
    s.m_BackgroundColorMainWindow = 0xFF010203;
    s.m_CellShowBorderColor = 0xFF040506;
    s.m_TextColorInDialog = 0xFF070809;
    s.m_ColorOverlayFlashPicture = 0xFF0A0B0C;
    // Per-level values differ by index so a level switch is visible: level 4 is index 3, giving
    // 103 shown as 1030, 33 letters and CL0 85 + 5 * 1 = 90; CL0 and CL1 stay multiples of 5 to
    // match their step.
    for (int i = 0; i < WorkScheme::LevelCount; ++i) {
        s.m_GameShowStimulTime[i] = 100 + i;
        s.m_GameHideStimulTime[i] = 50 + i;
        s.m_GameCalibButtonsCheck[i] = 30 + i;
        s.m_GameCalibCirclesCount[i] = 40 + i;
        s.m_GameCL0[i] = 85 + 5 * (i % 2);
        s.m_GameCL1[i] = 15 + 5 * (i % 2);
    }
    s.m_MemoryCardBack = 2;
    s.m_MemorySecondCardTime = 120;
    s.m_MemoryStartDisplay = 77;
    s.m_MemoryGoalsTime = 330;
    s.m_MemoryRowsCount = 6;
    s.m_MemoryColsCount = 3;
    // With 2 stored, a load leaves checkBoxAnimals checked and checkBoxFruites clear.
    s.m_MemoryPictures = 2;
    s.m_MemoryColor = 1;
    // These two are set on the ProgramConfig itself, not on the scheme.
    c.m_RunGameBefore = 1;
    c.m_MemoryStart = 2;
}

// Object names of the six BaseTab widgets that the refill test calls one by one.
const char* const SchemeTabs[] = {"tabKeyboard", "tabWin", "tabButtons", "tabDialog", "tabImageFlash",
                                  "tabGameConfiguration"};

} // namespace

void TestSchemeTabs::eachControlChangesItsFieldOnly_data()
{
    // before is written into the configuration the window opens with, stored is what the field
    // must hold after the action, and signal names the one expected emission, or none.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown"); // the spin box afterwards; -1 for other controls
    QTest::addColumn<QString>("signal");

    // The row tag is name; the other eight arguments become the columns in declaration order.
    auto row = [](const char* name, const char* control, const char* action, const char* input, const char* fieldName,
                  int before, int stored, int shown, const char* signal) {
        QTest::newRow(name) << QString::fromLatin1(control) << QString::fromLatin1(action) << QString::fromLatin1(input)
                            << QString::fromLatin1(fieldName) << before << stored << shown
                            << QString::fromLatin1(signal);
    };
    // Keyboard tab.
    row("standard keyboard", "radioButtonStandartKeyb", "click", "", "m_KeyboardType", 4, 0, -1, "none");
    // Each radio button stores its own index in m_KeyboardType, 0 to 4, whatever value was there
    // before.
    row("three keyboards", "radioButtonThreeKeyb", "click", "", "m_KeyboardType", 0, 1, -1, "none");
    row("SSVEP 1", "radioButtonSSVEP1", "click", "", "m_KeyboardType", 0, 2, -1, "none");
    row("SSVEP 2", "radioButtonSSVEP2", "click", "", "m_KeyboardType", 0, 3, -1, "none");
    row("sectoral keyboard", "radioButtonNewChat", "click", "", "m_KeyboardType", 0, 4, -1, "none");
    // Typed times are stored in tens of ms with the remainder dropped: 125 becomes 12 and the box
    // then shows 12 * 10 = 120; 1299 becomes 129 and shows 1290.
    row("flash 125 ms", "spinBoxShowStimulTime", "typed", "125", "m_ShowStimulTime", 20, 12, 120, "updateColorScheme");
    row("flash 1299 ms", "spinBoxShowStimulTime", "typed", "1299", "m_ShowStimulTime", 20, 129, 1290,
        "updateColorScheme");
    // 15 drops to 1, which the box shows as 10.
    row("pause 15 ms", "spinBoxHideStimulTime", "typed", "15", "m_HideStimulTime", 6, 1, 10, "updateColorScheme");
    // Calibration letters, like the level letters, cycles, CL0 and CL1 rows, emit no signal,
    // unlike most scheme controls.
    row("calibration letters", "spinBoxCalibButtonsCheck", "value", "25", "m_CalibButtonsCheck", 18, 25, 25, "none");
    row("calibration cycles", "spinBoxCalibCirclesCount", "value", "9", "m_CalibCirclesCount", 5, 9, 9,
        "updateColorScheme");
    row("rest", "spinBoxCalibrationRelaxTime", "value", "40", "m_CalibrationRelaxTime", 15, 40, 40,
        "updateColorScheme");
    // The group box stores 1 when checked and 0 when cleared; a stored 2 still opens it checked,
    // so one click clears it.
    row("checkerboard on", "gb_UseCheckboardParadigm", "click", "", "m_CheckboardParadigm", 0, 1, -1,
        "updateColorScheme");
    row("checkerboard off", "gb_UseCheckboardParadigm", "click", "", "m_CheckboardParadigm", 2, 0, -1,
        "updateColorScheme");
    row("cells per flash", "sb_CheckboardParadigmStimulusCount", "value", "12", "m_CheckboardParadigmStimulusCount",
        10, 12, 12, "updateColorScheme");
    row("calibration with pictures", "radioButtonPictureKeyb", "click", "", "m_CalibrationKeyboard", 0, 1, -1,
        "updateColorScheme");
    row("calibration with the chat keyboard", "radioButtonBaseKeyb", "click", "", "m_CalibrationKeyboard", 1, 0, -1,
        "updateColorScheme");
    // Button parameters tab.
    row("cell text size", "spinBoxTextSzInCell", "value", "44", "m_TextSzInCell", 30, 44, 44, "updateColorScheme");
    row("quick entry text size", "spinBoxTextSzInCellFast", "value", "11", "m_TextSzInCellFast", 20, 11, 11,
        "updateColorScheme");
    row("cell border width", "spinBoxCellBorderWidth", "value", "3", "m_CellBorderWidth", 0, 3, 3,
        "updateColorScheme");
    row("demonstration border width", "spinBoxCellShowBorderWidth", "value", "8", "m_CellShowBorderWidth", 2, 8, 8,
        "updateColorScheme");
    // Dialog tab.
    row("countdown", "spinBoxHideDialogDelay", "value", "9", "m_HideDialogDelay", 6, 9, 9, "updateColorScheme");
    // Flash picture tab.
    row("use the flash picture", "checkBoxUseFlashPicture", "click", "", "m_UseFlashPicture", 0, 2, -1, "none");
    // The check box stores Qt's check state, 2 when checked; a stored 1 still opens it checked, so
    // a click clears it to 0.
    row("stop using it", "checkBoxUseFlashPicture", "click", "", "m_UseFlashPicture", 1, 0, -1, "none");
    row("picture margins", "spinBoxFlashPictureMargins", "value", "12", "m_FlashPictureMargins", 0, 12, 12,
        "updateColorScheme");
    row("overlay opacity", "spinBoxFlashPictureOverlayOpacity", "value", "55", "m_FlashPictureOverlayOpacity", 0, 55,
        55, "updateColorScheme");
    // Game tab, level 1.
    row("game before calibration", "radioButtonRunGameBefore", "click", "", "m_RunGameBefore", 0, 1, -1,
        "configChanged");
    // Game choices held on the ProgramConfig, and every memory setting, emit configChanged rather
    // than updateColorScheme.
    row("game never", "radioButtonRunGameNone", "click", "", "m_RunGameBefore", 1, 0, -1, "configChanged");
    // [0] is level 1; the game tab edits index 0 until spinBoxGameLevel changes. 135 is stored as
    // 13 and shown as 130.
    row("level flash 135 ms", "sb_Game_ShowStimulTime", "typed", "135", "m_GameShowStimulTime[0]", 20, 13, 130,
        "updateColorScheme");
    row("level pause 95 ms", "sb_Game_HideStimulTime", "typed", "95", "m_GameHideStimulTime[0]", 12, 9, 90,
        "updateColorScheme");
    row("level letters", "sb_Game_CalibButtonsCheck", "value", "17", "m_GameCalibButtonsCheck[0]", 10, 17, 17, "none");
    row("level cycles", "sb_Game_CalibCirclesCount", "value", "8", "m_GameCalibCirclesCount[0]", 5, 8, 8, "none");
    row("level CL0", "sb_Game_CL0", "value", "65", "m_GameCL0[0]", 50, 65, 65, "none");
    row("level CL1", "sb_Game_CL1", "value", "35", "m_GameCL1[0]", 20, 35, 35, "none");
    // cb_Memory_Start and cb_Memory_Short also store the check state, 2 when checked.
    row("memory after calibration", "cb_Memory_Start", "click", "", "m_MemoryStart", 0, 2, -1, "configChanged");
    row("no memory after calibration", "cb_Memory_Start", "click", "", "m_MemoryStart", 1, 0, -1, "configChanged");
    row("card backs", "cb_Memory_Short", "click", "", "m_MemoryCardBack", 0, 2, -1, "configChanged");
    row("no card backs", "cb_Memory_Short", "click", "", "m_MemoryCardBack", 2, 0, -1, "configChanged");
    row("second card pause", "sb_MemorySecondCardTime", "value", "30", "m_MemorySecondCardTime", 2, 30, 30,
        "configChanged");
    row("start screen time", "sb_MemoryStartDisplay", "value", "8", "m_MemoryStartDisplay", 5, 8, 8, "configChanged");
    row("records time", "sb_MemoryGoalsTime", "value", "20", "m_MemoryGoalsTime", 10, 20, 20, "configChanged");
    row("memory rows", "sb_MemoryRowsCount", "value", "5", "m_MemoryRowsCount", 4, 5, 5, "configChanged");
    // Columns go from 4 down to 3, both inside the 2 to 6 range.
    row("memory columns", "sb_MemoryColsCount", "value", "3", "m_MemoryColsCount", 4, 3, 3, "configChanged");
}

void TestSchemeTabs::eachControlChangesItsFieldOnly()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QString, input);
    QFETCH(QString, fieldName);
    QFETCH(int, before);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(QString, signal);
    // Declared before the fixture so they outlive it, since locals are destroyed in reverse order.
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(configWith(fieldName, before));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    // The working copy starts with the value configWith wrote.
    QCOMPARE(field(fieldName)(settings->WorkingConfig()), before);

    // The expected result is the opening working copy with just this one field replaced.
    ProgramConfig expected = settings->WorkingConfig();
    field(fieldName)(expected) = stored;
    // Recording starts after the window is built, so emissions during setup are not counted.
    Signals seen(settings);
    QWidget* widget = fixture.find<QWidget>(control.toLatin1().constData());
    // A false return from drive() fails the row, with the control's name as the message.
    QVERIFY2(drive(widget, action, input), qPrintable(control));

    QCOMPARE(field(fieldName)(settings->WorkingConfig()), stored);
    // Compared as a whole, so any other field that moved fails the row.
    QVERIFY2(!(settings->WorkingConfig() != expected), "another field changed as well");
    // The recorder's text must equal once(signal) for the row's signal name, the none rows
    // included.
    QCOMPARE(seen.seen(), once(signal));
    // -1 marks rows whose control is not a spin box, where the cast would give null.
    if (shown >= 0)
        QCOMPARE(qobject_cast<QSpinBox*>(widget)->value(), shown);
    // Nothing reaches the console's configuration before a save.
    QCOMPARE(field(fieldName)(*fixture.window().GetConfig()), before);
    // None of these controls opens a dialog.
    QVERIFY(dialogs.calls().isEmpty());
}

// Four ways the tabs are refilled from a configuration; level changes spinBoxGameLevel instead of
// calling each tab.
void TestSchemeTabs::refillingCallsNoSetter_data()
{
    QTest::addColumn<QString>("refill");
    QTest::newRow("loadConfig") << "loadConfig";
    QTest::newRow("updateColorScheme") << "updateColorScheme";
    QTest::newRow("retranslate") << "retranslate";
    QTest::newRow("level change") << "level";
}

void TestSchemeTabs::refillingCallsNoSetter()
{
    QFETCH(QString, refill);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    // The working copy takes other values behind the tabs' backs, so that every refill below
    // moves every control.
    moveEveryField(settings->WorkingConfig());
    // moved is handed to the tabs; untouched is a const copy that proves nothing wrote back.
    ProgramConfig moved = settings->WorkingConfig();
    const ProgramConfig untouched = moved;
    Signals seen(settings);

    // Only the first three refill kinds call into each tab; the level row goes through the spin
    // box once after the loop.
    for (const char* name : SchemeTabs) {
        auto* tab = fixture.find<BaseTab>(name);
        QVERIFY2(tab, name);
        if (refill == QLatin1String("loadConfig"))
            tab->configChanged(moved);
        else if (refill == QLatin1String("updateColorScheme"))
            tab->updateColorScheme(moved.CurrentScheme(), moved.m_CurrentScheme);
        else if (refill == QLatin1String("retranslate"))
            tab->retranslate();
    }
    // Level 4 is index 3 of the per-level arrays.
    if (refill == QLatin1String("level"))
        fixture.find<QSpinBox>("spinBoxGameLevel")->setValue(4);

    // A setter would emit a signal or alter the working copy, so both are checked to stay quiet
    // for every refill kind.
    QCOMPARE(seen.seen(), QStringLiteral("none"));
    QVERIFY(!(settings->WorkingConfig() != untouched));
    QVERIFY(dialogs.calls().isEmpty());

    // The refills did move the controls.
    if (refill == QLatin1String("level")) {
        // Index 3 values from moveEveryField: 103 shown as 1030, 33 letters, CL0 90.
        QCOMPARE(fixture.find<QSpinBox>("sb_Game_ShowStimulTime")->value(), 1030);
        QCOMPARE(fixture.find<QSpinBox>("sb_Game_CalibButtonsCheck")->value(), 33);
        QCOMPARE(fixture.find<QSpinBox>("sb_Game_CL0")->value(), 90);
    } else if (refill != QLatin1String("retranslate")) {
        // Scheme values reach the controls: 77 shows as 770, and m_GameHideStimulTime[0] = 50
        // shows as 500 at level 1.
        QCOMPARE(fixture.find<QSpinBox>("spinBoxShowStimulTime")->value(), 770);
        QCOMPARE(fixture.find<QSpinBox>("spinBoxTextSzInCell")->value(), 44);
        QCOMPARE(fixture.find<QSpinBox>("spinBoxHideDialogDelay")->value(), 13);
        QCOMPARE(fixture.find<QSpinBox>("spinBoxFlashPictureOverlayOpacity")->value(), 64);
        QCOMPARE(fixture.find<QLineEdit>("lineEditStimulPicture")->text(), QStringLiteral("moved.png"));
        QCOMPARE(fixture.find<QLineEdit>("lineEditBackgroundColorMainWindow")->text(), QStringLiteral("rgb(1, 2, 3)"));
        QCOMPARE(fixture.find<QSpinBox>("sb_Game_HideStimulTime")->value(), 500);
        QVERIFY(fixture.find<QGroupBox>("gb_UseCheckboardParadigm")->isChecked());
        QVERIFY(fixture.find<QRadioButton>("radioButtonNewChat")->isChecked());
    }
    // These check and radio states are asserted only after a full configChanged load.
    if (refill == QLatin1String("loadConfig")) {
        QVERIFY(fixture.find<QRadioButton>("radioButtonPictureKeyb")->isChecked());
        QVERIFY(fixture.find<QRadioButton>("radioButtonRunGameBefore")->isChecked());
        QVERIFY(fixture.find<QCheckBox>("cb_Memory_Start")->isChecked());
        QVERIFY(fixture.find<QCheckBox>("checkBoxAnimals")->isChecked());
        QVERIFY(!fixture.find<QCheckBox>("checkBoxFruites")->isChecked());
        QCOMPARE(fixture.find<QSpinBox>("sb_MemoryGoalsTime")->value(), 330);
    }
}

// One row per colour button, its line edit and the WorkScheme member it writes; the button name is
// the row tag.
void TestSchemeTabs::eachColourRowStoresTheDialogsAnswer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("lineEdit");
    QTest::addColumn<ColourField>("colour");
    auto row = [](const char* button, const char* lineEdit, ColourField colour) {
        QTest::newRow(button) << QString::fromLatin1(button) << QString::fromLatin1(lineEdit) << colour;
    };
    row("pushButtonBackgroundColorMainWindow", "lineEditBackgroundColorMainWindow",
        &WorkScheme::m_BackgroundColorMainWindow);
    row("pushButtonBackgroundColorChatWindow", "lineEditBackgroundColorChatWindow",
        &WorkScheme::m_BackgroundColorChatWindow);
    row("pushButtonTextColorInChatWindow", "lineEditTextColorInChatWindow", &WorkScheme::m_TextColorInChatWindow);
    row("pushButtonColorChatWindowBorder", "lineEditColorChatWindowBorder", &WorkScheme::m_ColorChatWindowBorder);
    row("pushButtonTextToDelColorInChatWindow", "lineEditTextToDelColorInChatWindow",
        &WorkScheme::m_TextToDelColorInChatWindow);
    row("pushButtonSingColorAtNorma", "lineEditSingColorAtNorma", &WorkScheme::m_SignColorAtNormal);
    row("pushButtonSingColorAtFlash", "lineEditSingColorAtFlash", &WorkScheme::m_SignColorAtFlash);
    row("pushButtonSingColorAtDisable", "lineEditSingColorAtDisable", &WorkScheme::m_SignColorAtDisable);
    row("pushButtonCellColorAtNormal", "lineEditCellColorAtNormal", &WorkScheme::m_CellColorAtNormal);
    row("pushButtonCellColorAtFlash", "lineEditCellColorAtFlash", &WorkScheme::m_CellColorAtFlash);
    row("pushButtonCellColorAtDisable", "lineEditCellColorAtDisable", &WorkScheme::m_CellColorAtDisable);
    row("pushButtonCellBorderColor", "lineEditCellBorderColor", &WorkScheme::m_CellBorderColor);
    row("pushButtonCellBorderColorFlash", "lineEditCellBorderColorFlash", &WorkScheme::m_CellBorderColorFlash);
    row("pushButtonCellBorderColorDisabel", "lineEditCellBorderColorDisable", &WorkScheme::m_CellBorderColorDisable);
    row("pushButtonCellShowBorderColor", "lineEditCellShowBorderColor", &WorkScheme::m_CellShowBorderColor);
    row("pushButtonTextColorInDialog", "lineEditTextColorInDialog", &WorkScheme::m_TextColorInDialog);
    row("pushButtonColorOverlayFlashPicture", "lineEditColorOverlayFlashPicture",
        &WorkScheme::m_ColorOverlayFlashPicture);
}

void TestSchemeTabs::eachColourRowStoresTheDialogsAnswer()
{
    QFETCH(QString, button);
    QFETCH(QString, lineEdit);
    QFETCH(ColourField, colour);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ProgramConfig config = localConfig();
    // 0xFFA0B0C0 is opaque with red 0xA0 = 160, green 0xB0 = 176 and blue 0xC0 = 192, the text
    // checked just below.
    current(config).*colour = 0xFFA0B0C0;
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    QCOMPARE(fixture.find<QLineEdit>(lineEdit.toLatin1().constData())->text(), QStringLiteral("rgb(160, 176, 192)"));

    ProgramConfig expected = settings->WorkingConfig();
    current(expected).*colour = 0x80123456;
    Signals seen(settings);
    // Queued before the click; the answer carries alpha 0x80.
    dialogs.answerColour(0x80123456);
    QVERIFY(drive(fixture.find<QWidget>(button.toLatin1().constData()), QStringLiteral("click"), QString()));

    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().first().kind, QStringLiteral("colour"));
    // The dialog is handed the stored value as eight lowercase hex digits, alpha first.
    QCOMPARE(dialogs.calls().first().text, QStringLiteral("ffa0b0c0")); // the dialog opens on the stored colour
    QVERIFY(dialogs.calls().first().hasParent);
    // The full answer, alpha 0x80 included, is stored unchanged.
    QCOMPARE(current(settings->WorkingConfig()).*colour, quint32(0x80123456));
    QVERIFY2(!(settings->WorkingConfig() != expected), "another field changed as well");
    // Choosing a colour emits updateColorScheme once, as the scheme's spin boxes do.
    QCOMPARE(seen.seen(), once(QStringLiteral("updateColorScheme")));
    // The text drops alpha: 0x12, 0x34 and 0x56 read 18, 52 and 86.
    QCOMPARE(fixture.find<QLineEdit>(lineEdit.toLatin1().constData())->text(), QStringLiteral("rgb(18, 52, 86)"));
}

void TestSchemeTabs::coloursShowOpaqueDecimalText_data()
{
    // stored false keeps localConfig's background, whose text matches the translucent row; the
    // other rows show alpha is left out of the text, even at 0.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("default background") << false << quint32(0) << "rgb(148, 178, 214)";
    QTest::newRow("translucent background") << true << quint32(0x4094B2D6) << "rgb(148, 178, 214)";
    QTest::newRow("fully transparent") << true << quint32(0x00FF0080) << "rgb(255, 0, 128)";
}

void TestSchemeTabs::coloursShowOpaqueDecimalText()
{
    QFETCH(bool, stored);
    QFETCH(quint32, value);
    QFETCH(QString, text);
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    if (stored)
        current(config).m_BackgroundColorMainWindow = value;
    SettingsFixture fixture(config);
    QVERIFY(fixture.settings());
    QCOMPARE(fixture.find<QLineEdit>("lineEditBackgroundColorMainWindow")->text(), text);
    // The text is display only: the line edit is read-only.
    QVERIFY(fixture.find<QLineEdit>("lineEditBackgroundColorMainWindow")->isReadOnly());
}

void TestSchemeTabs::cancelledColourKeepsItYetRefreshesEveryTab()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    // Values no tab has been told about yet: only a refresh of every tab shows them.
    moveEveryField(settings->WorkingConfig());
    const ProgramConfig before = settings->WorkingConfig();
    Signals seen(settings);
    // The next dialog is scripted to be cancelled.
    dialogs.cancel();
    QTest::mouseClick(fixture.find<QPushButton>("pushButtonTextColorInDialog"), Qt::LeftButton);

    QCOMPARE(dialogs.calls().size(), 1);
    // Cancelling stores nothing, yet the single updateColorScheme still refreshes every tab from
    // the working copy, so each moved value appears below.
    QVERIFY(!(settings->WorkingConfig() != before));
    QCOMPARE(seen.seen(), once(QStringLiteral("updateColorScheme")));
    QCOMPARE(fixture.find<QLineEdit>("lineEditTextColorInDialog")->text(), QStringLiteral("rgb(7, 8, 9)"));
    QCOMPARE(fixture.find<QSpinBox>("spinBoxShowStimulTime")->value(), 770);
    QCOMPARE(fixture.find<QLineEdit>("lineEditBackgroundColorMainWindow")->text(), QStringLiteral("rgb(1, 2, 3)"));
    QCOMPARE(fixture.find<QLineEdit>("lineEditCellShowBorderColor")->text(), QStringLiteral("rgb(4, 5, 6)"));
    QCOMPARE(fixture.find<QSpinBox>("spinBoxHideDialogDelay")->value(), 13);
    QCOMPARE(fixture.find<QLineEdit>("lineEditColorOverlayFlashPicture")->text(), QStringLiteral("rgb(10, 11, 12)"));
    // m_GameShowStimulTime[0] = 100 shows as 1000 at level 1.
    QCOMPARE(fixture.find<QSpinBox>("sb_Game_ShowStimulTime")->value(), 1000);
}

void TestSchemeTabs::textToDeleteRowIsHiddenButFilled()
{
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    current(config).m_TextToDelColorInChatWindow = 0xFF0C2238;
    SettingsFixture fixture(config);
    QVERIFY(fixture.settings());
    auto* tab = fixture.find<QWidget>("tabWin");
    // The three widgets of the to-delete colour row are hidden within the tab, yet the line edit
    // still gets its text.
    for (const char* name : {"groupBoxColorTextInDelelete", "lineEditTextToDelColorInChatWindow",
                             "pushButtonTextToDelColorInChatWindow"})
        QVERIFY2(!tab->findChild<QWidget*>(QLatin1String(name))->isVisibleTo(tab), name);
    // groupBox_4 is visible to the same tab, so the hidden state belongs to those three widgets
    // alone.
    QVERIFY(tab->findChild<QWidget*>(QStringLiteral("groupBox_4"))->isVisibleTo(tab));
    // 0x0C, 0x22 and 0x38 read 12, 34 and 56.
    QCOMPARE(fixture.find<QLineEdit>("lineEditTextToDelColorInChatWindow")->text(), QStringLiteral("rgb(12, 34, 56)"));
}

void TestSchemeTabs::storedValuesOutOfRangeShowClampedAndStay_data()
{
    // stored goes into the configuration before opening, shown is what the clamped spin box
    // displays, and edited is what the field holds after the final action.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("action"); // how the operator finally changes the control
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("edited");
    // 4 tenths would be 40, below the minimum 50; 301 would be 3010, above 3000. Typed 70 stores 7
    // and 2990 stores 299.
    QTest::newRow("flash time 4") << "spinBoxShowStimulTime" << "m_ShowStimulTime" << 4 << 50 << "typed" << "70" << 7;
    QTest::newRow("flash time 301") << "spinBoxShowStimulTime" << "m_ShowStimulTime" << 301 << 3000 << "typed"
                                    << "2990" << 299;
    QTest::newRow("countdown 0") << "spinBoxHideDialogDelay" << "m_HideDialogDelay" << 0 << 2 << "value" << "3" << 3;
    QTest::newRow("countdown 20") << "spinBoxHideDialogDelay" << "m_HideDialogDelay" << 20 << 15 << "value" << "14"
                                  << 14;
    QTest::newRow("margin 60") << "spinBoxFlashPictureMargins" << "m_FlashPictureMargins" << 60 << 50 << "value"
                               << "49" << 49;
    QTest::newRow("opacity 150") << "spinBoxFlashPictureOverlayOpacity" << "m_FlashPictureOverlayOpacity" << 150
                                 << 100 << "value" << "99" << 99;
    QTest::newRow("text size 5") << "spinBoxTextSzInCell" << "m_TextSzInCell" << 5 << 10 << "value" << "11" << 11;
    QTest::newRow("border width 12") << "spinBoxCellBorderWidth" << "m_CellBorderWidth" << 12 << 10 << "value" << "9"
                                     << 9;
    QTest::newRow("memory rows 9") << "sb_MemoryRowsCount" << "m_MemoryRowsCount" << 9 << 6 << "value" << "5" << 5;
    QTest::newRow("level flash 2") << "sb_Game_ShowStimulTime" << "m_GameShowStimulTime[0]" << 2 << 50 << "typed"
                                   << "60" << 6;
}

void TestSchemeTabs::storedValuesOutOfRangeShowClampedAndStay()
{
    QFETCH(QString, control);
    QFETCH(QString, fieldName);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(QString, action);
    QFETCH(QString, input);
    QFETCH(int, edited);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(configWith(fieldName, stored));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* spin = fixture.find<QSpinBox>(control.toLatin1().constData());
    QVERIFY(spin);
    // QSpinBox clamps the value it is given, so the box shows the nearer range limit.
    QCOMPARE(spin->value(), shown);
    QCOMPARE(field(fieldName)(settings->WorkingConfig()), stored);
    // Filling the box must not write the clamped value back, so the working and saved copies still
    // match.
    QVERIFY(!(settings->WorkingConfig() != settings->SavedConfig()));

    // Edits elsewhere refresh every tab, which shows the clamped value again and stores nothing.
    QVERIFY(drive(fixture.find<QWidget>("spinBoxCalibCirclesCount"), QStringLiteral("value"), QStringLiteral("7")));
    // This edit emits configChanged where the previous one emitted updateColorScheme, so both
    // refresh paths run before the checks.
    QVERIFY(drive(fixture.find<QWidget>("sb_MemoryColsCount"), QStringLiteral("value"), QStringLiteral("5")));
    QCOMPARE(spin->value(), shown);
    QCOMPARE(field(fieldName)(settings->WorkingConfig()), stored);

    // A real edit replaces the out-of-range value.
    QVERIFY(drive(spin, action, input));
    QCOMPARE(field(fieldName)(settings->WorkingConfig()), edited);
}

void TestSchemeTabs::storedKeyboardTypeChecksItsButton_data()
{
    // 5 and -1 match no button, so radioButtonNewChat, checked at startup from type 4, stays
    // checked.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("checked");
    QTest::newRow("standard") << 0 << "radioButtonStandartKeyb";
    QTest::newRow("three keyboards") << 1 << "radioButtonThreeKeyb";
    QTest::newRow("SSVEP 1") << 2 << "radioButtonSSVEP1";
    QTest::newRow("SSVEP 2") << 3 << "radioButtonSSVEP2";
    QTest::newRow("sectoral") << 4 << "radioButtonNewChat";
    QTest::newRow("5 leaves the buttons") << 5 << "radioButtonNewChat";
    QTest::newRow("-1 leaves the buttons") << -1 << "radioButtonNewChat";
}

void TestSchemeTabs::storedKeyboardTypeChecksItsButton()
{
    QFETCH(int, type);
    QFETCH(QString, checked);
    TempWorkDir dir;
    SettingsFixture fixture(configWith(QStringLiteral("m_KeyboardType"), 4));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    QVERIFY(fixture.find<QRadioButton>("radioButtonNewChat")->isChecked());

    ProgramConfig stored = settings->WorkingConfig();
    current(stored).m_KeyboardType = type;
    // Only the keyboard tab is reloaded, with a copy that differs in m_KeyboardType alone.
    fixture.find<BaseTab>("tabKeyboard")->configChanged(stored);

    // Collected so the comparison proves exactly one button is checked.
    QStringList checkedButtons;
    for (const char* name : {"radioButtonStandartKeyb", "radioButtonThreeKeyb", "radioButtonSSVEP1",
                             "radioButtonSSVEP2", "radioButtonNewChat"}) {
        if (fixture.find<QRadioButton>(name)->isChecked())
            checkedButtons << QLatin1String(name);
    }
    QCOMPARE(checkedButtons, QStringList{checked});
    // Only the standard and the sectoral keyboard can be chosen.
    QCOMPARE(fixture.find<QRadioButton>("radioButtonThreeKeyb")->isEnabled(), false);
    QCOMPARE(fixture.find<QRadioButton>("radioButtonSSVEP1")->isEnabled(), false);
    QCOMPARE(fixture.find<QRadioButton>("radioButtonSSVEP2")->isEnabled(), false);
    QCOMPARE(fixture.find<QRadioButton>("radioButtonStandartKeyb")->isEnabled(), true);
}

void TestSchemeTabs::spinBoxesTakeTheirRangesAndSteps_data()
{
    // Expected minimum, maximum and single step of each spin box when the window opens with
    // localConfig().
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    auto row = [](const char* spin, int minimum, int maximum, int step) {
        QTest::newRow(spin) << QString::fromLatin1(spin) << minimum << maximum << step;
    };
    row("spinBoxCalibButtonsCheck", 5, 50, 1);
    row("spinBoxCalibCirclesCount", 2, 50, 1);
    row("spinBoxShowStimulTime", 50, 3000, 10);
    row("spinBoxHideStimulTime", 0, 3000, 10);
    row("spinBoxCalibrationRelaxTime", 0, 3000, 5);
    row("sb_CheckboardParadigmStimulusCount", 5, 20, 1);
    row("spinBoxTextSzInCell", 10, 50, 1);
    row("spinBoxTextSzInCellFast", 10, 50, 1);
    row("spinBoxCellShowBorderWidth", 0, 10, 1);
    row("spinBoxCellBorderWidth", 0, 10, 1);
    row("spinBoxHideDialogDelay", 2, 15, 1);
    row("spinBoxFlashPictureMargins", 0, 50, 1);
    row("spinBoxFlashPictureOverlayOpacity", 0, 100, 1);
    // spinBoxGameLevel counts levels from 1, while the per-level arrays are indexed from 0.
    row("spinBoxGameLevel", 1, 5, 1);
    row("sb_Game_ShowStimulTime", 50, 3000, 10);
    row("sb_Game_HideStimulTime", 0, 3000, 10);
    row("sb_Game_CalibButtonsCheck", 5, 50, 1);
    row("sb_Game_CalibCirclesCount", 2, 50, 1);
    row("sb_Game_CL1", 10, 100, 5);
    row("sb_Game_CL0", 10, 100, 5);
    row("sb_MemorySecondCardTime", 0, 3000, 10);
    row("sb_MemoryStartDisplay", 5, 3000, 1);
    row("sb_MemoryGoalsTime", 0, 3000, 10);
    row("sb_MemoryRowsCount", 2, 6, 1);
    row("sb_MemoryColsCount", 2, 6, 1);
}

void TestSchemeTabs::spinBoxesTakeTheirRangesAndSteps()
{
    QFETCH(QString, spin);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    auto* box = fixture.find<QSpinBox>(spin.toLatin1().constData());
    QVERIFY(box);
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(box->singleStep(), step);
}

void TestSchemeTabs::clearedCheckerboardDisablesItsCountAndKeepsIt()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    // Starts with the group checked, so the count box is enabled.
    SettingsFixture fixture(configWith(QStringLiteral("m_CheckboardParadigm"), 1));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* group = fixture.find<QGroupBox>("gb_UseCheckboardParadigm");
    auto* count = fixture.find<QSpinBox>("sb_CheckboardParadigmStimulusCount");
    QVERIFY(count->isEnabled());
    // The count is set while enabled; the group is then cleared.
    QVERIFY(drive(count, QStringLiteral("value"), QStringLiteral("14")));
    QVERIFY(drive(group, QStringLiteral("click"), QString()));
    QCOMPARE(current(settings->WorkingConfig()).m_CheckboardParadigm, 0);
    // A cleared checkable QGroupBox disables its children, but the count keeps both its shown and
    // its stored 14.
    QVERIFY(!count->isEnabled());
    QCOMPARE(count->value(), 14);
    QCOMPARE(current(settings->WorkingConfig()).m_CheckboardParadigmStimulusCount, 14);
}

// QTEST_MAIN builds the application object and runs every private slot; the .moc include supplies
// the Q_OBJECT code for this class, which is defined in a .cpp file.
QTEST_MAIN(TestSchemeTabs)
#include "tst_schemetabs.moc"
