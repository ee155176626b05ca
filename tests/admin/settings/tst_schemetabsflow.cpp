/*
 * Drives the settings window's scheme tabs through a SettingsFixture built from localConfig() and
 * checks where each edit lands: in which level of the per-level game arrays, in the memory-board
 * and picture fields, in the flash-picture file dialog, and finally in the chat client's
 * start-screen styling. Every test owns its own TempWorkDir and, where dialogs open, a
 * ScriptedDialogs whose queued answers are consumed in click order. Edits change only
 * settings->WorkingConfig(). The main window's GetConfig() and config.cfg follow only after
 * pushButtonSave, and leaving without saving discards them. RecordingRoot turns styleStartScreen's
 * calls into strings so a whole call sequence can be compared at once.
 */
#include "engine/styling/ScreenStyling.h"
#include "SchemeTabsKit.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>

using namespace SchemeTabsKit;

namespace {

// Formats a value as its type name, a colon and its text, so QString "#102030" becomes
// "QString:#102030" and int 3 becomes "int:3". The expected list in
// savedSchemeStylesTheChatClientsStartScreen depends on this exact format.
QString describe(const QVariant& v)
{
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
}

// Builds one record such as "setButtonTextSz(int:44, int:30, int:30)": the name, then each
// argument through describe() joined by ", " inside parentheses.
QString call(const char* name, const QVariantList& args)
{
    QStringList parts;
    for (const QVariant& a : args)
        parts << describe(a);
    return QString::fromLatin1(name) + QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

} // namespace

// Stands in for the QML root of the chat client's start screen: records each styling call with
// the type and value of its arguments.
class RecordingRoot : public QObject
{
    Q_OBJECT
public:
    // Records in call order, so the comparison checks the order of the calls as well as their
    // arguments.
    QStringList calls;

// Stringizes the method name, appends its record and returns an invalid QVariant. Q_INVOKABLE
// makes each method below callable by name through the meta-object system.
#define REC(name, ...) calls << call(#name, {__VA_ARGS__}); return QVariant()
    Q_INVOKABLE QVariant setWindowParams(QVariant a) { REC(setWindowParams, a); }
    Q_INVOKABLE QVariant setButtonBackground(QVariant a, QVariant b, QVariant c) { REC(setButtonBackground, a, b, c); }
    Q_INVOKABLE QVariant setButtonTextColors(QVariant a, QVariant b, QVariant c) { REC(setButtonTextColors, a, b, c); }
    Q_INVOKABLE QVariant setButtonImageColors(QVariant a, QVariant b, QVariant c) { REC(setButtonImageColors, a, b, c); }
    Q_INVOKABLE QVariant setButtonBorder(QVariant a, QVariant b, QVariant c, QVariant d) { REC(setButtonBorder, a, b, c, d); }
    Q_INVOKABLE QVariant setButtonTextSz(QVariant a, QVariant b, QVariant c) { REC(setButtonTextSz, a, b, c); }
    Q_INVOKABLE QVariant setDialogTextColor(QVariant a) { REC(setDialogTextColor, a); }
    Q_INVOKABLE QVariant setUnreadnotificationTextColor(QVariant a) { REC(setUnreadnotificationTextColor, a); }
    Q_INVOKABLE QVariant setFlashImageForButtons(QVariant a, QVariant b, QVariant c, QVariant d, QVariant e) { REC(setFlashImageForButtons, a, b, c, d, e); }
#undef REC
};

// The tabs' edits as they travel: between the levels of the game table, through the picture
// pairs and the file dialog, out to the console and, after a save, into the chat client's styling.
class TestSchemeTabsFlow : public QObject
{
    Q_OBJECT

private slots:
    void levelControlsShowTheWorkingCopysLevel();
    void levelShowsTheNewlyCurrentScheme();
    void oddMemoryBoardIsAcceptedThenShownEvenedAfterTheSave();
    void picturePairsKeepOneBoxTicked_data();
    void picturePairsKeepOneBoxTicked();
    void storedPictureValuesOutsideTheirRangeLeaveTheBoxesClear_data();
    void storedPictureValuesOutsideTheirRangeLeaveTheBoxesClear();
    void flashPictureStoresTheFileNameAfterTheNotice_data();
    void flashPictureStoresTheFileNameAfterTheNotice();
    void cancelledFlashPictureChangesNothing();
    void calibrationKeyboardReachesTheConsoleOnlyWithTheSave_data();
    void calibrationKeyboardReachesTheConsoleOnlyWithTheSave();
    void savedSchemeStylesTheChatClientsStartScreen();
};

// Level n shows index n-1 of each per-level array, and the flash box shows ten times the stored
// value.
void TestSchemeTabsFlow::levelControlsShowTheWorkingCopysLevel()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* level = fixture.find<QSpinBox>("spinBoxGameLevel");
    auto* letters = fixture.find<QSpinBox>("sb_Game_CalibButtonsCheck");
    auto* flash = fixture.find<QSpinBox>("sb_Game_ShowStimulTime");

