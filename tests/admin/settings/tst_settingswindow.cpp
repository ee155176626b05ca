/*
 * Runs the settings window inside a console main window and checks four things: the pages it
 * shows, when its EEG buttons are enabled, what a save writes, and what happens to pending edits
 * when the operator leaves for another screen. ScriptedDialogs answers each message box and
 * records it, with its title, text, icon and buttons. TempWorkDir gives each test a fresh
 * config.cfg in the working directory. The fixture reports the current screen, exit codes and
 * launched programs, which show whether the window stayed or left.
 */
#include "SettingsTestKit.h"

#include <QFileInfo>
#include <QPushButton>

using namespace SettingsTestKit;

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsThePagesInOrder_data();
    void showsThePagesInOrder();
    void eegActionsAtStart_data();
    void eegActionsAtStart();
    void saveWritesWhatAFreshReadGetsBack();
    void saveEvensTheMemoryBoard_data();
    void saveEvensTheMemoryBoard();
    void failedSaveChangesNothing();
    void failedSaveKeepsTheOperatorHere_data();
    void failedSaveKeepsTheOperatorHere();
    void exitWithEdits_data();
    void exitWithEdits();
    void buttonsLeadToTheirScreens_data();
    void buttonsLeadToTheirScreens();
    void chatStartsTheChatClient();
    void leavingWithoutEditsAsksNothing();
    void confirmWithEqualCopiesIsSilent();
};

void TestSettingsWindow::showsThePagesInOrder_data()
{
    QTest::addColumn<bool>("debugTab");
    QTest::addColumn<QStringList>("pages");
    // The pages are listed by object name in tab order. The debug page goes between the
    // image-flash page and the classifier page, and only when the debug flag is given.
    const QStringList before{"tabMain", "tabEeg", "tabLanguadge", "tabKeyboard", "tabWin", "tabButtons",
                             "tabDialog", "tabImageFlash"};
    const QStringList after{"tabClassificator", "tabGameConfiguration", "tabCustomScreenDesigner"};
    QTest::newRow("without the debug flag") << false << before + after;
    QTest::newRow("with it") << true << before + QStringList{"tabDebug"} + after;
}

void TestSettingsWindow::showsThePagesInOrder()
{
    QFETCH(bool, debugTab);
    QFETCH(QStringList, pages);
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    // Every debugging switch is set to a nonzero value, so the test can see whether the window
    // kept them or cleared them.
    config.m_EegEmulator = 1;
    config.m_WebEmulator = 2;
    config.m_ClassificationEmulator = 1;
    config.m_IgnoreElectrodeLoss = 2;
    SettingsFixture fixture(config, debugTab);
    QVERIFY(fixture.settings());
    QCOMPARE(fixture.pageNames(), pages);
    // The window opens on its first page.
    QCOMPARE(fixture.tabs()->currentIndex(), 0);
    QCOMPARE(fixture.tabs()->tabText(0), QStringLiteral("Основные"));
    QCOMPARE(fixture.tabs()->tabText(pages.size() - 1), QStringLiteral("Дизайнер экранов"));
    // Without the flag every debugging switch is off in both copies, so they still compare equal.
    for (ProgramConfig* copy : {&fixture.settings()->SavedConfig(), &fixture.settings()->WorkingConfig()}) {
        const QList<int> flags{copy->m_EegEmulator, copy->m_WebEmulator, copy->m_ClassificationEmulator,
                               copy->m_IgnoreElectrodeLoss};
        QCOMPARE(flags, debugTab ? QList<int>({1, 2, 1, 2}) : QList<int>({0, 0, 0, 0}));
    }
    // Clearing the switches must touch both copies alike, or the window would open with a pending
    // edit and ask to save at once.
    QVERIFY(!(fixture.settings()->WorkingConfig() != fixture.settings()->SavedConfig()));
}

void TestSettingsWindow::eegActionsAtStart_data()
{
    QTest::addColumn<bool>("debugTab");
    QTest::addColumn<int>("emulation");
    QTest::addColumn<bool>("enabled");
    // Calibration and impedance need both the debug flag and EEG emulation. Without the flag,
    // emulation alone leaves them disabled. Save and example are enabled in every row.
    QTest::newRow("no emulation") << true << 0 << false;
    QTest::newRow("emulation") << true << 1 << true;
    QTest::newRow("emulation without the debug flag") << false << 1 << false;
}

