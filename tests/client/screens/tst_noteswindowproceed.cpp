/*
 * Exercises the notes screen controller against a fake screen host and fake client services,
 * checking what each of its nine cells does and what it reports. Each test builds a
 * NotesWindowProceed on the two fakes, and init() resets them before every test function and data
 * row. Notes reach the services through a small XML file that is written into a temporary working
 * directory and loaded for user 7. Results are read back from the fakes (history lines, scroll
 * requests, shown window ids, events, quick actions, the forwarded index) and from the screen's
 * own selectedNote, requestedState and infoText.
 */
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/NotesWindowProceed.h"
#include "common/services/CLogger.h"
#include "support/engine/FakeScreenHost.h"
#include "support/TempWorkDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

// Each private slot is one QtTest function; a slot ending in _data feeds rows to the test of the
// same name, which reads them with QFETCH.
class TestNotesWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matrixIsThreeByThreeWithNineCells();
    void initSelectsTheFirstNoteInBold();
    void scrolledIndexSelectsOnlyInsideTheList();
    void cellsActAndReport_data();
    void cellsActAndReport();
    void forwardingHandsTheSelectedIndexToTheContactList();
    void savingOneNoteWritesItAlone();
    void savingAllNotesSeparatesThemByBlankLines();
    void nothingToSaveOrForwardSaysWhy_data();
    void nothingToSaveOrForwardSaysWhy();
    void saveThatCannotBeWrittenSaysSo_data();
    void saveThatCannotBeWrittenSaysSo();
    void newNoteOpensTheNotebookKeyboardEmpty();
    void emulatedServerOnlyShowsTheAlarm();

private:
    // Writes the given notes as user 7's notes file in the current directory, has the services
    // load it, and checks the round trip. Callers hold a TempWorkDir so the file lands in a
    // throwaway folder.
    void loadNotes(const QStringList& notes);

    // Records what the screen asks of its host: windows shown, unflash calls, the logger and the
    // config.
    FakeScreenHost m_Host;
    // Holds the loaded notes and records history lines, scrolls, events, quick actions, input
    // texts and chat settings.
    FakeClientScreenServices m_Services;
};

// Fresh fakes for every function and every data row, so recorded lines, scrolls, events and shown
// windows never carry over from one case to the next.
void TestNotesWindowProceed::init()
{
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
}

