/*
 * Tests for CustomScreenDesignerTab inside the settings window, each run in a fresh working folder
 * whose CustomScreens sub-folder holds the screens. The tab is reached through SettingsFixture and
 * designer(), driven by its slots and by the frame and button dialogs, and judged two ways. One is
 * the file it writes, which is read back through CustomScreenDocument; the other is the preview
 * cells' captions and properties. Timing tests stop flashTimer and call the tick slot by hand, so
 * each call is one tick. ScriptedDialogs answers message boxes and file choosers from queued
 * replies and records every call.
 */
#include "common/config/CustomScreenXml.h"
#include "DesignerTestKit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>

using namespace DesignerTestKit;

// The custom-screen designer page: its default screen, the file every change writes, the
// frame changes, the flashing preview and the screens it opens.
class TestDesignerTab : public QObject
{
    Q_OBJECT

private slots:
    void firstStartShowsTheDefaultScreenWithoutAFile();
    void unwritableFolderStillShowsTheDefaultScreen();
    void screenMadeThroughTheDialogsIsWrittenForTheClient();
    void existingNameIsReplacedOnlyWhenConfirmed();
    void matrixChangeKeepsButtonsAndOpacity();
    void hidingTheLastVisibleButtonSavesAndWarns();
    void flashingFollowsTheSchemeTiming_data();
    void flashingFollowsTheSchemeTiming();
    void singleFlashingLightsEveryCellOnce();
    void flashesKeepTheTimelineThroughAStall();
    void attributesNotEditedSurviveAnEdit();
    void hostileFilesOpenWithoutHarm_data();
    void hostileFilesOpenWithoutHarm();
    void loadTakesOnlyFilesInsideTheFolder_data();
    void loadTakesOnlyFilesInsideTheFolder();
    void failedWriteKeepsTheFrameDialogOpen();
    void editorHidesWithThePageAndComesBack();
    void labelSurvivesALanguageChange();
};

namespace {

QString screens(const QString& name = QString())
{
    // Built from QDir::currentPath, so every test's screens land in whatever working folder is
    // current when it runs.
    return QDir::currentPath() + QStringLiteral("/CustomScreens") + (name.isEmpty() ? QString() : "/" + name);
}

CustomScreenDocument readScreen(const QString& path)
{
    // Reads through the same document type the designer writes, so tests can compare fields as
    // well as bytes.
    CustomScreenDocument document;
    QFile file(path);
    document.read(&file);
    return document;
}

// Opens the editor on a cell of the designer's page, which must be the current one.
EditCustomButtonDialog* editCell(CustomScreenDesignerTab* tab, int id)
{
    tab->OnButtonClicked(id);
    return tab->buttonEditor();
}

} // namespace

void TestDesignerTab::firstStartShowsTheDefaultScreenWithoutAFile()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    QVERIFY(tab);
    // On a first start the folder is made, but the default screen is not written until something
    // changes.
    QVERIFY(QFileInfo(screens()).isDir());
    QVERIFY(!QFileInfo::exists(screens(QStringLiteral("CustomScreen.xml"))));
    QCOMPARE(child<QLabel>(tab, "l_CurrentScreenName")->text(), QStringLiteral("Экран: CustomScreen.xml"));
    // Save and Save as stay hidden while the unwritten default screen is shown.
    QVERIFY(!child<QPushButton>(tab, "pb_Save")->isVisibleTo(tab));
    QVERIFY(!child<QPushButton>(tab, "pb_SaveAs")->isVisibleTo(tab));
    QCOMPARE(tab->buttons().size(), 16);
    QTRY_COMPARE(captions(tab).size(), 16);
    const QMap<int, QString> shown = captions(tab);
    // Default captions number the cells from 1, while ids start at 0.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(shown.value(i), QStringLiteral("Кнопка #%1").arg(i + 1));
    QCOMPARE(tab->buttons().at(15).message, QStringLiteral("Сообщение будет отображено при нажатии на кнопку #16"));
    QCOMPARE(CustomScreenDesignerTab::CurrentScreenPath(), screens(QStringLiteral("CustomScreen.xml")));
}

void TestDesignerTab::unwritableFolderStillShowsTheDefaultScreen()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    // A file where the folder should be: nothing can be written below it.
    QVERIFY(writeFile(screens(), "not a folder"));
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    QVERIFY(tab);
    // Failing to make the folder raises one critical box, yet the 16 default cells are still
    // shown.
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().at(0).icon, QMessageBox::Critical);
    QCOMPARE(tab->buttons().size(), 16);
    QTRY_COMPARE(captions(tab).size(), 16);
    // The file standing in the folder's place keeps its bytes.
    QCOMPARE(readFile(screens()), QByteArray("not a folder"));
}