    // Level 2 reads index 1: 10 letters, and 180 on the flash box.
    level->setValue(2);
    QCOMPARE(letters->value(), 10);
    QCOMPARE(flash->value(), 180);
    letters->setValue(27);
    // Typing 257 leaves the box at 250 and stores 25, so the last digit is lost rather than
    // rounded.
    QVERIFY(drive(flash, QStringLiteral("typed"), QStringLiteral("257")));
    QCOMPARE(flash->value(), 250);
    const WorkScheme edited = settings->WorkingConfig().CurrentScheme();
    QCOMPARE(edited.m_GameCalibButtonsCheck[1], 27);
    QCOMPARE(edited.m_GameShowStimulTime[1], 25);
    QCOMPARE(edited.m_GameCalibButtonsCheck[0], 10); // level 1 untouched
    QCOMPARE(edited.m_GameShowStimulTime[0], 20);

    // Switching away and back shows that the edits live in the working copy, not in the controls:
    // level 3 shows its own 8 and 160, and level 2 again shows 27 and 250.
    level->setValue(3);
    QCOMPARE(letters->value(), 8);
    QCOMPARE(flash->value(), 160);
    level->setValue(2);
    QCOMPARE(letters->value(), 27);
    QCOMPARE(flash->value(), 250);
    // Whole reloads keep the chosen level.
    settings->RetranslateAll();
    QCOMPARE(level->value(), 2);
    QCOMPARE(letters->value(), 27);
    // Unsaved: the console still has the old table.
    QCOMPARE(fixture.window().GetConfig()->CurrentScheme().m_GameCalibButtonsCheck[1], 10);
}

// The level controls must follow a scheme made current after the window opened, not the scheme
// shown at start.
void TestSchemeTabsFlow::levelShowsTheNewlyCurrentScheme()
{
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    current(config);
    WorkScheme second;
    second.m_Name = QStringLiteral("second");
    second.m_GameCL1[2] = 70;
    config.m_Schemes.append(second);
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    // Only after this switch does level 3 show 70 instead of the first scheme's value.
    settings->SetCurrentSchemeIndex(1);
    fixture.find<QSpinBox>("spinBoxGameLevel")->setValue(3);
    QCOMPARE(fixture.find<QSpinBox>("sb_Game_CL1")->value(), 70);
}

// 3 × 5 = 15 cells is accepted into the working copy as typed. After the save the columns read 4
// (3 × 4 = 12) while the rows keep 3.
void TestSchemeTabsFlow::oddMemoryBoardIsAcceptedThenShownEvenedAfterTheSave()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* rows = fixture.find<QSpinBox>("sb_MemoryRowsCount");
    auto* cols = fixture.find<QSpinBox>("sb_MemoryColsCount");
    QVERIFY(drive(rows, QStringLiteral("value"), QStringLiteral("3")));
    QVERIFY(drive(cols, QStringLiteral("value"), QStringLiteral("5")));
    QCOMPARE(current(settings->WorkingConfig()).m_MemoryRowsCount, 3);
    QCOMPARE(current(settings->WorkingConfig()).m_MemoryColsCount, 5);
    QTest::mouseClick(fixture.find<QPushButton>("pushButtonSave"), Qt::LeftButton);
    QCOMPARE(rows->value(), 3);
    QCOMPARE(cols->value(), 4);
}

