/*
 * Runs the main settings page under Qt Test. The tests cover the account fields, the list of work
 * schemes with its check mark for the current scheme, deleting, saving and loading schemes to and
 * from files, Save As, reset to defaults and the user guide button. Each test builds a
 * SettingsFixture from a configuration made by the helpers below, in a temporary work folder.
 * Scripted dialogs answer the prompts and file choosers and record each call. Announcements counts
 * the settings window's change signals. Results are checked in the working and saved
 * configurations, in the config.cfg file on disk, and in the list widget.
 */
#include "SettingsTestKit.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace SettingsTestKit;

namespace {

// Builds a configuration with schemes a, b and c, with the scheme at index current marked current.
// A test can trim the list afterwards with mid().
ProgramConfig threeSchemes(int current)
{
    ProgramConfig config = localConfig();
    config.m_Schemes.clear();
    for (const char* name : {"a", "b", "c"}) {
        WorkScheme scheme;
        scheme.m_Name = QLatin1String(name);
        config.m_Schemes.append(scheme);
    }
    // Tell the schemes apart by a value another page shows.
    config.m_Schemes[1].m_ShowStimulTime = 21;
    config.m_Schemes[2].m_ShowStimulTime = 32;
    config.m_CurrentScheme = current;
    return config;
}

// Scheme names in list order. Comparing them checks both the order and the count of schemes.
QStringList schemeNames(const ProgramConfig& config)
{
    QStringList names;
    for (const WorkScheme& scheme : config.m_Schemes)
        names << scheme.m_Name;
    return names;
}

// Rows whose item is checked. On the schemes list this should be exactly one row, the current
// scheme.
QList<int> checkedRows(QListWidget* list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            rows << i;
    }
    return rows;
}

// Listens to the settings window from the moment it is built. It counts configChanged and
// updateColorScheme, and keeps the name of the current scheme from the last configChanged.
struct Announcements
{
    explicit Announcements(SettingsWindow* settings)
    {
        QObject::connect(settings, &SettingsWindow::configChanged, [this](ProgramConfig& c) {
            ++config;
            lastScheme = c.CurrentScheme().m_Name;
        });
        QObject::connect(settings, &SettingsWindow::updateColorScheme, [this](WorkScheme, int) { ++scheme; });
    }
    int config = 0;
    int scheme = 0;
    QString lastScheme;
};

} // namespace

class TestMainTab : public QObject
{
    Q_OBJECT

private slots:
    void showsTheAccountAndTheSchemes();
    void markStaysOnTheCurrentScheme();
    void markMovesToTheClickedScheme();
    void renamingIsSilent();
    void deleteRemovesTheCurrentScheme_data();
    void deleteRemovesTheCurrentScheme();
    void saveToFileKeepsOrAddsTheEnding_data();
    void saveToFileKeepsOrAddsTheEnding();
    void saveToFileThatFailsSaysSo();
    void loadFromFileAppendsTheScheme();
    void loadFromFileThatFailsChangesNothing_data();
    void loadFromFileThatFailsChangesNothing();
    void saveAsKeepsOtherPendingEdits();
    void saveAsCancelledChangesNothing_data();
    void saveAsCancelledChangesNothing();
    void resetKeepsTheCredentials();
    void resetDeclinedChangesNothing();
    void userGuideOpensTheFileBesideTheConsole();
};

// Checks the login, the masked password field, the three scheme names, editable items, the check
// mark on scheme 1, the hidden VPN widgets and the start of the version label.
void TestMainTab::showsTheAccountAndTheSchemes()
{
    TempWorkDir dir;
    ProgramConfig config = threeSchemes(1);
    config.m_Login = QStringLiteral("nurse");
    config.m_Password = QStringLiteral("pw");
    SettingsFixture fixture(config);
    QVERIFY(fixture.settings());
    QCOMPARE(fixture.find<QLineEdit>("lineEditRespLogin")->text(), QStringLiteral("nurse"));
    QCOMPARE(fixture.find<QLineEdit>("lineEditRespPass")->echoMode(), QLineEdit::Password);
    auto* list = fixture.find<QListWidget>("lw_Schemas");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(2)->text(), QStringLiteral("c"));
    QVERIFY(list->item(0)->flags() & Qt::ItemIsEditable);
    QCOMPARE(checkedRows(list), QList<int>{1});
    QVERIFY(fixture.find<QWidget>("groupBoxVPNPath")->isHidden());
    QVERIFY(fixture.find<QWidget>("pushButtonInstallOpenVPN")->isHidden());
    QVERIFY(fixture.find<QLabel>("l_VersionInfo")->text().startsWith(QStringLiteral("Sennovara version: 1.0.13.1\n")));
}