void TestDesignerTab::screenMadeThroughTheDialogsIsWrittenForTheClient()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    // Made current because editCell's clicks need the designer to be the visible page.
    fixture.tabs()->setCurrentWidget(tab);
    // A screen in a sub-folder, which must appear in the editor's go-to list.
    QVERIFY(writeFile(screens(QStringLiteral("rooms/Kitchen.xml")), "<data/>"));
    // Pictures with an upper-case and a lower-case ending, to check how the copies are named.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("pics/tea.PNG")), "tea picture"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("pics/cup.jpg")), "cup picture"));
    ContactInfo far;
    // 1099511627776 is beyond 32 bits, so the round trip below shows the contact id keeps all 64
    // bits.
    far.m_Id = Q_INT64_C(1099511627776);
    far.m_Kind = 3;
    far.m_FirstName = QStringLiteral("Anna");
    fixture.window().ContactInfoList()->append(far);

    // The first lambda opens the frame dialog through the tab's create slot; the second fills that
    // dialog and presses Create.
    QVERIFY(runFrameDialog([tab]() { QMetaObject::invokeMethod(tab, "on_pb_Create_clicked"); },
                           [](CreateOrChangeCustomScreenDialog* d) {
                               child<QLineEdit>(d, "le_Name")->setText(QStringLiteral("Main"));
                               child<QSpinBox>(d, "sb_MatrixRows")->setValue(3);
                               child<QSpinBox>(d, "sb_MatrixColumns")->setValue(5);
                               child<QCheckBox>(d, "cb_SingleFlashing")->setChecked(true);
                               child<QPushButton>(d, "pb_Create")->click();
                           }));
    const QString path = screens(QStringLiteral("Main.xml"));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(child<QLabel>(tab, "l_CurrentScreenName")->text(), QStringLiteral("Экран: Main.xml"));
    // 3 rows by 5 columns give 15 cells.
    QCOMPARE(tab->cellCount(), 15);

    EditCustomButtonDialog* editor = editCell(tab, 0);
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(child<QLineEdit>(editor, "le_Caption")->text(), QStringLiteral("Кнопка #1"));
    auto* toScreen = child<QComboBox>(editor, "cb_ToScreen");
    // The go-to list starts with two fixed entries, followed by the screen files found, including
    // those in sub-folders and the newly made one.
    QCOMPARE(toScreen->itemText(0), QStringLiteral("no screen"));
    QCOMPARE(toScreen->itemText(1), QStringLiteral("main"));
    QVERIFY(toScreen->findText(QStringLiteral("rooms/Kitchen.xml")) >= 2);
    QVERIFY(toScreen->findText(QStringLiteral("Main.xml")) >= 2);
    // Ampersand, angle brackets and quotes test the escaping in the written XML.
    child<QLineEdit>(editor, "le_Caption")->setText(QStringLiteral("Чай & <сахар> \"2\""));
    child<QLineEdit>(editor, "le_Message")->setText(QStringLiteral("Хочу чаю"));
    toScreen->setCurrentText(QStringLiteral("rooms/Kitchen.xml"));
    auto* contact = child<QComboBox>(editor, "cb_SendToContact");
    // With one contact appended the list has two entries; index 1 is the one written as id
    // 1099511627776 and type 3.
    QCOMPARE(contact->count(), 2);
    contact->setCurrentIndex(1);
    // Each queued path answers the next file chooser.
    dialogs.answerPath(dir.filePath(QStringLiteral("pics/tea.PNG")));
    QMetaObject::invokeMethod(editor, "on_tb_SetImagePath_clicked");
    dialogs.answerPath(dir.filePath(QStringLiteral("pics/cup.jpg")));
    QMetaObject::invokeMethod(editor, "on_tb_SetFlashedImagePath_clicked");
    // Chosen pictures are copied into Images and renamed Image0 with a lower-case ending: tea.PNG
    // becomes Image0.png and cup.jpg becomes Image0.jpg.
    QCOMPARE(child<QLineEdit>(editor, "le_ImagePath")->text(), QStringLiteral("Image0.png"));
    QCOMPARE(child<QLineEdit>(editor, "le_FlashedImagePath")->text(), QStringLiteral("Image0.jpg"));
    // The field's tooltip previews the picture as an HTML image.
    QVERIFY(child<QLineEdit>(editor, "le_ImagePath")->toolTip().startsWith(QStringLiteral("<img src=\"")));
    child<QPushButton>(editor, "pb_Save")->click();

    editor = editCell(tab, 1);
    // Checking cb_Visible hides cell 1: the file writes it as invisible_button, and the preview
    // shows it disabled.
    child<QCheckBox>(editor, "cb_Visible")->setChecked(true);
    child<QPushButton>(editor, "pb_Save")->click();
    QVERIFY(dialogs.calls().size() == 2); // the two picture choices, no box

    const QByteArray bytes = readFile(path);
    // Frame attributes come in a fixed order; offset X is the default 200 because the dialog above
    // left it unchanged.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data version=\"0\" single_flashing_mode=\"1\""
                             " images_opacity=\"0.5\" row_count=\"3\" col_count=\"5\" button_width=\"250\""
                             " button_height=\"100\" screen_offset_x=\"200\" screen_offset_y=\"100\">\n"));
    QVERIFY2(bytes.contains("\n    <button id=\"0\" name=\"Чай &amp; &lt;сахар&gt; &quot;2&quot;\" image=\"Image0.png\""
                            " image_flashed=\"Image0.jpg\" load_screen=\"rooms/Kitchen.xml\" message=\"Хочу чаю\""
                            " send_messsage_to_contact_id=\"1099511627776\" send_messsage_to_contact_type=\"3\"/>\n"),
             bytes.constData());
    QVERIFY(bytes.contains("\n    <invisible_button id=\"1\" name=\"Кнопка #2\""));
    // 15 cells minus the one hidden leave 14 button elements.
    QCOMPARE(bytes.count("<button "), 14);
    QVERIFY(bytes.endsWith("</data>\n"));
    // The copies hold the bytes of the chosen files.
    QCOMPARE(readFile(screens(QStringLiteral("Images/Image0.png"))), QByteArray("tea picture"));
    QCOMPARE(readFile(screens(QStringLiteral("Images/Image0.jpg"))), QByteArray("cup picture"));

    // What the chat client's reader gets back.
    const CustomScreenDocument back = readScreen(path);
    QCOMPARE(back.buttons.size(), 15);
    const CCustomButton& tea = back.buttons.at(0);
    QCOMPARE(tea.name, QStringLiteral("Чай & <сахар> \"2\""));
    QCOMPARE(tea.contactId, Q_INT64_C(1099511627776));
    QCOMPARE(tea.load_screen, QStringLiteral("rooms/Kitchen.xml"));
    QCOMPARE(tea.image_flashed, QStringLiteral("Image0.jpg"));
    QVERIFY(!back.buttons.at(1).visible);
    QVERIFY(back.frame.singleFlashing);
    // The preview shows the edited cell and the hidden one in the disabled look.
    QTRY_COMPARE(captions(tab).value(0), tea.name);
    // buttonState 2 is the disabled look of a hidden cell; the flashing tests read 1 as lit.
    QCOMPARE(cells(tab).value(1)->property("buttonState").toInt(), 2);
    QVERIFY(cells(tab).value(0)->property("pictureNormal").toString().endsWith(QStringLiteral("Images/Image0.png")));
}

