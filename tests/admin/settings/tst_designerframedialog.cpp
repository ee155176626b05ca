/*
 * Tests for CreateOrChangeCustomScreenDialog, driven through its child widgets, which are found by
 * object name. Each test builds the dialog from a CustomScreenInfo and a creation flag, then
 * changes the spin boxes, the name field or the check box the way an operator would. It then
 * checks the spin-box bounds, the red tooltip, the name validator, or the CustomScreenInfo and
 * creation flag carried by ScreenSelected. The receiver of ScreenSelected may write false through
 * the bool pointer it gets, and the dialog then stays open. ScriptedDialogs collects the message
 * boxes raised while it lives, and calls() reads them back.
 */
#include "ScriptedDialogs.h"
#include "admin/settings/designer/CreateOrChangeCustomScreenDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolTip>
#include <QtTest>

// The frame dialog of a custom screen: the name field, the bounds of the cell size and what
// it hands to the designer.
class TestDesignerFrameDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void cellSizeStaysOnTheScreen_data();
    void cellSizeStaysOnTheScreen();
    void fillingTheControlsChecksNoBounds();
    void nameFieldRefusesFileSystemCharacters_data();
    void nameFieldRefusesFileSystemCharacters();
    void createHandsOverTheFrame_data();
    void createHandsOverTheFrame();
    void receiverKeepsTheDialogOpen();
    void emptyNameIsRefusedOnCreate();
    void changeModeShowsTheFixedName();
};

namespace {

// The lookup is by object name, so these tests depend on the names in the dialog's form; a name
// that is not found yields null.
QSpinBox* spin(QWidget& dialog, const char* name)
{
    return dialog.findChild<QSpinBox*>(QLatin1String(name));
}

} // namespace

void TestDesignerFrameDialog::cleanup()
{
    // QToolTip is shared by the whole application, so a tooltip raised in one row would still be
    // up when the next row checks that none is shown.
    QToolTip::hideText();
}

void TestDesignerFrameDialog::cellSizeStaysOnTheScreen_data()
{
    // Columns: the matrix and offsets the operator sets, the starting button height, the maxima
    // expected on the width and height spin boxes afterwards, the height left after clamping, and
    // whether the red resize tooltip must appear.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<int>("heightAfter");
    QTest::addColumn<bool>("told");
    // With the defaults nothing is clamped: height 100 is under its maximum 182, so no tooltip
    // appears.
    QTest::newRow("defaults") << 4 << 4 << 200 << 100 << 100 << 342 << 182 << 100 << false;
    // Six rows lower the height maximum to 105, so the starting height 150 is pulled down to 105
    // and the operator is told.
    QTest::newRow("six rows cut the height") << 6 << 4 << 200 << 100 << 150 << 342 << 105 << 105 << true;
    // With ten columns at offset 800 the width maximum is 100, the lower bound named in the row;
    // the default width 250 therefore drops to 100.
    QTest::newRow("ten columns at offset 800 raised to the minimum")
        << 4 << 10 << 800 << 100 << 100 << 100 << 182 << 100 << true;
}

void TestDesignerFrameDialog::cellSizeStaysOnTheScreen()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, offsetX);
    QFETCH(int, offsetY);
    QFETCH(int, height);
    QFETCH(int, maxWidth);
    QFETCH(int, maxHeight);
    QFETCH(int, heightAfter);
    QFETCH(bool, told);
    // Only buttonHeight differs from the defaults, so the width starts at the dialog's default of
    // 250.
    CustomScreenInfo info;
    info.buttonHeight = height;
    CreateOrChangeCustomScreenDialog dialog(info, true, nullptr);
    dialog.show();
    // The operator's changes, one at a time; each runs the bound check.
    spin(dialog, "sb_ScreenOffsetX")->setValue(offsetX);
    spin(dialog, "sb_ScreenOffsetY")->setValue(offsetY);
    spin(dialog, "sb_MatrixColumns")->setValue(cols);
    spin(dialog, "sb_MatrixRows")->setValue(rows);
    // The slot is called by name through the meta-object, so it must stay invokable with one int
    // argument; invokeMethod returns false, and the test fails, if the slot is renamed or its
    // signature changes.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "UpdateMatrixBounds", Q_ARG(int, 0)));
    QCOMPARE(spin(dialog, "sb_ButtonWidth")->maximum(), maxWidth);
    QCOMPARE(spin(dialog, "sb_ButtonHeight")->maximum(), maxHeight);
    QCOMPARE(spin(dialog, "sb_ButtonHeight")->value(), heightAfter);
    // Width keeps its default 250 unless the new maximum is lower; in the third row qMin(250, 100)
    // gives 100.
    QCOMPARE(spin(dialog, "sb_ButtonWidth")->value(), qMin(250, maxWidth));
    if (told) {
        // QTRY_VERIFY keeps processing events while it polls, so a tooltip shown after the last
        // setValue still counts.
        QTRY_VERIFY(QToolTip::isVisible());
        // The warning is marked by a red font tag at the very start of the tooltip text, followed
        // by the resize notice.
        QVERIFY(QToolTip::text().startsWith(QStringLiteral("<font color=\"red\">")));
        QVERIFY(QToolTip::text().contains(QStringLiteral("Размер кнопок был изменен автоматически!")));
    }
}