void TestNotesWindowProceed::loadNotes(const QStringList& notes)
{
    // Version 0 is the only one written here. Each note is HTML-escaped so quotes, ampersands and
    // angle brackets survive as an XML attribute value.
    QByteArray xml = "<data version=\"0\">";
    for (const QString& note : notes)
        xml += "<note text=\"" + note.toHtmlEscaped().toUtf8() + "\"/>";
    xml += "</data>";
    // Relative paths resolve inside the TempWorkDir the caller holds, never in the real working
    // folder.
    QDir().mkpath(QStringLiteral("Notes"));
    QFile file(QStringLiteral("Notes/User_7.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();
    // Comparing the loaded list with the input makes any later failure point at the screen rather
    // than at a parse that dropped, escaped or reordered notes.
    m_Services.m_Notes.load(7);
    QCOMPARE(m_Services.m_Notes.notes(), notes);
}

void TestNotesWindowProceed::matrixIsThreeByThreeWithNineCells()
{
    // Construction alone, without init(), already fixes the window id, the 3 by 3 grid and a first
    // selection of 0.
    NotesWindowProceed screen(&m_Host, &m_Services);
    QCOMPARE(screen.windowId, 19);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 3);
    QCOMPARE(screen.buttonCount, 9);
    QVERIFY(screen.singleCell);
    QCOMPARE(screen.selectedNote, 0);
}

void TestNotesWindowProceed::initSelectsTheFirstNoteInBold()
{
    TempWorkDir dir;
    loadNotes({QStringLiteral("A"), QStringLiteral("B {smile1}")});
    NotesWindowProceed screen(&m_Host, &m_Services);
    // A stale selection, as if left from an earlier visit; init() must bring it back to 0.
    screen.selectedNote = 1;
    screen.init();
    QCOMPARE(screen.selectedNote, 0);
    // Each note becomes one history line ending in <br>. The selected note is wrapped in bold, and
    // a smiley code becomes an image pointing at a file, so only the start and end of that line
    // are fixed here.
    QCOMPARE(m_Services.m_HistoryLines.size(), 2);
    QCOMPARE(m_Services.m_HistoryLines.at(0), QStringLiteral("<b>A</b><br>"));
    QVERIFY(m_Services.m_HistoryLines.at(1).startsWith(QStringLiteral("B <img src=\"file:")));
    QVERIFY(m_Services.m_HistoryLines.at(1).endsWith(QStringLiteral("<br>")));
    // init() also asks the history to scroll up and records one scroll to item 0.
    QVERIFY(m_Services.m_HistoryScrollUp);
    QCOMPARE(m_Services.m_Scrolls, QStringList{QStringLiteral("to 0 0")});
}

void TestNotesWindowProceed::scrolledIndexSelectsOnlyInsideTheList()
{
    TempWorkDir dir;
    loadNotes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    NotesWindowProceed screen(&m_Host, &m_Services);
    // Index 2 is the last of three notes, so it is accepted and its line is redrawn in bold.
    screen.onListScrolled(2);
    QCOMPARE(screen.selectedNote, 2);
    QCOMPARE(m_Services.m_HistoryLines.at(2), QStringLiteral("<b>C</b><br>"));
    // Past the end: the selection stays, the list is shown again.
    const int models = m_Services.m_HistoryModels;
    // 3 is one past the end and -1 is before the start. Both keep note 2 selected and only redraw
    // the list.
    screen.onListScrolled(3);
    screen.onListScrolled(-1);
    QCOMPARE(screen.selectedNote, 2);
    QCOMPARE(m_Services.m_HistoryModels, models + 2);
    // The redraw scrolls back to the note that is still selected.
    QCOMPARE(m_Services.m_Scrolls.last(), QStringLiteral("to 2 0"));
}

void TestNotesWindowProceed::cellsActAndReport_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("scroll");
    QTest::addColumn<QString>("logLine");
    // -1 in the state column means the cell must leave requestedState as it found it.
    const int keep = -1;
    // Cells 0 and 6 move the selection up or down and ask for a blink. Cells 1 and 2 open windows
    // 2 and 3, and cell 8 raises the alarm. Id 9 is past the nine cells, so it changes nothing and
    // logs nothing.
    QTest::newRow("previous note") << 0 << QList<int>{} << int(STATE_BEFORE_BLINK) << "item up"
                                   << "Скроллинг вверх (#0) на экране заметок\n";
    QTest::newRow("main menu") << 1 << QList<int>{2} << keep << ""
                               << "Выбор кнопки 'на главный экран' (#1) на экране заметок\n";
    QTest::newRow("chat list") << 2 << QList<int>{3} << keep << ""
                               << "Выбор кнопки 'к списку чатов' (#2) на экране заметок\n";
    QTest::newRow("next note") << 6 << QList<int>{} << int(STATE_BEFORE_BLINK) << "item down"
                               << "Скроллинг вниз (#6) на экране заметок\n";
    QTest::newRow("alarm") << 8 << QList<int>{} << int(STATE_SHOW_INFO_MESSAGE) << ""
                           << "Выбор кнопки 'Тревога' (#8) на экране заметок\n";
    QTest::newRow("no such cell") << 9 << QList<int>{} << int(STATE_BEFORE_BLINK) << "" << "";
}

void TestNotesWindowProceed::cellsActAndReport()
{
    QFETCH(int, id);
    QFETCH(QList<int>, windows);
    QFETCH(int, state);
    QFETCH(QString, scroll);
    QFETCH(QString, logLine);
    TempWorkDir dir;
    CLogger logger;
    // The logger writes into the temporary folder, so each row starts with its own log and leaves
    // nothing behind.
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    // The screen reaches the logger through the host. It is set back to null at the end because
    // the logger dies with this scope.
    m_Host.m_Logger = &logger;
    NotesWindowProceed screen(&m_Host, &m_Services);
    // A known starting state lets the rows that must keep it be told apart from the rows that
    // change it.
    screen.requestedState = STATE_SHOW_SELECT;
    QSignalSpy lines(&logger, &CLogger::logMessage);
    // Baseline for the count, which the host fake keeps adding to across calls.
    const int unflashes = m_Host.m_UnflashCalls;

    screen.onSelected(id);

    // Every id, the nonexistent 9 included, sends exactly one event 3003 that carries window 19
    // and the chosen cell id.
    QCOMPARE(m_Services.events(), QStringList{QStringLiteral("3003 window=int:19 stimulId=int:%1").arg(id)});
    // Every selection also unflashes the cells exactly once.
    QCOMPARE(m_Host.m_UnflashCalls, unflashes + 1);
    QCOMPARE(m_Host.m_ShownWindows, windows);
    QCOMPARE(screen.requestedState, state == -1 ? int(STATE_SHOW_SELECT) : state);
    // Only the up and down cells ask for an item scroll.
    QCOMPARE(m_Services.m_Scrolls, scroll.isEmpty() ? QStringList() : QStringList{scroll});
    // The spy holds each logged line in order. Rows with no expected text must produce no line at
    // all.
    if (logLine.isEmpty())
        QCOMPARE(lines.size(), 0);
    else
        QCOMPARE(lines.value(0).value(0).toString(), logLine);
    // Only the alarm cell sets the alarm text and requests quick action 6.
    if (id == 8) {
        QCOMPARE(screen.infoText, QStringLiteral("Тревога!!!"));
        QCOMPARE(m_Services.m_QuickActions, QList<int>{6});
    } else {
        QVERIFY(m_Services.m_QuickActions.isEmpty());
    }
    // Detaches the logger before it is destroyed at the end of the scope.
    m_Host.m_Logger = nullptr;
}

