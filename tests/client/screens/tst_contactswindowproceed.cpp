/*
 * Tests ContactsWindowProceed, which lays a contact list out as pages on the three-by-six contacts
 * screen and reacts to selections, new messages and server unread counts. PageRoot stands in for
 * the QML page and records each invokable call as one text line, so tests compare exactly which
 * buttons and unread markers were pushed and in what order. Each test builds a list with list(),
 * constructs the screen over m_Host, m_Services and that list, then drives it through init,
 * showPage, onSelected, onNewMessage, setUnreadCounts or buildPages. The init slot replaces the
 * host, the services and the recorded calls before every test, so nothing carries over between
 * them.
 */
#include "client/ContactList.h"
#include "client/screens/ContactsWindowProceed.h"
#include "client/screens/FakeClientScreenServices.h"
#include "common/services/CLogger.h"
#include "support/engine/FakeScreenHost.h"
#include "support/TempWorkDir.h"

#include <QSignalSpy>
#include <QtTest>

// Stands in for contactswindow.qml: records the page the controller puts up.
class PageRoot : public QObject
{
    Q_OBJECT
public:
    // Every invokable call appends one line here in call order; tests clear it after setup so that
    // only the calls under test remain.
    QStringList calls;
    Q_INVOKABLE QVariant setButton(QVariant id, QVariant visible, QVariant type, QVariant state, QVariant name,
                                   QVariant picture)
    {
        // Visible is written as 1 or 0, and name and picture go through one multi-argument arg
        // call, so text inside a name that looks like a %N marker is not substituted again; each
        // call becomes one space-separated line that tests match whole or split with section.
        calls << QStringLiteral("setButton %1 %2 %3 %4 %5 %6")
                     .arg(id.toInt())
                     .arg(visible.toBool() ? 1 : 0)
                     .arg(type.toInt())
                     .arg(state.toInt())
                     .arg(name.toString(), picture.toString());
        return {};
    }
    Q_INVOKABLE QVariant setUnreadedMessagesCount(QVariant id, QVariant count)
    {
        calls << QStringLiteral("unread %1 %2").arg(id.toInt()).arg(count.toInt());
        return {};
    }
    Q_INVOKABLE QVariant clearAllUnreadedMessages()
    {
        calls << QStringLiteral("clear");
        return {};
    }
    // Keeps only the setButton lines and drops the clear and unread lines between them; the
    // controller sends cells in order 0 to 17, so position n in this list is cell n.
    QStringList buttons() const { return calls.filter(QStringLiteral("setButton")); }
};

class TestContactsWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matrixIsThreeBySixFlashedCellByCell();
    void pagesHoldFifteenContactsAroundTheControls_data();
    void pagesHoldFifteenContactsAroundTheControls();
    void picturesFollowTheListWithoutTheNotebook();
    void emulatedServerShowsTheDefaultPictureEverywhere();
    void pageShowsEntriesCountersAndScrollStates();
    void scrollingChangesPageAndShowsTheScreenAgain_data();
    void scrollingChangesPageAndShowsTheScreenAgain();
    void choosingAContactOpensTheSchemesKeyboard_data();
    void choosingAContactOpensTheSchemesKeyboard();
    void notebookOpensNotesOrRefusesOnSectorKeyboard_data();
    void notebookOpensNotesOrRefusesOnSectorKeyboard();
    void exitLeavesToMenuOrBackToNotes_data();
    void exitLeavesToMenuOrBackToNotes();
    void forwardedNoteIsTypedIntoTheChosenChat();
    void forwardedNoteToTheNotebookOpensTheNotebookKeyboard();
    void emptyCellAndContactZeroResumeFlashing();
    void emptyListResumesFlashing();
    void newMessageMarksOpenChatsAndCountsOthers();
    void serverCountsReplaceCountersOfListedEntries();
    void emulatedServerGetsNoEvent();
    void rebuildKeepsThePageShown();

private:
    QList<ContactInfo> list(int count, bool notebook = true);
    ContactInfo contact(qint64 id, const QString& first, const QString& last, int kind, int unread = 0);

    // Host, services and page root are members so that init can reset them before each test;
    // screens are local to each test.
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    PageRoot m_Root;
};