void TestDesignerTab::existingNameIsReplacedOnlyWhenConfirmed()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    // An existing two-by-two screen with one button, to be kept or replaced.
    const QByteArray old = "<data row_count=\"2\" col_count=\"2\"><button id=\"0\" message=\"old\"/></data>";
    QVERIFY(writeFile(screens(QStringLiteral("Taken.xml")), old));
    CustomScreenInfo info;
    info.fileName = QStringLiteral("Taken.xml");
    bool ok = true;
    // The queued No answers the replace question raised by the existing name.
    dialogs.answer(QMessageBox::No);
    tab->OnScreenSelected(info, true, &ok);
    QVERIFY(!ok);
    QCOMPARE(readFile(screens(QStringLiteral("Taken.xml"))), old);
    // Refusal leaves the tab on its default screen with the file untouched.
    QCOMPARE(tab->frame().fileName, QStringLiteral("CustomScreen.xml"));
    QCOMPARE(dialogs.calls().last().text, QStringLiteral("Файл экрана с таким названием уже существует, заменить его?"));

    dialogs.answer(QMessageBox::Yes);
    tab->OnScreenSelected(info, true, &ok);
    QVERIFY(ok);
    QCOMPARE(tab->frame().fileName, QStringLiteral("Taken.xml"));
    // Replacing writes a fresh default 4 by 4 screen: 16 buttons, none of the old file's content.
    QCOMPARE(readScreen(screens(QStringLiteral("Taken.xml"))).buttons.size(), 16);
}