void TestNotesWindowProceed::forwardingHandsTheSelectedIndexToTheContactList()
{
    TempWorkDir dir;
    loadNotes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    NotesWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    screen.onListScrolled(1);
    // Cell 3 forwards the note chosen by the scroll: index 1 reaches the services, and window 3
    // opens.
    screen.onSelected(3);
    QCOMPARE(m_Services.m_ForwardedNote, qint64(1));
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{3});
}

void TestNotesWindowProceed::savingOneNoteWritesItAlone()
{
    TempWorkDir dir;
    // The middle note carries Cyrillic letters and a smiley code, to show that the file holds the
    // raw note text rather than its displayed form.
    loadNotes({QStringLiteral("A"), QStringLiteral("Б ё {smile2}"), QStringLiteral("C")});
    NotesWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    screen.onListScrolled(1);

    // Cell 4 saves only the selected note.
    screen.onSelected(4);

    QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
    // The message names the file as SavedNotes/note_ followed by a
    // year.month.day___hour.minute.second stamp. The path is captured so the file can be opened.
    const QRegularExpression shown(QStringLiteral("^Заметка сохранена в файл: (SavedNotes/note_\\d{4}\\.\\d\\d\\.\\d\\d___"
                                                  "\\d\\d\\.\\d\\d\\.\\d\\d\\.txt)$"));
    const QRegularExpressionMatch match = shown.match(screen.infoText);
    QVERIFY2(match.hasMatch(), qPrintable(screen.infoText));
    QFile file(match.captured(1));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // UTF-8 without a byte-order mark, the raw text without a line end.
    QCOMPARE(file.readAll(), QStringLiteral("Б ё {smile2}").toUtf8());
}

void TestNotesWindowProceed::savingAllNotesSeparatesThemByBlankLines()
{
    TempWorkDir dir;
    loadNotes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    NotesWindowProceed screen(&m_Host, &m_Services);
    screen.init();

    // Cell 5 saves every note, whatever is selected.
    screen.onSelected(5);

    const QRegularExpression shown(QStringLiteral("^Все заметки сохранены в файл: (SavedNotes/all_notes_\\d{4}\\.\\d\\d\\.\\d\\d___"
                                                  "\\d\\d\\.\\d\\d\\.\\d\\d\\.txt)$"));
    const QRegularExpressionMatch match = shown.match(screen.infoText);
    QVERIFY2(match.hasMatch(), qPrintable(screen.infoText));
    QFile file(match.captured(1));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each note is followed by two line ends, so the file also ends with a blank line.
    QCOMPARE(file.readAll(), QByteArray("A\n\nB\n\nC\n\n"));
    // All notes go into a single file.
    QCOMPARE(QDir(QStringLiteral("SavedNotes")).entryList(QDir::Files).size(), 1);
}

void TestNotesWindowProceed::nothingToSaveOrForwardSaysWhy_data()
{
    QTest::addColumn<bool>("withNotes");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("info");
    // With no notes, every action reports the empty list. With one note and nothing selected,
    // forwarding still reports the empty list, while saving one note reports that none is chosen.
    QTest::newRow("forward, no notes") << false << 3 << "Список заметок пуст!";
    QTest::newRow("save one, no notes") << false << 4 << "Список заметок пуст!";
    QTest::newRow("save all, no notes") << false << 5 << "Список заметок пуст!";
    QTest::newRow("forward, none selected") << true << 3 << "Список заметок пуст!";
    QTest::newRow("save one, none selected") << true << 4 << "Заметка не выбрана!";
}