// Builds a chat entry with a 4x4 avatar whose red channel is id % 200, so contacts with nearby ids
// get different images and the picture comparisons cannot pass by accident; id 101 gives red 101,
// while ids 101 and 301 would collide.
ContactInfo TestContactsWindowProceed::contact(qint64 id, const QString& first, const QString& last, int kind,
                                               int unread)
{
    ContactInfo c;
    c.m_Id = id;
    c.m_FirstName = first;
    c.m_ContactName = last;
    c.m_Kind = kind;
    c.m_UnreadCount = unread;
    QImage avatar(4, 4, QImage::Format_ARGB32);
    avatar.fill(QColor::fromRgb(int(id % 200), 10, 20));
    c.m_Avatar = avatar;
    return c;
}

// The notebook first, then chats 101, 102, ...
QList<ContactInfo> TestContactsWindowProceed::list(int count, bool notebook)
{
    // Index i gets id 100 + i, so with the notebook in slot 0 the first chat is 101 at index 1;
    // without the notebook index 0 is chat 100. Every chat is of kind 2.
    QList<ContactInfo> out;
    for (int i = 0; i < count; ++i) {
        if (i == 0 && notebook)
            out << ContactList::notebook(QStringLiteral("Заметки"));
        else
            out << contact(100 + i, QStringLiteral("Имя%1").arg(i), QStringLiteral("Фамилия%1").arg(i), 2);
    }
    return out;
}

// Qt Test runs this before each test function.
void TestContactsWindowProceed::init()
{
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Root.calls.clear();
    // The services object was just replaced, so the page root pointer has to be set again.
    m_Services.m_Root = &m_Root;
    // With the contacts window reported as shown, the controller pushes changes to the page;
    // newMessageMarksOpenChatsAndCountsOthers switches this to test the other case.
    m_Services.m_ShownWindow = WINDOW_CONTACTS;
    // -1 means no chat was opened, so tests can tell whether a selection set one.
    m_Services.m_ChatId = -1;
}

void TestContactsWindowProceed::matrixIsThreeBySixFlashedCellByCell()
{
    const QList<ContactInfo> contacts = list(3);
    // The screen takes the list's address, so the list must outlive it; rebuildKeepsThePageShown
    // relies on this to change the list after construction.
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    QCOMPARE(screen.windowId, 3);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 6);
    // No buttons take part before init, even though the pages are already built.
    QCOMPARE(screen.buttonCount, 0);
    QVERIFY(screen.singleCell);
    // init sets the count to rows times columns, 3 x 6 = 18, no matter how few contacts there are.
    screen.init();
    // All 18 cells take part, the third row and the scroll-down cell included.
    QCOMPARE(screen.buttonCount, 18);
}

void TestContactsWindowProceed::pagesHoldFifteenContactsAroundTheControls_data()
{
    // Each page has 15 contact cells and three control cells, so the page count is count / 15
    // rounded up; 31 contacts give 15 + 15 + 1, three pages with one contact on the last.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageContacts");
    QTest::newRow("one") << 1 << 1 << 1;
    QTest::newRow("fifteen fill one page") << 15 << 1 << 15;
    QTest::newRow("sixteenth starts a second") << 16 << 2 << 1;
    QTest::newRow("thirty") << 30 << 2 << 15;
    QTest::newRow("thirty-one") << 31 << 3 << 1;
}