void TestSettingsWindow::eegActionsAtStart()
{
    QFETCH(bool, debugTab);
    QFETCH(int, emulation);
    QFETCH(bool, enabled);
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    config.m_EegEmulator = emulation;
    SettingsFixture fixture(config, debugTab);
    QVERIFY(fixture.settings());
    QCOMPARE(fixture.find<QPushButton>("pushButtonCalibration")->isEnabled(), enabled);
    QCOMPARE(fixture.find<QPushButton>("pushButtonImpedance")->isEnabled(), enabled);
    QVERIFY(fixture.find<QPushButton>("pushButtonSave")->isEnabled());
    QVERIFY(fixture.find<QPushButton>("pushButtonShowExample")->isEnabled());
    // The two calls override the state chosen at start in either direction.
    fixture.settings()->EnableEegActions();
    QVERIFY(fixture.find<QPushButton>("pushButtonImpedance")->isEnabled());
    fixture.settings()->DisableEegActions();
    QVERIFY(!fixture.find<QPushButton>("pushButtonCalibration")->isEnabled());
}

void TestSettingsWindow::saveWritesWhatAFreshReadGetsBack()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    settings->SetLogin(QStringLiteral("operator"));
    settings->SetPassword(QStringLiteral("secret"));
    settings->SetChatPort(9100);
    // The setters only edit the working copy. The console's config keeps its empty login until the
    // save.
    QVERIFY(fixture.window().GetConfig()->m_Login.isEmpty());
    QTest::mouseClick(fixture.find<QPushButton>("pushButtonSave"), Qt::LeftButton);
    // A successful save shows exactly one message box, and it carries the warning title.
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Данные сохранены")});
    QCOMPARE(dialogs.calls().first().title, QStringLiteral("Внимание"));
    ProgramConfig reread;
    QVERIFY(reread.Load(QStringLiteral("config.cfg")));
    // Reading the written file back gives a config equal to the working copy.
    QVERIFY(!(reread != settings->WorkingConfig()));
    QCOMPARE(reread.m_Login, QStringLiteral("operator"));
    // After the save, the console's config holds the new chat port.
    QCOMPARE(fixture.window().GetConfig()->m_ChatPort, 9100);
    // The saved copy is updated too, so no pending edit remains.
    QVERIFY(!(settings->WorkingConfig() != settings->SavedConfig()));
    // The files hold the login and password: their owner alone reads them.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                                            | QFileDevice::ExeOwner;
    for (const char* name : {"config.cfg", "1.bin"}) {
        const QFileDevice::Permissions permissions = QFileInfo(QLatin1String(name)).permissions();
        QCOMPARE(permissions & others, QFileDevice::Permissions());
        QVERIFY(permissions.testFlag(QFileDevice::ReadOwner) && permissions.testFlag(QFileDevice::WriteOwner));
    }
}

void TestSettingsWindow::saveEvensTheMemoryBoard_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("savedRows");
    QTest::addColumn<int>("savedCols");
    QTest::addColumn<QString>("warning");
    const QString rowsText =
        QStringLiteral("В игре Мемори получается нечетное число ячеек. Количество строк будет уменьшено на 1");
    const QString colsText =
        QStringLiteral("В игре Мемори получается нечетное число ячеек. Количество колонок будет уменьшено на 1");
    // An odd cell count loses one row or one column. In these rows the rows shrink when they are
    // at least as many as the columns (3 x 3 becomes 2 x 3, 5 x 3 becomes 4 x 3), and the columns
    // shrink otherwise (3 x 5 becomes 3 x 4). 3 x 4 has 12 cells and raises no warning.
    QTest::newRow("3 x 3") << 3 << 3 << 2 << 3 << rowsText;
    QTest::newRow("3 x 5") << 3 << 5 << 3 << 4 << colsText;
    QTest::newRow("5 x 3") << 5 << 3 << 4 << 3 << rowsText;
    QTest::newRow("3 x 4") << 3 << 4 << 3 << 4 << QString();
}