// Unchecking the current scheme's mark puts it back. The current scheme stays 1, no configChanged
// is sent and the configuration is left unedited.
void TestMainTab::markStaysOnTheCurrentScheme()
{
    TempWorkDir dir;
    SettingsFixture fixture(threeSchemes(1));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* list = fixture.find<QListWidget>("lw_Schemas");
    Announcements heard(settings);
    list->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(checkedRows(list), QList<int>{1});
    QCOMPARE(settings->WorkingConfig().m_CurrentScheme, 1);
    QCOMPARE(heard.config, 0);
    QVERIFY(!(settings->WorkingConfig() != settings->SavedConfig()));
}

// Checking another scheme moves the mark there and makes it current. Each move sends one
// configChanged that carries the new current scheme.
void TestMainTab::markMovesToTheClickedScheme()
{
    TempWorkDir dir;
    SettingsFixture fixture(threeSchemes(0));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* list = fixture.find<QListWidget>("lw_Schemas");
    Announcements heard(settings);
    list->item(2)->setCheckState(Qt::Checked);
    QCOMPARE(checkedRows(list), QList<int>{2});
    QCOMPARE(settings->WorkingConfig().m_CurrentScheme, 2);
    QCOMPARE(heard.config, 1);
    QCOMPARE(heard.lastScheme, QStringLiteral("c"));
    list->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(checkedRows(list), QList<int>{1});
    QCOMPARE(settings->WorkingConfig().m_CurrentScheme, 1);
    QCOMPARE(list->count(), 3);
}

// Editing an item's text renames the scheme in the working configuration without moving the mark
// and without sending either signal.
void TestMainTab::renamingIsSilent()
{
    TempWorkDir dir;
    SettingsFixture fixture(threeSchemes(0));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* list = fixture.find<QListWidget>("lw_Schemas");
    Announcements heard(settings);
    list->item(2)->setText(QStringLiteral("evening"));
    QCOMPARE(schemeNames(settings->WorkingConfig()), (QStringList{"a", "b", "evening"}));
    QCOMPARE(checkedRows(list), QList<int>{0});
    QCOMPARE(settings->WorkingConfig().m_CurrentScheme, 0);
    QCOMPARE(heard.config + heard.scheme, 0);
    // An empty name is a name too.
    list->item(0)->setText(QString());
    QCOMPARE(schemeNames(settings->WorkingConfig()), (QStringList{"", "b", "evening"}));
}

// Each row sets how many schemes to keep and which is current, the answer to the prompt, the names
// left, the new current index and the only message shown. With one scheme left no question is
// asked, only the refusal is shown, so no answer is queued.
void TestMainTab::deleteRemovesTheCurrentScheme_data()
{
    QTest::addColumn<int>("schemes");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    const QString ask = QStringLiteral("Действительно удалить выбранную схему?");
    QTest::newRow("the last one") << 1 << 0 << int(QMessageBox::NoButton) << QStringList{"a"} << 0
                                  << QStringLiteral("Не могу удалить последнюю схему!");
    QTest::newRow("first of two") << 2 << 0 << int(QMessageBox::Yes) << QStringList{"b"} << 0 << ask;
    QTest::newRow("first of three") << 3 << 0 << int(QMessageBox::Yes) << QStringList{"b", "c"} << 0 << ask;
    // Deleting c, the last of three, makes b at index 1 current. Deleting the first keeps index 0,
    // now b.
    QTest::newRow("third of three") << 3 << 2 << int(QMessageBox::Yes) << QStringList{"a", "b"} << 1 << ask;
    QTest::newRow("declined") << 3 << 1 << int(QMessageBox::No) << QStringList{"a", "b", "c"} << 1 << ask;
}

void TestMainTab::deleteRemovesTheCurrentScheme()
{
    QFETCH(int, schemes);
    QFETCH(int, current);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QFETCH(int, index);
    QFETCH(QString, message);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ProgramConfig config = threeSchemes(current);
    // mid(0, schemes) keeps the first schemes entries. With schemes 1 only a is left.
    config.m_Schemes = config.m_Schemes.mid(0, schemes);
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    // NoButton marks the row that must not ask, so no answer is queued for it.
    if (answer != QMessageBox::NoButton)
        dialogs.answer(QMessageBox::StandardButton(answer));
    fixture.find<QPushButton>("pushButtonDelShceme")->click();
    QCOMPARE(dialogs.texts(), QStringList{message});
    QCOMPARE(dialogs.calls().first().title, QStringLiteral("Внимание"));
    // hasParent shows the message box was opened with a parent widget rather than as a free
    // window.
    QVERIFY(dialogs.calls().first().hasParent);
    QCOMPARE(schemeNames(settings->WorkingConfig()), left);
    QCOMPARE(settings->WorkingConfig().m_CurrentScheme, index);
    QCOMPARE(fixture.find<QListWidget>("lw_Schemas")->count(), left.size());
    QCOMPARE(checkedRows(fixture.find<QListWidget>("lw_Schemas")), QList<int>{index});
    // Every queued answer was used, so the prompt really was asked when an answer was expected.
    QCOMPARE(dialogs.unanswered(), 0);
}