void TestContactsWindowProceed::pagesHoldFifteenContactsAroundTheControls()
{
    QFETCH(int, count);
    QFETCH(int, pages);
    QFETCH(int, lastPageContacts);
    const QList<ContactInfo> contacts = list(count);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    QCOMPARE(screen.pages.size(), pages);
    int seen = 0;
    // Every page, including a partly filled last page, has all 18 cells.
    for (const auto& page : screen.pages) {
        QCOMPARE(page.size(), 18);
        // The last column, cells 5, 11 and 17, holds scroll up, exit and scroll down on every
        // page.
        QCOMPARE(page.at(5).type, int(ContactsWindowProceed::CellScrollUp));
        QCOMPARE(page.at(11).type, int(ContactsWindowProceed::CellExit));
        QCOMPARE(page.at(17).type, int(ContactsWindowProceed::CellScrollDown));
        int onPage = 0;
        for (int i = 0; i < 18; ++i) {
            // Contacts fill the other cells in list order across pages, so a running index over
            // the whole list must match each contact cell in turn.
            if (page.at(i).type == ContactsWindowProceed::CellContact) {
                // In list order, five per row.
                QCOMPARE(page.at(i).contact.m_Id, contacts.at(seen).m_Id);
                ++seen;
                ++onPage;
            } else if (i != 5 && i != 11 && i != 17) {
                // Cells not used by a contact or a control are explicit empty cells; this is how
                // the last page is padded.
                QCOMPARE(page.at(i).type, int(ContactsWindowProceed::CellEmpty));
            }
        }
        // The last page is found by its address, because the on-page count is checked only there.
        if (&page == &screen.pages.last())
            QCOMPARE(onPage, lastPageContacts);
    }
    QCOMPARE(seen, count);
}

void TestContactsWindowProceed::picturesFollowTheListWithoutTheNotebook()
{
    const QList<ContactInfo> contacts = list(20);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    // Image 0 the default picture, then one avatar per contact but the notebook.
    QCOMPARE(m_Services.m_Pictures.size(), 20);
    QCOMPARE(m_Services.m_Pictures.at(1), contacts.at(1).m_Avatar);
    QCOMPARE(m_Services.m_Pictures.at(19), contacts.at(19).m_Avatar);
    // The notebook cell uses the default image 0, and chat i uses image i because the notebook
    // takes slot 0.
    QCOMPARE(screen.pages.at(0).at(0).pictureIndex, 0);
    QCOMPARE(screen.pages.at(0).at(1).pictureIndex, 1);
    // Cell 6 opens the second row; cell 5 is scroll up, so cell 6 holds list entry 5 and image 5.
    QCOMPARE(screen.pages.at(0).at(6).pictureIndex, 5);
    // The second page goes on counting: contact 15 is image 15.
    QCOMPARE(screen.pages.at(1).at(0).contact.m_Id, contacts.at(15).m_Id);
    QCOMPARE(screen.pages.at(1).at(0).pictureIndex, 15);
}

void TestContactsWindowProceed::emulatedServerShowsTheDefaultPictureEverywhere()
{
    // With the web emulator set, every cell, the control and empty cells included, points at image
    // 0.
    m_Host.m_Config.m_WebEmulator = 1;
    const QList<ContactInfo> contacts = list(20);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    for (const auto& page : screen.pages) {
        for (const auto& cell : page)
            QCOMPARE(cell.pictureIndex, 0);
    }
}

void TestContactsWindowProceed::pageShowsEntriesCountersAndScrollStates()
{
    QList<ContactInfo> contacts = list(3);
    contacts[1].m_UnreadCount = 4;
    // A count of -1 is kept to check that it reaches the page unchanged, just like a positive
    // count.
    contacts[2].m_UnreadCount = -1;
    contacts[2].m_FirstName.clear();
    contacts[2].m_ContactName = QStringLiteral("Группа");
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    screen.init();
    // The page is cleared of unread markers before any button is set.
    QCOMPARE(m_Root.calls.first(), QStringLiteral("clear"));
    const QStringList buttons = m_Root.buttons();
    QCOMPARE(buttons.size(), 18);
    QCOMPARE(buttons.at(0), QStringLiteral("setButton 0 1 0 0 Заметки qrc:/PICTURES/Zametki.png"));
    QCOMPARE(buttons.at(1), QStringLiteral("setButton 1 1 0 0 Имя1 Фамилия1 image://contactsimageprovider/1"));
    // A chat's name is held as its last name, after the empty first name and the space.
    QCOMPARE(buttons.at(2), QStringLiteral("setButton 2 1 0 0  Группа image://contactsimageprovider/2"));
    // Cell 3 lies past the three contacts, so it is sent as an invisible empty cell of type 4 with
    // no name or picture.
    QCOMPARE(buttons.at(3), QStringLiteral("setButton 3 0 4 0    "));
    // One page: both scroll cells disabled, exit enabled.
    QCOMPARE(buttons.at(5), QStringLiteral("setButton 5 1 1 2    "));
    QCOMPARE(buttons.at(11), QStringLiteral("setButton 11 1 3 0    "));
    QCOMPARE(buttons.at(17), QStringLiteral("setButton 17 1 2 2    "));
    QVERIFY(m_Root.calls.contains(QStringLiteral("unread 1 4")));
    QVERIFY(m_Root.calls.contains(QStringLiteral("unread 2 -1")));
}