// For m_MemoryPictures, 0 means both kinds, 1 fruit only and 2 animals only. For m_MemoryColor, 0
// means coloured only, 1 black-and-white only and 2 both. The two pairs encode "both" differently,
// and clearing the only ticked box flips to the other one instead of leaving none.
void TestSchemeTabsFlow::picturePairsKeepOneBoxTicked_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("before");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("stored"); // after each click
    QTest::addColumn<QString>("ticked");    // the pair's boxes ticked at the end

    QTest::newRow("clearing fruit alone ticks animals")
        << "m_MemoryPictures" << 1 << QStringList{"checkBoxFruites"} << QList<int>{2} << "checkBoxAnimals";
    QTest::newRow("clearing animals beside fruit")
        << "m_MemoryPictures" << 0 << QStringList{"checkBoxAnimals"} << QList<int>{1} << "checkBoxFruites";
    QTest::newRow("clearing fruit beside animals")
        << "m_MemoryPictures" << 0 << QStringList{"checkBoxFruites"} << QList<int>{2} << "checkBoxAnimals";
    QTest::newRow("clearing animals alone ticks fruit")
        << "m_MemoryPictures" << 2 << QStringList{"checkBoxAnimals"} << QList<int>{1} << "checkBoxFruites";
    QTest::newRow("ticking both kinds")
        << "m_MemoryPictures" << 1 << QStringList{"checkBoxAnimals"} << QList<int>{0}
        << "checkBoxFruites,checkBoxAnimals";
    QTest::newRow("both colours, then clearing coloured")
        << "m_MemoryColor" << 0 << QStringList{"checkBoxGray", "checkBoxColor"} << QList<int>{2, 1} << "checkBoxGray";
    QTest::newRow("clearing black-and-white alone ticks coloured")
        << "m_MemoryColor" << 1 << QStringList{"checkBoxGray"} << QList<int>{0} << "checkBoxColor";
    QTest::newRow("clearing coloured alone ticks black-and-white")
        << "m_MemoryColor" << 0 << QStringList{"checkBoxColor"} << QList<int>{1} << "checkBoxGray";
    QTest::newRow("clearing black-and-white beside coloured")
        << "m_MemoryColor" << 2 << QStringList{"checkBoxGray"} << QList<int>{0} << "checkBoxColor";
}

// Each click must change the field alone, to the next value in stored, with exactly one
// configChanged. The last check compares the pair's ticked boxes at the end.
void TestSchemeTabsFlow::picturePairsKeepOneBoxTicked()
{
    QFETCH(QString, fieldName);
    QFETCH(int, before);
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, stored);
    QFETCH(QString, ticked);
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    // field() maps the column's name to an assignable member, so one routine serves both pairs.
    field(fieldName)(config) = before;
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    for (int i = 0; i < clicks.size(); ++i) {
        const ProgramConfig previous = settings->WorkingConfig();
        Signals seen(settings);
        QVERIFY(drive(fixture.find<QWidget>(clicks.at(i).toLatin1().constData()), QStringLiteral("click"), QString()));
        QCOMPARE(field(fieldName)(settings->WorkingConfig()), stored.at(i));
        QCOMPARE(seen.seen(), once(QStringLiteral("configChanged")));
        ProgramConfig expected = previous;
        field(fieldName)(expected) = stored.at(i);
        // The whole working copy must equal the snapshot with just this field replaced, which
        // catches a click that also moves another field.
        QVERIFY(!(settings->WorkingConfig() != expected));
    }
    const bool kinds = fieldName == QLatin1String("m_MemoryPictures");
    // This order fixes the expected string, for example "checkBoxFruites,checkBoxAnimals" after
    // ticking both kinds.
    const QStringList pair = kinds ? QStringList{"checkBoxFruites", "checkBoxAnimals"}
                                   : QStringList{"checkBoxColor", "checkBoxGray"};
    QStringList tickedNow;
    for (const QString& name : pair) {
        if (fixture.find<QCheckBox>(name.toLatin1().constData())->isChecked())
            tickedNow << name;
    }
    QCOMPARE(tickedNow.join(QLatin1Char(',')), ticked);
}