// The .schm ending is matched without regard to case. A path without it, even one with another
// ending, gets .schm added, so Evening.txt becomes Evening.txt.schm.
void TestMainTab::saveToFileKeepsOrAddsTheEnding_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::newRow("capital ending") << QStringLiteral("Evening.SCHM") << QStringLiteral("Evening.SCHM");
    QTest::newRow("mixed ending") << QStringLiteral("Evening.Schm") << QStringLiteral("Evening.Schm");
    QTest::newRow("no ending") << QStringLiteral("Evening") << QStringLiteral("Evening.schm");
    QTest::newRow("another ending") << QStringLiteral("Evening.txt") << QStringLiteral("Evening.txt.schm");
}

void TestMainTab::saveToFileKeepsOrAddsTheEnding()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(threeSchemes(1));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    // The scheme is written with its unsaved edits.
    settings->SetShowStimulTime(450);
    dialogs.answerPath(dir.filePath(answer));
    fixture.find<QPushButton>("pushButtonSaveSchemToFile")->click();
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().first().title, QStringLiteral("Save scheme file"));
    // The file chooser's suggested name is the current scheme's name, b.
    QCOMPARE(dialogs.calls().first().text, QStringLiteral("b"));
    QCOMPARE(dialogs.calls().first().filter, QStringLiteral("Scheme file (*.schm)"));
    // Exactly one file starting with Evening is written, under the expected name.
    QCOMPARE(QDir(dir.path()).entryList(QStringList{QStringLiteral("Evening*")}, QDir::Files), QStringList{written});
    WorkScheme read;
    QVERIFY(read.LoadFromFile(dir.filePath(written)));
    QCOMPARE(read.m_Name, QStringLiteral("b"));
    QCOMPARE(read.m_ShowStimulTime, 45);
}

void TestMainTab::saveToFileThatFailsSaysSo()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(threeSchemes(0));
    QVERIFY(fixture.settings());
    // The folder does not exist, so writing fails and a critical message follows the file chooser.
    dialogs.answerPath(dir.filePath(QStringLiteral("no such folder/x.schm")));
    fixture.find<QPushButton>("pushButtonSaveSchemToFile")->click();
    QCOMPARE(dialogs.texts().last(), QStringLiteral("Ошибка сохранения файла"));
    QCOMPARE(dialogs.calls().last().icon, QMessageBox::Critical);
    // Cancel asks nothing more.
    dialogs.clear();
    dialogs.cancel();
    fixture.find<QPushButton>("pushButtonSaveSchemToFile")->click();
    QCOMPARE(dialogs.calls().size(), 1);
}

// A scheme stored in a file is appended after a, b and c and becomes current at index 3. The
// switch sends one configChanged.
void TestMainTab::loadFromFileAppendsTheScheme()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    WorkScheme stored;
    stored.m_Name = QStringLiteral("from file");
    stored.m_ShowStimulTime = 77;
    QVERIFY(stored.SaveToFile(dir.filePath(QStringLiteral("stored.schm"))));
    SettingsFixture fixture(threeSchemes(0));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    Announcements heard(settings);
    dialogs.answerPath(dir.filePath(QStringLiteral("stored.schm")));
    fixture.find<QPushButton>("pushButtonLoadSchemFromFile")->click();
    QCOMPARE(dialogs.calls().first().title, QStringLiteral("Open scheme file"));
    QCOMPARE(dialogs.calls().first().filter, QStringLiteral("Scheme file (*.schm)"));
    QCOMPARE(schemeNames(settings->WorkingConfig()), (QStringList{"a", "b", "c", "from file"}));
    QCOMPARE(settings->WorkingConfig().m_CurrentScheme, 3);
    QCOMPARE(settings->WorkingConfig().CurrentScheme().m_ShowStimulTime, 77);
    QCOMPARE(heard.config, 1);
    QCOMPARE(checkedRows(fixture.find<QListWidget>("lw_Schemas")), QList<int>{3});
}