void TestDesignerFrameDialog::fillingTheControlsChecksNoBounds()
{
    CustomScreenInfo info;
    info.rows = 6;
    info.buttonHeight = 400;
    // Building the dialog only fills the controls: height 400 stays with six rows, and the height
    // maximum is the unclamped 500.
    CreateOrChangeCustomScreenDialog dialog(info, true, nullptr);
    QCOMPARE(spin(dialog, "sb_ButtonHeight")->value(), 400);
    QCOMPARE(spin(dialog, "sb_ButtonHeight")->maximum(), 500);
    // The first operator change runs the bound check, which cuts the height to 105, the same
    // six-row limit as in the table above.
    spin(dialog, "sb_ButtonWidth")->setValue(260);
    QCOMPARE(spin(dialog, "sb_ButtonHeight")->value(), 105);
}

void TestDesignerFrameDialog::nameFieldRefusesFileSystemCharacters_data()
{
    // Columns: the keystrokes sent, the text expected to remain in the field, and whether the
    // refusal tooltip must appear.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("told");
    // Letters, a space and digits all pass the validator.
    QTest::newRow("plain") << "Kitchen 2" << "Kitchen 2" << false;
    QTest::newRow("slash") << "a/" << "a" << true;
    QTest::newRow("backslash") << "a\\" << "a" << true;
    QTest::newRow("colon") << "a:" << "a" << true;
    QTest::newRow("star") << "a*" << "a" << true;
    QTest::newRow("question mark") << "a?" << "a" << true;
    QTest::newRow("quote") << "a\"" << "a" << true;
    // Both brackets are dropped, leaving only the letter between them.
    QTest::newRow("angle brackets") << "<a>" << "a" << true;
    QTest::newRow("bar") << "a|" << "a" << true;
    // A capitalised ending gets no special treatment while typing and is kept as typed.
    QTest::newRow("upper-case ending") << "Room.XML" << "Room.XML" << false;
}

void TestDesignerFrameDialog::nameFieldRefusesFileSystemCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, told);
    CreateOrChangeCustomScreenDialog dialog(CustomScreenInfo(), true, nullptr);
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("le_Name"));
    QVERIFY(name && name->isEnabled());
    name->setFocus();
    // Each character arrives as its own key event, so the validator judges one keystroke at a
    // time; a refused character is dropped and the text before it stays.
    QTest::keyClicks(name, typed);
    QCOMPARE(name->text(), kept);
    if (told) {
        QTRY_VERIFY(QToolTip::isVisible());
        // The refusal tooltip is HTML, with the error title in a table header cell.
        QVERIFY(QToolTip::text().contains(QStringLiteral("<th>Ошибка ввода...</th>")));
    } else {
        // Plain names must leave no tooltip; cleanup ensures none lingers from an earlier row.
        QVERIFY(!QToolTip::isVisible());
    }
    // An empty field is accepted while typing.
    int pos = 0;
    QString empty;
    // Intermediate lets the operator clear the field while editing; an empty name is refused only
    // when Create is pressed, as emptyNameIsRefusedOnCreate checks.
    QCOMPARE(name->validator()->validate(empty, pos), QValidator::Intermediate);
}

void TestDesignerFrameDialog::createHandsOverTheFrame_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fileName");
    // The .xml ending is appended when it is missing.
    QTest::newRow("ending added") << "Kitchen" << "Kitchen.xml";
    // An existing ending in any letter case counts, so no second ending is added.
    QTest::newRow("upper-case ending kept") << "Kitchen.XML" << "Kitchen.XML";
    // Only an ending at the very end counts; .xml in the middle of the name still gets one
    // appended.
    QTest::newRow("ending inside the name") << "a.xml.b" << "a.xml.b.xml";
}