void TestContactsWindowProceed::scrollingChangesPageAndShowsTheScreenAgain_data()
{
    // Sixteen contacts make two pages. Scrolling past either end keeps the page, logs nothing and
    // sends nothing to the page; a real scroll logs one line with the cell number.
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("up on the first page only shows again") << 0 << 5 << 0 << "";
    QTest::newRow("down") << 0 << 17 << 1 << "Скроллинг списка контактов вниз (#17)\n";
    QTest::newRow("down on the last page only shows again") << 1 << 17 << 1 << "";
    QTest::newRow("up") << 1 << 5 << 0 << "Скроллинг списка контактов вверх (#5)\n";
}

void TestContactsWindowProceed::scrollingChangesPageAndShowsTheScreenAgain()
{
    QFETCH(int, startPage);
    QFETCH(int, cell);
    QFETCH(int, page);
    QFETCH(QString, logLine);
    TempWorkDir dir;
    CLogger logger;
    // The logger writes into the temporary directory, so no log file is left behind.
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    const QList<ContactInfo> contacts = list(16);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    screen.showPage(startPage);
    m_Root.calls.clear();
    // The logger is attached and the spy started only after showPage, so only what onSelected logs
    // is seen.
    m_Host.m_Logger = &logger;
    QSignalSpy lines(&logger, &CLogger::logMessage);

    screen.onSelected(cell);

    QCOMPARE(screen.currentPage, page);
    // Every case shows window 3 again and raises one event with the window and the selected cell,
    // even when the page does not change.
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{3});
    QCOMPARE(m_Services.events(), QStringList{QStringLiteral("3003 window=int:3 stimulId=int:%1").arg(cell)});
    if (logLine.isEmpty()) {
        QCOMPARE(lines.size(), 0);
        QVERIFY(m_Root.calls.isEmpty());
    } else {
        QCOMPARE(lines.value(0).value(0).toString(), logLine);
        const QStringList buttons = m_Root.buttons();
        QCOMPARE(buttons.size(), 18);
        // The first page has scroll up disabled and down enabled; the last the reverse.
        QCOMPARE(buttons.at(5).section(QLatin1Char(' '), 4, 4), page == 0 ? QStringLiteral("2") : QStringLiteral("0"));
        QCOMPARE(buttons.at(17).section(QLatin1Char(' '), 4, 4), page == 1 ? QStringLiteral("2") : QStringLiteral("0"));
    }
    // Detached so that the host does not keep a pointer to the local logger after it is destroyed.
    m_Host.m_Logger = nullptr;
}

void TestContactsWindowProceed::choosingAContactOpensTheSchemesKeyboard_data()
{
    // The scheme's keyboard type picks the window that opens, and a contact kind of 1, 2 or 3
    // becomes the chat kind; kind 7 is not taken, so the chat kind stays at the 9 set before.
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("chatKind");
    QTest::newRow("matrix keyboard") << 0 << 2 << 0 << 2;
    QTest::newRow("sector keyboard") << 4 << 3 << 7 << 3;
    QTest::newRow("three keyboards") << 1 << 1 << 5 << 1;
    QTest::newRow("first SSVEP type") << 2 << 2 << 5 << 2;
    QTest::newRow("second SSVEP type") << 3 << 2 << 5 << 2;
    QTest::newRow("an unknown kind keeps the chat kind") << 0 << 7 << 0 << 9;
}