void TestDesignerTab::matrixChangeKeepsButtonsAndOpacity()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    // A screen file with frame attributes but no buttons.
    QVERIFY(writeFile(screens(QStringLiteral("CustomScreen.xml")),
                      "<data images_opacity=\"0.8\" row_count=\"4\" col_count=\"4\"/>"));
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    fixture.tabs()->setCurrentWidget(tab);
    QCOMPARE(tab->frame().imagesOpacity, QStringLiteral("0.8"));
    QVERIFY(tab->buttons().isEmpty());
    CCustomButton five;
    five.id = 5;
    five.name = QStringLiteral("Пять");
    five.message = QStringLiteral("5");
    // Applies an edited button directly, as the editor's save would.
    tab->OnUpdateButtonFromEditor(five);
    // A screen without buttons gets the defaults before the edit takes its cell.
    const CustomScreenDocument first = readScreen(screens(QStringLiteral("CustomScreen.xml")));
    QCOMPARE(first.buttons.size(), 16);
    QCOMPARE(first.buttons.at(5).name, QStringLiteral("Пять"));

    // Change mode keeps the file name; the 0.5 opacity passed in is there to show it is not taken.
    const auto change = [tab](int rows, int cols) {
        CustomScreenInfo info = tab->frame();
        info.rows = rows;
        info.cols = cols;
        info.imagesOpacity = QStringLiteral("0.5");
        bool ok = false;
        tab->OnScreenSelected(info, false, &ok);
        return ok;
    };
    QVERIFY(change(3, 3));
    QCOMPARE(tab->cellCount(), 9);
    // Change mode keeps the screen's opacity of 0.8 in spite of the 0.5 passed.
    QCOMPARE(tab->frame().imagesOpacity, QStringLiteral("0.8"));
    // Button 5 now sits in row 1, column 2 of three columns; nothing left the file.
    QTRY_COMPARE(captions(tab).value(5), QStringLiteral("Пять"));
    QCOMPARE(captions(tab).size(), 9);
    const CustomScreenDocument small = readScreen(screens(QStringLiteral("CustomScreen.xml")));
    QCOMPARE(small.frame.rows, 3);
    // Buttons outside the 3 by 3 matrix stay in the file, so growing back to 4 by 4 restores them.
    QVERIFY(small.buttons.size() >= 16);
    QCOMPARE(small.frame.imagesOpacity, QStringLiteral("0.8"));

    QVERIFY(change(4, 4));
    QTRY_COMPARE(captions(tab).size(), 16);
    QCOMPARE(captions(tab).value(5), QStringLiteral("Пять"));
    // Cell 15 regained its default caption rather than a blank or a moved button.
    QCOMPARE(captions(tab).value(15), QStringLiteral("Кнопка #16"));
    // Exactly one button per id.
    QSet<int> ids;
    for (const CCustomButton& b : tab->buttons()) {
        QVERIFY(!ids.contains(b.id));
        ids.insert(b.id);
    }
    // No box is raised by any of these changes.
    QVERIFY(dialogs.calls().isEmpty());
}

void TestDesignerTab::hidingTheLastVisibleButtonSavesAndWarns()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    // Only button 0 is visible; the other three are already hidden.
    QVERIFY(writeFile(screens(QStringLiteral("CustomScreen.xml")),
                      "<data row_count=\"2\" col_count=\"2\"><button id=\"0\" message=\"a\"/>"
                      "<invisible_button id=\"1\" message=\"b\"/><invisible_button id=\"2\" message=\"c\"/>"
                      "<invisible_button id=\"3\" message=\"d\"/></data>"));
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    fixture.tabs()->setCurrentWidget(tab);
    EditCustomButtonDialog* editor = editCell(tab, 0);
    // Hides the last visible button.
    child<QCheckBox>(editor, "cb_Visible")->setChecked(true);
    child<QPushButton>(editor, "pb_Save")->click();
    // The save still goes through: all four buttons are invisible in the file.
    QCOMPARE(readFile(screens(QStringLiteral("CustomScreen.xml"))).count("<invisible_button "), 4);
    // After saving, one warning tells the operator that every button is hidden.
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("Все кнопки на экране скрыты!"));
    QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("Все кнопки скрыты"));
    QCOMPARE(dialogs.calls().at(0).icon, QMessageBox::Warning);
}

void TestDesignerTab::flashingFollowsTheSchemeTiming_data()
{
    // Flash and pause lengths in ticks; one period is their sum.
    QTest::addColumn<int>("flash");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("period");
    QTest::newRow("13 and 6") << 13 << 6 << 19;
    QTest::newRow("no pause") << 13 << 0 << 13;
}