void TestSettingsWindow::saveEvensTheMemoryBoard()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, savedRows);
    QFETCH(int, savedCols);
    QFETCH(QString, warning);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    settings->SetMemoryRowsCount(rows);
    settings->SetMemoryColsCount(cols);
    settings->on_pushButtonSave_clicked();
    QStringList expected{QStringLiteral("Данные сохранены")};
    if (!warning.isEmpty())
        expected.prepend(warning);
    QCOMPARE(dialogs.texts(), expected);
    ProgramConfig reread;
    QVERIFY(reread.Load(QStringLiteral("config.cfg")));
    QCOMPARE(reread.CurrentScheme().m_MemoryRowsCount, savedRows);
    QCOMPARE(reread.CurrentScheme().m_MemoryColsCount, savedCols);
}

void TestSettingsWindow::failedSaveChangesNothing()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    settings->SetLogin(QStringLiteral("operator"));
    // The file's bytes before the attempt, to show the failed save left it untouched.
    const QByteArray before = dir.read(QStringLiteral("config.cfg"));
    // Removing the owner's write permission on the directory makes writing config.cfg fail while
    // the file can still be read.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        // Held only around the save, so the permission checks apply to that call alone.
        ObeyFilePermissions obey;
        settings->on_pushButtonSave_clicked();
    }
    // Write access is restored before the asserts, so the retry below can succeed and the
    // directory can be removed afterwards.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Не удалось сохранить конфигурацию!")});
    QCOMPARE(dialogs.calls().first().title, QStringLiteral("Внимание"));
    QCOMPARE(dialogs.calls().first().icon, QMessageBox::Critical);
    // Neither the file, nor the console's config, nor the saved copy takes the edit.
    QCOMPARE(dir.read(QStringLiteral("config.cfg")), before);
    QVERIFY(fixture.window().GetConfig()->m_Login.isEmpty());
    QVERIFY(settings->SavedConfig().m_Login.isEmpty());
    // The edit is still pending: the next save that works takes it.
    QCOMPARE(settings->WorkingConfig().m_Login, QStringLiteral("operator"));
    dialogs.clear();
    settings->on_pushButtonSave_clicked();
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Данные сохранены")});
    QCOMPARE(fixture.window().GetConfig()->m_Login, QStringLiteral("operator"));
}

void TestSettingsWindow::failedSaveKeepsTheOperatorHere_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("exit") << QStringLiteral("pushButtonExit");
    QTest::newRow("chat") << QStringLiteral("pushButtonChat");
    QTest::newRow("start window") << QStringLiteral("pushButtonInfo");
}

void TestSettingsWindow::failedSaveKeepsTheOperatorHere()
{
    QFETCH(QString, button);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    fixture.settings()->SetLogin(QStringLiteral("operator"));
    // The operator agrees to save before leaving, and that save then fails.
    dialogs.answer(QMessageBox::Yes);
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        ObeyFilePermissions obey;
        fixture.find<QPushButton>(button.toLatin1().constData())->click();
    }
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QCOMPARE(dialogs.texts().last(), QStringLiteral("Не удалось сохранить конфигурацию!"));
    // No other screen was asked for and nothing launched: the settings stay.
    QTest::qWait(2 * MainWindow::ShowScreenDelayMs);
    QVERIFY(fixture.exitCodes().isEmpty());
    QVERIFY(fixture.launched().isEmpty());
    QCOMPARE(fixture.window().currentScreenId(), ConsoleScreens::Settings);
}

void TestSettingsWindow::exitWithEdits_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    // Both answers leave with exit code 0. Only Yes writes the changed login first.
    QTest::newRow("No quits without writing") << int(QMessageBox::No) << false;
    QTest::newRow("Yes writes, then quits") << int(QMessageBox::Yes) << true;
}