void TestContactsWindowProceed::choosingAContactOpensTheSchemesKeyboard()
{
    QFETCH(int, keyboard);
    QFETCH(int, kind);
    QFETCH(int, window);
    QFETCH(int, chatKind);
    m_Host.m_Scheme.m_KeyboardType = keyboard;
    m_Services.m_ChatKind = 9;
    QList<ContactInfo> contacts = list(3);
    // The id has bits above the low 32 set, so the test shows that only the low 32 bits, 0x42,
    // become the chat id.
    contacts[2] = contact(Q_INT64_C(0x700000042), QStringLiteral("Ольга"), QString(), kind, 6);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    screen.init();

    screen.onSelected(2);

    QCOMPARE(m_Host.m_ShownWindows, QList<int>{window});
    // The low half of the id.
    QCOMPARE(m_Services.m_ChatId, 0x42);
    QCOMPARE(m_Services.m_ChatKind, chatKind);
    QCOMPARE(m_Services.m_ChatName, QStringLiteral("Ольга"));
    // Opening a chat sets its unread counter to zero in the page data.
    QCOMPARE(screen.pages.at(0).at(2).contact.m_UnreadCount, 0);
    // With no note being forwarded, nothing is typed into the chat and no note is edited.
    QVERIFY(m_Services.m_InputTexts.isEmpty());
    QVERIFY(m_Services.m_EditedNotes.isEmpty());
}

void TestContactsWindowProceed::notebookOpensNotesOrRefusesOnSectorKeyboard_data()
{
    // On the matrix keyboard, choosing the notebook opens window 19 and logs the choice; on the
    // sector keyboard nothing opens, an info text is set and the refusal is logged.
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("matrix keyboard") << 0 << QList<int>{19} << ""
        << "Выбор контакта (выбран контакт 'Заметки') (#0)\n";
    QTest::newRow("sector keyboard") << 4 << QList<int>{} << "Выберите другого пользователя"
        << "Выбор контакта для переадресации заметки (выбран контакт 'Заметки') для секторальной клавиатуры "
           "заблокировано (#0)\n";
}

void TestContactsWindowProceed::notebookOpensNotesOrRefusesOnSectorKeyboard()
{
    QFETCH(int, keyboard);
    QFETCH(QList<int>, windows);
    QFETCH(QString, info);
    QFETCH(QString, logLine);
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    m_Host.m_Logger = &logger;
    m_Host.m_Scheme.m_KeyboardType = keyboard;
    const QList<ContactInfo> contacts = list(3);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    // A known state is set first, so the test can see whether onSelected changes it: unchanged on
    // accept, switched to the info-message state on refusal.
    screen.requestedState = STATE_SHOW_SELECT;
    QSignalSpy lines(&logger, &CLogger::logMessage);

    screen.onSelected(0);

    QCOMPARE(m_Host.m_ShownWindows, windows);
    QCOMPARE(screen.infoText, info);
    QCOMPARE(screen.requestedState, info.isEmpty() ? int(STATE_SHOW_SELECT) : int(STATE_SHOW_INFO_MESSAGE));
    QCOMPARE(lines.value(0).value(0).toString(), logLine);
    // Neither case sets a chat id for the notebook.
    QCOMPARE(m_Services.m_ChatId, -1);
    m_Host.m_Logger = nullptr;
}

void TestContactsWindowProceed::exitLeavesToMenuOrBackToNotes_data()
{
    // Without a forwarded note the exit cell goes to window 2; with one it goes to window 19. In
    // both cases the forwarded note is reset to -1.
    QTest::addColumn<qint64>("forwarded");
    QTest::addColumn<int>("window");
    QTest::newRow("to the main menu") << qint64(-1) << 2;
    QTest::newRow("a forwarded note goes back to the notes") << qint64(1) << 19;
}