void TestSchemeTabsFlow::storedPictureValuesOutsideTheirRangeLeaveTheBoxesClear_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<int>("colour");
    QTest::newRow("3 and -1") << 3 << -1;
    QTest::newRow("-1 and 3") << -1 << 3;
}

// Loading an out-of-range value into either pair must clear all four boxes and must not write
// anything back into the working copy.
void TestSchemeTabsFlow::storedPictureValuesOutsideTheirRangeLeaveTheBoxesClear()
{
    QFETCH(int, kinds);
    QFETCH(int, colour);
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    // Every box ticked first, so that only the load clears them.
    ProgramConfig config = settings->WorkingConfig();
    // 0 for the kinds and 2 for the colours tick both boxes of each pair, per the encodings above.
    current(config).m_MemoryPictures = 0;
    current(config).m_MemoryColor = 2;
    auto* tab = fixture.find<BaseTab>("tabGameConfiguration");
    // Feeds the tab directly, bypassing the settings window, so only the tab's loading code is
    // exercised.
    tab->configChanged(config);
    current(config).m_MemoryPictures = kinds;
    current(config).m_MemoryColor = colour;
    // Snapshot taken between the two loads. The final check proves the clearing load did not
    // report an edit back.
    const ProgramConfig working = settings->WorkingConfig();
    tab->configChanged(config);
    for (const char* name : {"checkBoxFruites", "checkBoxAnimals", "checkBoxColor", "checkBoxGray"})
        QVERIFY2(!fixture.find<QCheckBox>(name)->isChecked(), name);
    QVERIFY(!(settings->WorkingConfig() != working));
}

void TestSchemeTabsFlow::flashPictureStoresTheFileNameAfterTheNotice_data()
{
    QTest::addColumn<QString>("folder");
    // Relative to the temporary working folder. The empty row selects that folder itself.
    QTest::newRow("another folder") << "pictures/elsewhere";
    QTest::newRow("the working folder") << "";
}