void TestNotesWindowProceed::nothingToSaveOrForwardSaysWhy()
{
    QFETCH(bool, withNotes);
    QFETCH(int, id);
    QFETCH(QString, info);
    TempWorkDir dir;
    if (withNotes)
        loadNotes({QStringLiteral("A")});
    NotesWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    // -1 means no selection, the same value the new-note cell leaves behind.
    if (withNotes)
        screen.selectedNote = -1;
    screen.onSelected(id);
    QCOMPARE(screen.infoText, info);
    QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
    // On every refusal, no window opens, the forwarded index stays -1 and the SavedNotes folder is
    // never created.
    QVERIFY(m_Host.m_ShownWindows.isEmpty());
    QCOMPARE(m_Services.m_ForwardedNote, qint64(-1));
    QVERIFY(!QFileInfo::exists(QStringLiteral("SavedNotes")));
}

void TestNotesWindowProceed::saveThatCannotBeWrittenSaysSo_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("folderIsAFile");
    QTest::addColumn<QString>("info");
    // A plain file named SavedNotes stops the folder from being made, and a read-only folder stops
    // a file from being written into it. Saving one note and saving all notes each have their own
    // failure text.
    QTest::newRow("one, no folder") << 4 << true << "Не удалось сохранить заметку в файл";
    QTest::newRow("all, no folder") << 5 << true << "Не удалось сохранить заметки в файл";
    QTest::newRow("one, folder not writable") << 4 << false << "Не удалось сохранить заметку в файл";
}

void TestNotesWindowProceed::saveThatCannotBeWrittenSaysSo()
{
    QFETCH(int, id);
    QFETCH(bool, folderIsAFile);
    QFETCH(QString, info);
    TempWorkDir dir;
    loadNotes({QStringLiteral("A")});
    if (folderIsAFile) {
        QVERIFY(dir.write(QStringLiteral("SavedNotes"), "not a folder"));
    } else {
        QVERIFY(QDir().mkpath(QStringLiteral("SavedNotes")));
        // The owner may still read and enter the folder but may not write to it.
        QVERIFY(QFile::setPermissions(QStringLiteral("SavedNotes"), QFile::ReadOwner | QFile::ExeOwner));
        // Some accounts write despite the permissions, so the case is skipped rather than reported
        // as a failure.
        if (QFileInfo(QStringLiteral("SavedNotes")).isWritable())
            QSKIP("running with rights that ignore the folder's permissions");
    }
    NotesWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    screen.onSelected(id);
    QCOMPARE(screen.infoText, info);
    QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
    // Restores write permission so the temporary folder can be removed afterwards.
    if (!folderIsAFile)
        QFile::setPermissions(QStringLiteral("SavedNotes"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestNotesWindowProceed::newNoteOpensTheNotebookKeyboardEmpty()
{
    TempWorkDir dir;
    loadNotes({QStringLiteral("A"), QStringLiteral("B")});
    // Leftover text in input 0, which the new-note cell has to clear.
    m_Services.m_InputTexts[0] = QStringLiteral("старый текст");
    NotesWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    screen.onListScrolled(1);

    // Cell 7 drops the selection, sets input 0 to an empty string rather than removing it, sets
    // chat 0 of kind 0 named Notepad, and opens window 20.
    screen.onSelected(7);

    QCOMPARE(screen.selectedNote, -1);
    QCOMPARE(m_Services.m_InputTexts.value(0, QStringLiteral("missing")), QString());
    QCOMPARE(m_Services.m_ChatId, 0);
    QCOMPARE(m_Services.m_ChatKind, 0);
    QCOMPARE(m_Services.m_ChatName, QStringLiteral("Notepad"));
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{20});
    // Back on the screen, the first note is selected again.
    screen.init();
    QCOMPARE(screen.selectedNote, 0);
}

void TestNotesWindowProceed::emulatedServerOnlyShowsTheAlarm()
{
    // With the web emulator flag set, the alarm cell sends no event and no quick action, and only
    // shows the alarm text.
    m_Host.m_Config.m_WebEmulator = 1;
    NotesWindowProceed screen(&m_Host, &m_Services);
    screen.onSelected(8);
    QVERIFY(m_Services.m_Events.isEmpty());
    QVERIFY(m_Services.m_QuickActions.isEmpty());
    QCOMPARE(screen.infoText, QStringLiteral("Тревога!!!"));
}

// A guiless application is enough because the screen logic opens no window.
QTEST_GUILESS_MAIN(TestNotesWindowProceed)
#include "tst_noteswindowproceed.moc"