void TestSettingsWindow::exitWithEdits()
{
    QFETCH(int, answer);
    QFETCH(bool, written);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    fixture.settings()->SetLogin(QStringLiteral("changed"));
    dialogs.answer(QMessageBox::StandardButton(answer));
    QTest::mouseClick(fixture.find<QPushButton>("pushButtonExit"), Qt::LeftButton);
    QCOMPARE(dialogs.calls().first().text,
             QStringLiteral("В конфигурацию были внесены изменения, сохранить конфигурацию?"));
    // The question offers exactly Yes and No.
    QCOMPARE(dialogs.calls().first().buttons, QMessageBox::Yes | QMessageBox::No);
    // Exit is requested once, with code 0, whichever answer was given.
    QCOMPARE(fixture.exitCodes(), QList<int>{0});
    ProgramConfig reread;
    QVERIFY(reread.Load(QStringLiteral("config.cfg")));
    QCOMPARE(reread.m_Login, written ? QStringLiteral("changed") : QString());
    QCOMPARE(dialogs.texts().contains(QStringLiteral("Данные сохранены")), written);
}

void TestSettingsWindow::buttonsLeadToTheirScreens_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("logLine");
    // Each button leads to its screen and writes its own line to the log. The line is matched
    // exactly as written, spelling included.
    QTest::newRow("EEG information") << QStringLiteral("pushButtonInfo") << ConsoleScreens::Start
                                     << QStringLiteral("Запуск окошка с информацией о ЭЭГ...");
    QTest::newRow("calibration") << QStringLiteral("pushButtonCalibration") << ConsoleScreens::Calibration
                                 << QStringLiteral("Запуск калибровки...");
    QTest::newRow("signals") << QStringLiteral("pushButtonImpedance") << ConsoleScreens::Graph
                             << QStringLiteral("Вызов окна с графиками...");
    QTest::newRow("example") << QStringLiteral("pushButtonShowExample") << ConsoleScreens::Preview
                             << QStringLiteral("Вызов окна с примером калбировки...");
}

void TestSettingsWindow::buttonsLeadToTheirScreens()
{
    QFETCH(QString, button);
    QFETCH(int, screen);
    QFETCH(QString, logLine);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ProgramConfig config = localConfig();
    // EEG emulation together with the debug flag enables the calibration and impedance buttons, so
    // they can be clicked in every row.
    config.m_EegEmulator = 1;
    SettingsFixture fixture(config, true);
    QVERIFY(fixture.settings());
    // The tail is opened before the click, so it holds the line the click writes.
    LogTail log;
    fixture.settings()->SetPassword(QStringLiteral("unsaved"));
    // Declining the save must still let the button go on to its screen.
    dialogs.answer(QMessageBox::No);
    fixture.find<QPushButton>(button.toLatin1().constData())->click();
    // Declining the save throws the edit away before the screen changes.
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(fixture.settings()->WorkingConfig().m_Password, QString());
    // The screen changes later through the event loop, so the comparison retries until it holds.
    QTRY_COMPARE(fixture.window().currentScreenId(), screen);
    QVERIFY(log.text().contains(logLine));
    // Going to another screen is not an exit.
    QVERIFY(fixture.exitCodes().isEmpty());
}

void TestSettingsWindow::chatStartsTheChatClient()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    fixture.settings()->SetLogin(QStringLiteral("for the chat"));
    dialogs.answer(QMessageBox::Yes);
    fixture.find<QPushButton>("pushButtonChat")->click();
    // The launch follows the device's stop, which comes back through the event loop.
    QTRY_COMPARE(fixture.launched().size(), 1);
    // The chat is started by exiting with code 0 after the save has written the login.
    QCOMPARE(fixture.exitCodes(), QList<int>{0});
    ProgramConfig reread;
    QVERIFY(reread.Load(QStringLiteral("config.cfg")));
    QCOMPARE(reread.m_Login, QStringLiteral("for the chat"));
}

void TestSettingsWindow::leavingWithoutEditsAsksNothing()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ProgramConfig config = localConfig();
    config.m_EegEmulator = 1;
    SettingsFixture fixture(config, true);
    QVERIFY(fixture.settings());
    // With no edits the two copies are equal, so the button goes straight on without a question.
    QTest::mouseClick(fixture.find<QPushButton>("pushButtonCalibration"), Qt::LeftButton);
    QVERIFY(dialogs.calls().isEmpty());
}

void TestSettingsWindow::confirmWithEqualCopiesIsSilent()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    // True lets the action go ahead. With equal copies it is returned without asking anything.
    QVERIFY(fixture.settings()->ConfirmSaveBeforeAction());
    QVERIFY(dialogs.calls().isEmpty());
}

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