void TestDesignerTab::flashingFollowsTheSchemeTiming()
{
    QFETCH(int, flash);
    QFETCH(int, pause);
    QFETCH(int, period);
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    // Stopped so that only the hand calls below advance the flashing.
    child<PreciseTickTimer>(tab, "flashTimer")->stop();
    ProgramConfig* config = fixture.window().GetConfig();
    // The tab reads the scheme times even though they are set after it was built.
    config->m_Schemes[config->m_CurrentScheme].m_ShowStimulTime = flash;
    config->m_Schemes[config->m_CurrentScheme].m_HideStimulTime = pause;
    QTRY_COMPARE(cells(tab).size(), 16);
    const QMap<int, QObject*> all = cells(tab);
    const auto lit = [&all]() {
        int n = 0;
        for (QObject* cell : all)
            n += cell->property("buttonState").toInt() == 1 ? 1 : 0;
        return n;
    };
    QList<int> onsets;
    bool wasLit = false;
    // Runs four periods; an onset is a tick that is lit after one that was not, expected at 1 + k
    // × period, such as 1, 20, 39 and 58 for 13 and 6.
    for (int tick = 1; tick <= 4 * period; ++tick) {
        QMetaObject::invokeMethod(tab, "onMainTimer");
        const bool isLit = lit() > 0;
        if (isLit && !wasLit)
            onsets << tick;
        // A row or a column of the 4 x 4 matrix lights at a time.
        QVERIFY(lit() == 0 || lit() == 4);
        wasLit = isLit;
    }
    QCOMPARE(onsets, (QList<int>{1, 1 + period, 1 + 2 * period, 1 + 3 * period}));
}

void TestDesignerTab::flashesKeepTheTimelineThroughAStall()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    // The timer is stopped; tickAt below supplies each tick's due time on the timer's clock.
    child<PreciseTickTimer>(tab, "flashTimer")->stop();
    ProgramConfig* config = fixture.window().GetConfig();
    config->m_Schemes[config->m_CurrentScheme].m_ShowStimulTime = 13;
    config->m_Schemes[config->m_CurrentScheme].m_HideStimulTime = 6;
    QTRY_COMPARE(cells(tab).size(), 16);
    const QMap<int, QObject*> all = cells(tab);
    const auto lit = [&all]() {
        QList<int> ids;
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (it.value()->property("buttonState").toInt() == 1)
                ids << it.key();
        }
        return ids;
    };
    // Ticks due every 10 ms from 5000 ms on the timer's clock; none from 5400 to 5870 (the GUI
    // thread stalled over two onsets). An onset is a new row or column lit.
    QList<int> onsets;
    QList<int> shown;
    for (int due = 5000; due <= 6500; due += 10) {
        if (due > 5400 && due < 5870)
            continue;
        // Flashes are placed by the due time given, not by how many calls were made.
        tab->tickAt(due);
        const QList<int> now = lit();
        if (!now.isEmpty() && now != shown)
            onsets << due;
        shown = now;
    }
    // Onsets stay at 5000 plus multiples of 190 ms (19 ticks of 10 ms), for example 5000 + 5 × 190
    // = 5950; 5870, the first tick after the stall, falls inside the flash begun at 5760 (5760 +
    // 130 = 5890), and the one due at 5570 is not seen.
    QCOMPARE(onsets, (QList<int>{5000, 5190, 5380, 5870, 5950, 6140, 6330}));
}

void TestDesignerTab::singleFlashingLightsEveryCellOnce()
{
    TempWorkDir dir;
    QVERIFY(writeFile(screens(QStringLiteral("CustomScreen.xml")),
                      "<data single_flashing_mode=\"1\" row_count=\"4\" col_count=\"4\"/>"));
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    child<PreciseTickTimer>(tab, "flashTimer")->stop();
    ProgramConfig* config = fixture.window().GetConfig();
    // Two ticks lit and one dark: three ticks per cell.
    config->m_Schemes[config->m_CurrentScheme].m_ShowStimulTime = 2;
    config->m_Schemes[config->m_CurrentScheme].m_HideStimulTime = 1;
    QTRY_COMPARE(cells(tab).size(), 16);
    const QMap<int, QObject*> all = cells(tab);
    QList<int> order;
    // 16 cells × 3 ticks = 48 ticks, enough for one full pass; the loop stops early once 16 onsets
    // are seen.
    for (int tick = 0; tick < 16 * 3 && order.size() < 16; ++tick) {
        QMetaObject::invokeMethod(tab, "onMainTimer");
        QList<int> lit;
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (it.value()->property("buttonState").toInt() == 1)
                lit << it.key();
        }
        // In single mode at most one cell is lit at any tick.
        QVERIFY(lit.size() <= 1);
        if (!lit.isEmpty() && (order.isEmpty() || order.last() != lit.first()))
            order << lit.first();
    }
    QCOMPARE(order.size(), 16);
    // Sixteen distinct ids: every cell lit once in the pass.
    QCOMPARE(QSet<int>(order.cbegin(), order.cend()).size(), 16);
}