void TestContactsWindowProceed::exitLeavesToMenuOrBackToNotes()
{
    QFETCH(qint64, forwarded);
    QFETCH(int, window);
    m_Services.m_ForwardedNote = forwarded;
    const QList<ContactInfo> contacts = list(3);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    // Cell 11 is the exit control on every page.
    screen.onSelected(11);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{window});
    QCOMPARE(m_Services.m_ForwardedNote, qint64(-1));
}

void TestContactsWindowProceed::forwardedNoteIsTypedIntoTheChosenChat()
{
    TempWorkDir dir;
    // Two notes are written under the temporary directory before load(7) reads them; forwarded
    // index 1 picks the second, whose braces must pass through unchanged.
    QVERIFY(dir.write(QStringLiteral("Notes/User_7.xml"),
                      "<data version=\"0\"><note text=\"A\"/><note text=\"B {smile2}\"/></data>"));
    m_Services.m_Notes.load(7);
    m_Services.m_ForwardedNote = 1;
    const QList<ContactInfo> contacts = list(3);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);

    screen.onSelected(1);

    // Choosing chat 101 opens the chat window and places the note both as the chat's input text
    // and as its edited note, then clears the forwarded note.
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{0});
    QCOMPARE(m_Services.m_InputTexts.value(101), QStringLiteral("B {smile2}"));
    QCOMPARE(m_Services.m_EditedNotes.value(101), QStringLiteral("B {smile2}"));
    QCOMPARE(m_Services.m_ForwardedNote, qint64(-1));
    QCOMPARE(m_Services.m_ChatId, 101);
}

void TestContactsWindowProceed::forwardedNoteToTheNotebookOpensTheNotebookKeyboard()
{
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("Notes/User_7.xml"), "<data version=\"0\"><note text=\"A\"/></data>"));
    m_Services.m_Notes.load(7);
    m_Services.m_ForwardedNote = 0;
    const QList<ContactInfo> contacts = list(3);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);

    screen.onSelected(0);

    QCOMPARE(m_Host.m_ShownWindows, QList<int>{20});
    // The notebook's chat id is taken from the low 32 bits of its id, the same way as for other
    // contacts.
    const int notebookChat = int(quint32(quint64(ContactList::NotebookId) & 0xFFFFFFFFu));
    QCOMPARE(m_Services.m_InputTexts.value(notebookChat), QStringLiteral("A"));
    QCOMPARE(m_Services.m_ChatId, notebookChat);
    QCOMPARE(m_Services.m_ForwardedNote, qint64(-1));
}

void TestContactsWindowProceed::emptyCellAndContactZeroResumeFlashing()
{
    QList<ContactInfo> contacts = list(3);
    // A contact with id 0 is treated like an empty cell.
    contacts[2].m_Id = 0;
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    screen.onSelected(3);
    QCOMPARE(screen.requestedState, int(STATE_BEFORE_BLINK));
    // The state is set again between the two selections, so the second check cannot pass on the
    // first one's result.
    screen.requestedState = STATE_SHOW_SELECT;
    screen.onSelected(2);
    QCOMPARE(screen.requestedState, int(STATE_BEFORE_BLINK));
    QVERIFY(m_Host.m_ShownWindows.isEmpty());
    QCOMPARE(m_Services.m_ChatId, -1);
}

void TestContactsWindowProceed::emptyListResumesFlashing()
{
    // An empty list gives no pages and no buttons, and the picture list holds only the default
    // image.
    const QList<ContactInfo> contacts;
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    screen.init();
    QCOMPARE(screen.pages.size(), 0);
    QCOMPARE(screen.buttonCount, 0);
    QCOMPARE(m_Services.m_Pictures.size(), 1);
    screen.requestedState = STATE_SHOW_SELECT;
    // Selecting a cell when there are no pages resumes flashing and opens nothing.
    screen.onSelected(0);
    QCOMPARE(screen.requestedState, int(STATE_BEFORE_BLINK));
    QVERIFY(m_Host.m_ShownWindows.isEmpty());
}