// Each row gives the bytes written to bad.schm, whether the chooser is cancelled, and the error
// expected. The "no file" row writes nothing, so the chosen path does not exist.
void TestMainTab::loadFromFileThatFailsChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("message");
    QTest::newRow("too old a version") << QByteArray::fromHex("00000007") << false << QStringLiteral("Ошибка чтения файла");
    QTest::newRow("no file") << QByteArray() << false << QStringLiteral("Ошибка чтения файла");
    QTest::newRow("cancelled") << QByteArray() << true << QString();
}

void TestMainTab::loadFromFileThatFailsChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cancel);
    QFETCH(QString, message);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    if (!bytes.isEmpty())
        QVERIFY(dir.write(QStringLiteral("bad.schm"), bytes));
    SettingsFixture fixture(threeSchemes(2));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    if (cancel)
        dialogs.cancel();
    else
        dialogs.answerPath(dir.filePath(QStringLiteral("bad.schm")));
    fixture.find<QPushButton>("pushButtonLoadSchemFromFile")->click();
    // A failure shows the chooser and then the error message. A cancel shows the chooser alone.
    QCOMPARE(dialogs.calls().size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty())
        QCOMPARE(dialogs.texts().last(), message);
    // None of the three cases leaves a pending edit.
    QVERIFY(!(settings->WorkingConfig() != settings->SavedConfig()));
}

// Save As copies the current scheme b, with its unsaved edits, under a new name and saves only
// that new scheme to config.cfg, where it becomes current. The pending login stays unsaved, and
// scheme b in the working configuration keeps its edit, while the file keeps its old value.
void TestMainTab::saveAsKeepsOtherPendingEdits()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(threeSchemes(1));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    QTest::keyClicks(fixture.find<QLineEdit>("lineEditRespLogin"), QStringLiteral("pending"));
    settings->SetShowStimulTime(550);
    dialogs.answerText(QStringLiteral("copy of b"));
    fixture.find<QPushButton>("pushButtonSaveSchmAs")->click();
    // For a text prompt the filter field holds the prompt label and the text field holds the
    // suggested name, the current scheme's name.
    QCOMPARE(dialogs.calls().first().kind, QStringLiteral("text"));
    QCOMPARE(dialogs.calls().first().title, QStringLiteral("Сохранение..."));
    QCOMPARE(dialogs.calls().first().filter, QStringLiteral("Введите имя новой схемы:"));
    QCOMPARE(dialogs.calls().first().text, QStringLiteral("b"));
    // The new scheme, with the scheme edits it was copied with, is saved and current ...
    ProgramConfig reread;
    // Loads the file written to the work folder, so the check covers what is stored rather than
    // what is held in memory.
    QVERIFY(reread.Load(QStringLiteral("config.cfg")));
    QCOMPARE(schemeNames(reread), (QStringList{"a", "b", "c", "copy of b"}));
    QCOMPARE(reread.m_CurrentScheme, 3);
    QCOMPARE(reread.CurrentScheme().m_ShowStimulTime, 55);
    QCOMPARE(reread.m_Login, QString());
    QCOMPARE(fixture.window().GetConfig()->m_Schemes.size(), 4);
    QCOMPARE(fixture.window().GetConfig()->m_CurrentScheme, 3);
    // ... and the other edits stay pending.
    QCOMPARE(settings->WorkingConfig().m_Login, QStringLiteral("pending"));
    QCOMPARE(fixture.find<QLineEdit>("lineEditRespLogin")->text(), QStringLiteral("pending"));
    QCOMPARE(settings->WorkingConfig().m_Schemes.at(1).m_ShowStimulTime, 55);
    QCOMPARE(reread.m_Schemes.at(1).m_ShowStimulTime, 21);
    QCOMPARE(schemeNames(settings->WorkingConfig()), schemeNames(reread));
    QCOMPARE(checkedRows(fixture.find<QListWidget>("lw_Schemas")), QList<int>{3});
    // The login and b's edit are still pending, so the working and saved configurations differ.
    QVERIFY(settings->WorkingConfig() != settings->SavedConfig());
}

void TestMainTab::saveAsCancelledChangesNothing_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("empty name") << false;
}

// Both a cancelled prompt and an empty name leave the schemes and the bytes of config.cfg as they
// were.
void TestMainTab::saveAsCancelledChangesNothing()
{
    QFETCH(bool, cancel);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(threeSchemes(1));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    const QByteArray before = dir.read(QStringLiteral("config.cfg"));
    if (cancel)
        dialogs.cancel();
    else
        dialogs.answerText(QString());
    fixture.find<QPushButton>("pushButtonSaveSchmAs")->click();
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(settings->WorkingConfig().m_Schemes.size(), 3);
    QCOMPARE(dir.read(QStringLiteral("config.cfg")), before);
}