// Only the file name is stored, wherever it was picked, and the notice is shown even when the file
// already sits in the working folder.
void TestSchemeTabsFlow::flashPictureStoresTheFileNameAfterTheNotice()
{
    QFETCH(QString, folder);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ProgramConfig config = localConfig();
    current(config).m_StimulPicture = QStringLiteral("old.png");
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    ProgramConfig expected = settings->WorkingConfig();
    current(expected).m_StimulPicture = QStringLiteral("star.png");
    Signals seen(settings);
    // Queues the path that the next open-file dialog returns.
    dialogs.answerPath(QDir(dir.filePath(folder)).filePath(QStringLiteral("star.png")));
    QTest::mouseClick(fixture.find<QPushButton>("pushButtonStimulPicture"), Qt::LeftButton);

    // Exactly two dialogs, in order: the open dialog prefilled with the old name and the image
    // filter, then an information notice with no buttons.
    QCOMPARE(dialogs.calls().size(), 2);
    const ScriptedDialogs::Call& open = dialogs.calls().at(0);
    QCOMPARE(open.kind, QStringLiteral("open"));
    QCOMPARE(open.title, QStringLiteral("Выберите картинку"));
    QCOMPARE(open.text, QStringLiteral("old.png"));
    QCOMPARE(open.filter, QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
    QVERIFY(open.hasParent);
    const ScriptedDialogs::Call& notice = dialogs.calls().at(1);
    QCOMPARE(notice.kind, QStringLiteral("message"));
    QCOMPARE(notice.icon, QMessageBox::Information);
    QCOMPARE(notice.title, QStringLiteral("Внимание"));
    QCOMPARE(notice.text, QStringLiteral("Графический файл должен находиться в одной папке с исполняемым."));
    QCOMPARE(notice.buttons, QMessageBox::StandardButtons(QMessageBox::NoButton));

    QCOMPARE(current(settings->WorkingConfig()).m_StimulPicture, QStringLiteral("star.png"));
    QVERIFY(!(settings->WorkingConfig() != expected));
    // The change is announced as one updateColorScheme, not as a configChanged.
    QCOMPARE(seen.seen(), once(QStringLiteral("updateColorScheme")));
    QCOMPARE(fixture.find<QLineEdit>("lineEditStimulPicture")->text(), QStringLiteral("star.png"));
}

// A cancelled open dialog must stop the flow before the notice, with no signal and no change to
// the field or the line edit.
void TestSchemeTabsFlow::cancelledFlashPictureChangesNothing()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ProgramConfig config = localConfig();
    current(config).m_StimulPicture = QStringLiteral("old.png");
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    const ProgramConfig before = settings->WorkingConfig();
    Signals seen(settings);
    dialogs.cancel();
    QTest::mouseClick(fixture.find<QPushButton>("pushButtonStimulPicture"), Qt::LeftButton);
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().first().kind, QStringLiteral("open"));
    QVERIFY(!(settings->WorkingConfig() != before));
    QCOMPARE(seen.seen(), QStringLiteral("none"));
    QCOMPARE(fixture.find<QLineEdit>("lineEditStimulPicture")->text(), QStringLiteral("old.png"));
}

void TestSchemeTabsFlow::calibrationKeyboardReachesTheConsoleOnlyWithTheSave_data()
{
    QTest::addColumn<bool>("save");
    // The m_CalibrationKeyboard value expected everywhere after leaving the settings.
    QTest::addColumn<int>("inForce");
    QTest::newRow("discarded on leaving") << false << 0;
    QTest::newRow("saved") << true << 1;
}

void TestSchemeTabsFlow::calibrationKeyboardReachesTheConsoleOnlyWithTheSave()
{
    QFETCH(bool, save);
    QFETCH(int, inForce);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    QTest::mouseClick(fixture.find<QRadioButton>("radioButtonPictureKeyb"), Qt::LeftButton);
    // The radio sets the working copy to 1 while the main window's config still holds 0.
    QCOMPARE(settings->WorkingConfig().CurrentScheme().m_CalibrationKeyboard, 1);
    QCOMPARE(fixture.window().GetConfig()->CurrentScheme().m_CalibrationKeyboard, 0);

    if (save)
        QTest::mouseClick(fixture.find<QPushButton>("pushButtonSave"), Qt::LeftButton);
    // Leaving for the EEG information; unsaved edits are offered and declined.
    dialogs.answer(QMessageBox::No);
    // Leaving triggers the save prompt only while edits are unsaved. The scripted No discards
    // them, so the working copy falls back to the main window's 0.
    QTest::mouseClick(fixture.find<QPushButton>("pushButtonInfo"), Qt::LeftButton);
    QCOMPARE(dialogs.texts().contains(QStringLiteral("В конфигурацию были внесены изменения, сохранить конфигурацию?")),
             !save);

    QCOMPARE(fixture.window().GetConfig()->CurrentScheme().m_CalibrationKeyboard, inForce);
    QCOMPARE(settings->WorkingConfig().CurrentScheme().m_CalibrationKeyboard, inForce);
    QCOMPARE(fixture.find<QRadioButton>("radioButtonPictureKeyb")->isChecked(), inForce == 1);
    ProgramConfig reread;
    // Rereads the file from the temporary folder, proving the saved value also reached disk.
    QVERIFY(reread.Load(QStringLiteral("config.cfg")));
    QCOMPARE(reread.CurrentScheme().m_CalibrationKeyboard, inForce);
}