void TestDesignerFrameDialog::createHandsOverTheFrame()
{
    QFETCH(QString, typed);
    QFETCH(QString, fileName);
    CustomScreenInfo start;
    // A starting opacity of 0.9 shows that creation does not pass it through: the handed-over
    // value below is 0.5.
    start.imagesOpacity = QStringLiteral("0.9");
    CreateOrChangeCustomScreenDialog dialog(start, true, nullptr);
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("le_Name"))->setText(typed);
    spin(dialog, "sb_MatrixRows")->setValue(3);
    spin(dialog, "sb_MatrixColumns")->setValue(5);
    spin(dialog, "sb_ScreenOffsetX")->setValue(150);
    dialog.findChild<QCheckBox*>(QStringLiteral("cb_SingleFlashing"))->setChecked(true);
    // Collected in lists so the test can check that exactly one signal came.
    QList<CustomScreenInfo> got;
    QList<bool> creation;
    connect(&dialog, &CreateOrChangeCustomScreenDialog::ScreenSelected,
            [&](CustomScreenInfo info, bool isCreation, bool*) {
                got << info;
                creation << isCreation;
            });
    dialog.findChild<QPushButton*>(QStringLiteral("pb_Create"))->click();
    QCOMPARE(got.size(), 1);
    QVERIFY(creation.at(0));
    const CustomScreenInfo& info = got.at(0);
    QCOMPARE(info.fileName, fileName);
    QCOMPARE(info.rows, 3);
    QCOMPARE(info.cols, 5);
    QCOMPARE(info.screenOffsetX, 150);
    // Offset Y, button width and button height were not touched, so they hold the dialog's
    // defaults of 100, 250 and 100.
    QCOMPARE(info.screenOffsetY, 100);
    QCOMPARE(info.buttonWidth, 250);
    QCOMPARE(info.buttonHeight, 100);
    QVERIFY(info.singleFlashing);
    QCOMPARE(info.imagesOpacity, QStringLiteral("0.5"));
    // Create hid the dialog because the receiver left the keep-open flag alone.
    QVERIFY(!dialog.isVisible());
}

void TestDesignerFrameDialog::receiverKeepsTheDialogOpen()
{
    CreateOrChangeCustomScreenDialog dialog(CustomScreenInfo(), true, nullptr);
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("le_Name"))->setText(QStringLiteral("Taken"));
    connect(&dialog, &CreateOrChangeCustomScreenDialog::ScreenSelected,
            [](CustomScreenInfo, bool, bool* ok) { *ok = false; });
    dialog.findChild<QPushButton*>(QStringLiteral("pb_Create"))->click();
    QVERIFY(dialog.isVisible());
    // Cancel hides the dialog whatever the receiver answered before.
    dialog.findChild<QPushButton*>(QStringLiteral("pb_Cancel"))->click();
    QVERIFY(!dialog.isVisible());
}

void TestDesignerFrameDialog::emptyNameIsRefusedOnCreate()
{
    // Lives for the whole test so that the warning raised by Create is captured.
    ScriptedDialogs dialogs;
    CreateOrChangeCustomScreenDialog dialog(CustomScreenInfo(), true, nullptr);
    dialog.show();
    int emitted = 0;
    // A lambda taking no arguments may be connected to a signal that has some; every emission is
    // counted.
    connect(&dialog, &CreateOrChangeCustomScreenDialog::ScreenSelected, [&emitted]() { ++emitted; });
    dialog.findChild<QPushButton*>(QStringLiteral("pb_Create"))->click();
    QCOMPARE(emitted, 0);
    QVERIFY(dialog.isVisible());
    // Exactly one box is raised: a warning parented to the dialog, and no signal is emitted.
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().at(0).icon, QMessageBox::Warning);
    QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("Не введено имя"));
    QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("Для создания экрана необходимо ввести его имя!"));
    QVERIFY(dialogs.calls().at(0).hasParent);
}

void TestDesignerFrameDialog::changeModeShowsTheFixedName()
{
    CustomScreenInfo info;
    info.fileName = QStringLiteral("rooms/Kitchen.xml");
    info.rows = 3;
    info.cols = 7;
    info.singleFlashing = true;
    // The false flag selects change mode for an existing screen.
    CreateOrChangeCustomScreenDialog dialog(info, false, nullptr);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("le_Name"));
    // In change mode the name is read-only and shows fileName as given, sub-folder included.
    QVERIFY(!name->isEnabled());
    QCOMPARE(name->text(), info.fileName);
    // The create button is relabelled for saving.
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("pb_Create"))->text(), QStringLiteral("Сохранить"));
    QCOMPARE(spin(dialog, "sb_MatrixRows")->value(), 3);
    QCOMPARE(spin(dialog, "sb_MatrixColumns")->value(), 7);
    QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("cb_SingleFlashing"))->isChecked());
    // The dialog drops the context-help button from its title bar.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройка экрана"));
}

// QTEST_MAIN supplies main and the application object; the moc include provides the meta-object
// for the slots declared above.
QTEST_MAIN(TestDesignerFrameDialog)
#include "tst_designerframedialog.moc"