void TestDesignerTab::attributesNotEditedSurviveAnEdit()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    // The file has CRLF line ends, backslashed paths and udp attributes the designer does not
    // edit.
    QVERIFY(writeFile(screens(QStringLiteral("CustomScreen.xml")),
                      "<?xml version=\"1.0\"?>\r\n<data version=\"0\" udp_ip=\"127.0.0.7\" udp_port=\"7001\" row_count=\"2\""
                      " col_count=\"2\">\r\n<button id=\"0\" message=\"a\" image=\"pics\\tea.png\""
                      " load_screen=\"rooms\\Kitchen.xml\"/>\r\n</data>\r\n"));
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    fixture.tabs()->setCurrentWidget(tab);
    // Written after loading but before the editor opens, so the target exists for the go-to list.
    QVERIFY(writeFile(screens(QStringLiteral("rooms/Kitchen.xml")), "<data/>"));
    EditCustomButtonDialog* editor = editCell(tab, 0);
    // The Windows-made target finds its entry in the go-to list.
    QCOMPARE(child<QComboBox>(editor, "cb_ToScreen")->currentText(), QStringLiteral("rooms/Kitchen.xml"));
    child<QLineEdit>(editor, "le_Caption")->setText(QStringLiteral("Чай"));
    child<QPushButton>(editor, "pb_Save")->click();
    const QByteArray bytes = readFile(screens(QStringLiteral("CustomScreen.xml")));
    // Unedited attributes are kept, written after the frame attributes the designer sets.
    QVERIFY2(bytes.contains(" screen_offset_y=\"100\" udp_ip=\"127.0.0.7\" udp_port=\"7001\">"), bytes.constData());
    // Backslashes in stored paths are written back as forward slashes.
    QVERIFY(bytes.contains("image=\"pics/tea.png\""));
    QVERIFY(bytes.contains("load_screen=\"rooms/Kitchen.xml\""));
    QVERIFY(bytes.contains("name=\"Чай\""));
}

void TestDesignerTab::hostileFilesOpenWithoutHarm_data()
{
    // Columns: the screen file's bytes and the number of cells the tab should show.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("cells");
    // Missing ids are filled with defaults up to 2 × 2 = 4 cells.
    QTest::newRow("too few buttons, ids out of order")
        << QByteArray("<data row_count=\"2\" col_count=\"2\"><button id=\"3\" message=\"three\"/>"
                      "<button id=\"1\" message=\"one\"/></data>")
        << 4;
    // Ids 2147483647 and -5 lie outside 0 to 3, and id 1 appears twice; the tab still shows 4
    // cells.
    QTest::newRow("ids outside the matrix and repeated")
        << QByteArray("<data row_count=\"2\" col_count=\"2\"><button id=\"2147483647\" message=\"far\"/>"
                      "<button id=\"-5\" message=\"neg\"/><button id=\"1\" message=\"one\"/>"
                      "<button id=\"1\" message=\"again\"/></data>")
        << 4;
    QTest::newRow("climbing names")
        << QByteArray("<data row_count=\"2\" col_count=\"2\"><button id=\"0\" message=\"m\" image=\"../../etc/passwd\""
                      " image_flashed=\"/etc/hosts\" load_screen=\"..\\..\\x.xml\"/></data>")
        << 4;
    // 100000 by 100000 cells are refused and no cells are shown; their product, 10^10, does not
    // fit in an int.
    QTest::newRow("huge matrix") << QByteArray("<data row_count=\"100000\" col_count=\"100000\"/>") << 0;
    QTest::newRow("negative matrix") << QByteArray("<data row_count=\"-4\" col_count=\"4\"/>") << 0;
    // Truncated XML still opens as 2 by 2 = 4 cells.
    QTest::newRow("broken XML") << QByteArray("<data row_count=\"2\" col_count=\"2\"><button id=\"0\" mess") << 4;
}