void TestSchemeTabsFlow::savedSchemeStylesTheChatClientsStartScreen()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto click = [&](const char* name) {
        return drive(fixture.find<QWidget>(name), QStringLiteral("click"), QString());
    };
    auto value = [&](const char* name, int v) {
        return drive(fixture.find<QWidget>(name), QStringLiteral("value"), QString::number(v));
    };
    // Each colour answer is queued just before the button that opens the colour dialog, so answers
    // and buttons pair up in order.
    dialogs.answerColour(0xFF102030);
    QVERIFY(click("pushButtonBackgroundColorMainWindow"));
    dialogs.answerColour(0xFF405060);
    QVERIFY(click("pushButtonCellColorAtNormal"));
    dialogs.answerColour(0xFFABCDEF);
    QVERIFY(click("pushButtonSingColorAtFlash"));
    dialogs.answerColour(0xFF0000FF);
    QVERIFY(click("pushButtonCellBorderColorDisabel"));
    dialogs.answerColour(0xFF00FF00);
    QVERIFY(click("pushButtonTextColorInDialog"));
    // The alpha 0x80 does not travel: the overlay arrives as #FFEE00, with opacity taken from the
    // spin box (40 becomes 0.4).
    dialogs.answerColour(0x80FFEE00);
    QVERIFY(click("pushButtonColorOverlayFlashPicture"));
    QVERIFY(value("spinBoxTextSzInCell", 44));
    QVERIFY(value("spinBoxCellBorderWidth", 3));
    QVERIFY(click("checkBoxUseFlashPicture"));
    QVERIFY(value("spinBoxFlashPictureMargins", 7));
    QVERIFY(value("spinBoxFlashPictureOverlayOpacity", 40));
    // Picked from a subfolder, yet styled as "file:star.png", because only the file name is
    // stored.
    dialogs.answerPath(dir.filePath(QStringLiteral("elsewhere/star.png")));
    QVERIFY(click("pushButtonStimulPicture"));
    // Zero pending answers shows that every queued dialog answer was consumed by its click.
    QCOMPARE(dialogs.pending(), 0);
    QTest::mouseClick(fixture.find<QPushButton>("pushButtonSave"), Qt::LeftButton);
    QCOMPARE(dialogs.texts().last(), QStringLiteral("Данные сохранены"));

    // Styling reads the file written by the save, not the in-memory copy, so the values below come
    // through the save and load.
    ProgramConfig written;
    QVERIFY(written.Load(QStringLiteral("config.cfg")));
    RecordingRoot root;
    styleStartScreen(written.CurrentScheme(), &root);
    // The dialog text colour feeds both setDialogTextColor and setUnreadnotificationTextColor. The
    // ticked picture box arrives as int:1, the margin as 7 and the border width as the last
    // setButtonBorder argument.
    const QStringList expected{
        "setWindowParams(QString:#102030)",
        "setButtonBackground(QString:#405060, QString:#FFFFFF, QString:#687DAA)",
        "setButtonTextColors(QString:#FFFFFF, QString:#ABCDEF, QString:#CADAEA)",
        "setButtonImageColors(QString:#FFFFFF, QString:#ABCDEF, QString:#CADAEA)",
        "setButtonBorder(QString:#8B0000, QString:#8B0000, QString:#0000FF, int:3)",
        "setButtonTextSz(int:44, int:30, int:30)",
        "setDialogTextColor(QString:#00FF00)",
        "setUnreadnotificationTextColor(QString:#00FF00)",
        "setFlashImageForButtons(int:1, QString:file:star.png, QString:#FFEE00, double:0.4, int:7)",
    };
    QCOMPARE(root.calls, expected);
}

// The Q_OBJECT classes are declared in this file, so its generated moc output is included at the
// end.
QTEST_MAIN(TestSchemeTabsFlow)
#include "tst_schemetabsflow.moc"