// Reset asks first, then stores defaults while keeping the login and password. The chat port falls
// back to the default, the language becomes 1 and the schemes become the default ones. The new
// configuration is both working and saved, and the console window holds it too.
void TestMainTab::resetKeepsTheCredentials()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    ProgramConfig config = threeSchemes(2);
    config.m_Login = QStringLiteral("nurse");
    config.m_Password = QStringLiteral("pw");
    config.m_ChatPort = 9999;
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* electrodes = fixture.find<QListWidget>("lw_EnabledElectrodes");
    electrodes->item(0)->setCheckState(Qt::Unchecked);
    electrodes->item(3)->setCheckState(Qt::Unchecked);
    // Switching off P3 and Pz leaves P3 replaced, so the identity table checked after the reset
    // proves the reset cleared it.
    QVERIFY(fixture.window().IsElectrodeReplaced(0));
    // Collects log output from here on, so the translation lines below can only come from the
    // reset.
    LogTail log;
    dialogs.answer(QMessageBox::Yes);
    fixture.find<QPushButton>("pb_ResetToDefault")->click();
    QCOMPARE(dialogs.calls().first().title, QStringLiteral("Сброс настроек"));
    QCOMPARE(dialogs.calls().first().text,
             QStringLiteral("Вы действительно хотите сбросить настройки?\nТекущая конфигурация будет полностью утеряна."));
    // After the question, the last dialog confirms that the data was saved.
    QCOMPARE(dialogs.texts().last(), QStringLiteral("Данные сохранены"));
    // The defaults are built the same way as the expected reset state, so the test depends on no
    // concrete default values.
    const ProgramConfig defaults = [] {
        ProgramConfig d;
        d.ResetToDefaults(true);
        return d;
    }();
    ProgramConfig reread;
    QVERIFY(reread.Load(QStringLiteral("config.cfg")));
    QCOMPARE(reread.m_Login, QStringLiteral("nurse"));
    QCOMPARE(reread.m_Password, QStringLiteral("pw"));
    QCOMPARE(reread.m_ChatPort, defaults.m_ChatPort);
    QCOMPARE(reread.m_Language, 1);
    QCOMPARE(schemeNames(reread), schemeNames(defaults));
    QVERIFY(!(reread != settings->WorkingConfig()));
    QVERIFY(!(settings->WorkingConfig() != settings->SavedConfig()));
    QCOMPARE(fixture.window().GetConfig()->m_ChatPort, defaults.m_ChatPort);
    // Every electrode is in use again.
    for (int i = 0; i < electrodes->count(); ++i) {
        QCOMPARE(electrodes->item(i)->checkState(), Qt::Checked);
        QVERIFY(electrodes->item(i)->flags() & Qt::ItemIsEnabled);
    }
    QCOMPARE(fixture.window().ElectrodeReplaceTable(), ElectrodeReplaces::identity());
    // The interface comes back in the reset language.
    QTRY_VERIFY(log.text().contains(QStringLiteral("Загрузка файла перевода:'sennovaraadmin_en'")));
    QTRY_VERIFY(log.text().contains(QStringLiteral("Перевод загружен")));
    QVERIFY(fixture.find<QAbstractButton>("radioButtonEnglish")->isChecked());
}

// Answering No asks nothing more and leaves both the working schemes and config.cfg unchanged.
void TestMainTab::resetDeclinedChangesNothing()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(threeSchemes(2));
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    const QByteArray before = dir.read(QStringLiteral("config.cfg"));
    dialogs.answer(QMessageBox::No);
    fixture.find<QPushButton>("pb_ResetToDefault")->click();
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(settings->WorkingConfig().m_Schemes.size(), 3);
    QCOMPARE(dir.read(QStringLiteral("config.cfg")), before);
}

// The guide is opened as a local-file URL for user_guide.pdf in the work folder. ScriptedDialogs
// records the URL in place of opening it.
void TestMainTab::userGuideOpensTheFileBesideTheConsole()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    fixture.find<QPushButton>("pb_ShowUserGuide")->click();
    QCOMPARE(dialogs.openedUrls(),
             QList<QUrl>{QUrl::fromLocalFile(QDir(dir.path()).absoluteFilePath(QStringLiteral("user_guide.pdf")))});
}

// Provides main(), which creates the application object and runs every private slot of
// TestMainTab.
QTEST_MAIN(TestMainTab)
#include "tst_maintab.moc"