void TestDesignerTab::hostileFilesOpenWithoutHarm()
{
    QFETCH(QByteArray, file);
    QFETCH(int, cells);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    // Puts a real file at etc/passwd inside the test folder for the climbing image name to reach.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("etc/passwd")), "secret"));
    QVERIFY(writeFile(screens(QStringLiteral("CustomScreen.xml")), file));
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    fixture.tabs()->setCurrentWidget(tab);
    QCOMPARE(tab->cellCount(), cells);
    QTRY_COMPARE(DesignerTestKit::cells(tab).size(), cells);
    for (QObject* cell : DesignerTestKit::cells(tab)) {
        // No preview cell may show a picture reached through the climbing name.
        QVERIFY(cell->property("pictureNormal").toString().isEmpty()
                || !cell->property("pictureNormal").toString().contains(QStringLiteral("passwd")));
    }
    // Every cell edits the button of its id, or a new one; no edit lands on another button.
    for (int id = 0; id < cells; ++id) {
        EditCustomButtonDialog* editor = editCell(tab, id);
        QVERIFY(editor);
        // The editor is opened on the button whose id is the clicked cell.
        QCOMPARE(editor->storedButton().id, id);
        child<QLineEdit>(editor, "le_Caption")->setText(QStringLiteral("cell %1").arg(id));
        child<QPushButton>(editor, "pb_Save")->click();
    }
    // Each id ends with exactly one button carrying its caption, so a repeated id was not edited
    // twice and no stray button took an edit.
    for (int id = 0; id < cells; ++id) {
        int found = 0;
        for (const CCustomButton& b : tab->buttons())
            found += b.id == id && b.name == QStringLiteral("cell %1").arg(id) ? 1 : 0;
        QCOMPARE(found, 1);
    }
    if (cells > 0)
        QTRY_COMPARE(captions(tab).value(cells - 1), QStringLiteral("cell %1").arg(cells - 1));
    // Clicks outside 0 to cells - 1, including the extremes, must return without crashing.
    tab->OnButtonClicked(cells);
    tab->OnButtonClicked(-1);
    tab->OnButtonClicked(INT_MAX);
}

void TestDesignerTab::loadTakesOnlyFilesInsideTheFolder_data()
{
    // Columns: the chosen path, relative to the test folder, and whether the designer takes it.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("taken");
    QTest::newRow("sub-folder") << "CustomScreens/rooms/Kitchen.xml" << true;
    QTest::newRow("outside") << "Other/Kitchen.xml" << false;
    // The path resolves outside the folder once .. is applied.
    QTest::newRow("climbing back out") << "CustomScreens/../Other/Kitchen.xml" << false;
    QTest::newRow("other letter case") << "customscreens/rooms/Kitchen.xml" << false;
    QTest::newRow("a link leading out") << "CustomScreens/out/Kitchen.xml" << false;
    // A check by string prefix alone would accept this folder.
    QTest::newRow("prefix of the folder's name") << "CustomScreensX/Kitchen.xml" << false;
}

void TestDesignerTab::loadTakesOnlyFilesInsideTheFolder()
{
    QFETCH(QString, chosen);
    QFETCH(bool, taken);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    const QByteArray kitchen = "<data row_count=\"2\" col_count=\"3\"><button id=\"0\" message=\"k\" name=\"Kitchen\"/></data>";
    for (const QString& folder : {QStringLiteral("CustomScreens/rooms"), QStringLiteral("Other"),
                                  QStringLiteral("customscreens/rooms"), QStringLiteral("CustomScreensX")})
        QVERIFY(writeFile(dir.filePath(folder + QStringLiteral("/Kitchen.xml")), kitchen));
    // CustomScreens/out is a link to Other, so a path through it ends outside the folder.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("Other")), dir.filePath(QStringLiteral("CustomScreens/out"))));
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    dialogs.answerPath(dir.filePath(chosen));
    QMetaObject::invokeMethod(tab, "on_pb_Load_clicked");
    // The first call is the open chooser, started at the current screen's path.
    QCOMPARE(dialogs.calls().at(0).kind, QStringLiteral("open"));
    QCOMPARE(dialogs.calls().at(0).text, screens(QStringLiteral("CustomScreen.xml")));
    if (taken) {
        QCOMPARE(dialogs.calls().size(), 1);
        // An accepted file is named relative to the folder; 2 × 3 gives 6 cells.
        QCOMPARE(tab->frame().fileName, QStringLiteral("rooms/Kitchen.xml"));
        QCOMPARE(tab->cellCount(), 6);
        QCOMPARE(child<QLabel>(tab, "l_CurrentScreenName")->text(), QStringLiteral("Экран: rooms/Kitchen.xml"));
    } else {
        // A refused choice adds a second box naming the folder, and the screen stays the default 4
        // by 4.
        QCOMPARE(dialogs.calls().size(), 2);
        QCOMPARE(dialogs.calls().at(1).text, QStringLiteral("Файл должен находиться в папке:\n") + screens());
        QCOMPARE(dialogs.calls().at(1).title, QStringLiteral("Ошибка выбора файла"));
        QCOMPARE(tab->frame().fileName, QStringLiteral("CustomScreen.xml"));
        QCOMPARE(tab->cellCount(), 16);
    }
}