void TestContactsWindowProceed::newMessageMarksOpenChatsAndCountsOthers()
{
    // Eighteen entries: indices 1 and 2 sit on page 0, and index 16 is cell 1 of page 1 because
    // index 15 takes cell 0.
    QList<ContactInfo> contacts = list(18);
    contacts[1] = contact(501, QStringLiteral("Открытый"), QString(), 1, 2);
    contacts[2] = contact(502, QStringLiteral("Чат"), QString(), 2, 2);
    contacts[16] = contact(503, QStringLiteral("Далеко"), QString(), 3, 0);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    screen.init();
    m_Root.calls.clear();

    screen.onNewMessage(501);
    screen.onNewMessage(502);
    screen.onNewMessage(503);
    // Id 999 matches no entry and changes nothing.
    screen.onNewMessage(999);

    // The kind-1 chat is set to -1 instead of being counted, the kind-2 chat goes from 2 to 3, and
    // the chat on page 1 goes from 0 to 1.
    QCOMPARE(screen.pages.at(0).at(1).contact.m_UnreadCount, -1);
    QCOMPARE(screen.pages.at(0).at(2).contact.m_UnreadCount, 3);
    QCOMPARE(screen.pages.at(1).at(1).contact.m_UnreadCount, 1);
    // Only the shown page's markers change.
    QCOMPARE(m_Root.calls, (QStringList{QStringLiteral("unread 1 -1"), QStringLiteral("unread 2 3")}));

    // Another screen shown: the counters change, no QML is touched.
    m_Services.m_ShownWindow = WINDOW_MAIN;
    m_Root.calls.clear();
    screen.onNewMessage(502);
    QCOMPARE(screen.pages.at(0).at(2).contact.m_UnreadCount, 4);
    QVERIFY(m_Root.calls.isEmpty());
}

void TestContactsWindowProceed::serverCountsReplaceCountersOfListedEntries()
{
    QList<ContactInfo> contacts = list(4);
    contacts[1].m_UnreadCount = 5;
    contacts[2].m_UnreadCount = 6;
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    screen.init();
    m_Root.calls.clear();

    // The map sets counts by contact id: 101 goes from 5 to 0, 103 from 0 to 12, and 102, not
    // listed, keeps 6; one marker is pushed for each listed id.
    screen.setUnreadCounts({{quint64(101), qint64(0)}, {quint64(103), qint64(12)}});

    QCOMPARE(screen.pages.at(0).at(1).contact.m_UnreadCount, 0);
    QCOMPARE(screen.pages.at(0).at(2).contact.m_UnreadCount, 6);
    QCOMPARE(screen.pages.at(0).at(3).contact.m_UnreadCount, 12);
    QCOMPARE(m_Root.calls, (QStringList{QStringLiteral("unread 1 0"), QStringLiteral("unread 3 12")}));
}

void TestContactsWindowProceed::emulatedServerGetsNoEvent()
{
    m_Host.m_Config.m_WebEmulator = 1;
    const QList<ContactInfo> contacts = list(3);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    // With the web emulator set, no event is raised, but the chat window still opens.
    screen.onSelected(1);
    QVERIFY(m_Services.m_Events.isEmpty());
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{0});
}

void TestContactsWindowProceed::rebuildKeepsThePageShown()
{
    QList<ContactInfo> contacts = list(16);
    ContactsWindowProceed screen(&m_Host, &m_Services, &contacts);
    screen.showPage(1);
    m_Root.calls.clear();
    // The new contact is added to the list the screen already points at, and buildPages reads it
    // again.
    contacts << contact(900, QStringLiteral("Новый"), QString(), 2);
    screen.buildPages();
    QCOMPARE(screen.currentPage, 1);
    // Page 1 now holds entry 15 in cell 0 and the new contact in cell 1; the pictures are the
    // default image plus 16 avatars.
    QCOMPARE(screen.pages.at(1).at(1).contact.m_Id, qint64(900));
    QCOMPARE(m_Services.m_Pictures.size(), 17);
    // Nothing is shown until the screen is.
    QVERIFY(m_Root.calls.isEmpty());
}

QTEST_GUILESS_MAIN(TestContactsWindowProceed)
#include "tst_contactswindowproceed.moc"