void TestDesignerTab::failedWriteKeepsTheFrameDialogOpen()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    // A folder where the file should be: no write can replace it.
    QVERIFY(QDir().mkpath(screens(QStringLiteral("Blocked.xml"))));
    CustomScreenInfo info;
    info.fileName = QStringLiteral("Blocked.xml");
    info.rows = 3;
    bool ok = true;
    // Yes answers the replace question raised by the existing entry, so the write is actually
    // attempted.
    dialogs.answer(QMessageBox::Yes);
    // Captures the log text written while it lives.
    LogTail log;
    tab->OnScreenSelected(info, true, &ok);
    QVERIFY(!ok);
    // The failed write leaves the frame as it was: the default name and 4 rows.
    QCOMPARE(tab->frame().fileName, QStringLiteral("CustomScreen.xml"));
    QCOMPARE(tab->frame().rows, 4);
    QCOMPARE(tab->buttons().size(), 16);
    QCOMPARE(dialogs.calls().last().icon, QMessageBox::Critical);
    QVERIFY(dialogs.calls().last().text.startsWith(QStringLiteral("Не удалось сохранить экран в файл:")));
    // Polled, since the log line may arrive after the call returns.
    QTRY_VERIFY(log.text().contains(QStringLiteral("Не удалось сохранить экран в файл")));
}

void TestDesignerTab::editorHidesWithThePageAndComesBack()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    fixture.tabs()->setCurrentWidget(tab);
    EditCustomButtonDialog* editor = editCell(tab, 3);
    QVERIFY(editor->isVisible());
    QCOMPARE(child<QLineEdit>(editor, "le_Caption")->text(), QStringLiteral("Кнопка #4"));
    child<QLineEdit>(editor, "le_Caption")->setText(QStringLiteral("unsaved"));
    // Index 0 is another page of the settings window.
    fixture.tabs()->setCurrentIndex(0);
    // Hiding may be deferred, so the check polls for up to 1000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), 1000);
    // The editor is hidden, not destroyed, and its unsaved text survives.
    QCOMPARE(child<QLineEdit>(editor, "le_Caption")->text(), QStringLiteral("unsaved"));
    fixture.tabs()->setCurrentWidget(tab);
    // The page's return rebuilds the preview; a click shows the editor again.
    editCell(tab, 3);
    QVERIFY(editor->isVisible());
    // The same editor object is reused rather than a new one being made.
    QCOMPARE(tab->buttonEditor(), editor);
}

namespace {

// English for two of the designer's texts.
class EnglishDesigner : public QTranslator
{
public:
    // Answers only for the designer's context; an empty result means no translation, and the text
    // falls back to other translators or its source.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "CustomScreenDesignerTab") != 0)
            return QString();
        const QString text = QString::fromUtf8(source);
        // The source keeps %1, so the tab fills in the file name after translating.
        if (text == QStringLiteral("Экран: %1"))
            return QStringLiteral("Screen: %1");
        if (text == QStringLiteral("Загрузить из файла"))
            return QStringLiteral("Load from file");
        return QString();
    }
    // Reports itself as non-empty, although no file was loaded into it.
    bool isEmpty() const override { return false; }
};

} // namespace

void TestDesignerTab::labelSurvivesALanguageChange()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    CustomScreenDesignerTab* tab = designer(fixture);
    CustomScreenInfo info;
    info.fileName = QStringLiteral("Second.xml");
    bool ok = false;
    // A second screen makes the label's file name differ from the default, so the check shows the
    // name is put back after retranslation.
    tab->OnScreenSelected(info, true, &ok);
    QVERIFY(ok);
    EnglishDesigner english;
    QCoreApplication::installTranslator(&english);
    // RetranslateAll must redo both the form's texts and the label that embeds the file name.
    fixture.settings()->RetranslateAll();
    // Removed before the checks; texts already retranslated stay as set.
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(child<QPushButton>(tab, "pb_Load")->text(), QStringLiteral("Load from file"));
    QCOMPARE(child<QLabel>(tab, "l_CurrentScreenName")->text(), QStringLiteral("Screen: Second.xml"));
}

// QTEST_MAIN supplies main and the application object; the moc include provides the meta-object
// for this class's slots.
QTEST_MAIN(TestDesignerTab)
#include "tst_designertab.moc"
