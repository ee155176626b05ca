/*
 * Tests the matrix chat keyboard ChatWindowProceed (window 0) and its notebook mode
 * ChatNotesWindowProceed (window 20) through their shared BaseChatWindowProceed interface. Each
 * test gets a temporary working directory for the notes file, fresh fakes for chat 42 of kind 2
 * with respondent 7, and a ChatKeyboardRoot that records captions and the input field. The main
 * page is 5 by 9 and the numbers page 5 by 6. Choices type captions, suggestions or smiley tokens,
 * change page or window, send, or save notes. Results are read from the fakes and from
 * Notes/User_7.xml.
 */
#include "ChatKeyboardRoot.h"
#include "client/screens/ChatNotesWindowProceed.h"
#include "client/screens/ChatWindowProceed.h"
#include "client/screens/FakeClientScreenServices.h"
#include "support/engine/FakeScreenHost.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <memory>

// The matrix chat keyboard (window 0) and its notebook mode (window 20) driven cell by cell as
// the classifier's choices reach them, against a stand-in for chatwindow.qml.
class TestChatWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void initBuildsTheMainPageAndRestoresTheText();
    void everyChoiceIsReportedFirst_data();
    void everyChoiceIsReportedFirst();
    void lettersAreTypedAndKept();
    void suggestionTypesItsPhrase();
    void phraseWithALeadingSpaceAddsNoSecondSpace();
    void backspaceReportsTheTextBefore();
    void sendQueuesTheMessageAndEmptiesTheField_data();
    void sendQueuesTheMessageAndEmptiesTheField();
    void emulatedSendShowsTheLineEscaped();
    void numbersPageTypesSmileysAndSymbols();
    void numbersPageKeepsTheTextThroughAPause();
    void numbersPageReturnsToTheMainPage();
    void leavingStoresTheText_data();
    void leavingStoresTheText();
    void addToNotesSavesAtOnce();
    void addToNotesRefusesEmptyAndKnownTexts_data();
    void addToNotesRefusesEmptyAndKnownTexts();
    void editedNoteIsReplacedInPlace();
    void notebookRefusesToSendAndHasNoHistory_data();
    void notebookRefusesToSendAndHasNoHistory();
    void notebookArrowReturnsToTheNotes();

private:
    template<typename Screen>
    std::unique_ptr<Screen> make()
    {
        // init builds page 0 and restores the stored text, so every test starts from the main
        // page.
        auto screen = std::make_unique<Screen>(&m_Host, &m_Services);
        screen->init();
        return screen;
    }
    // Types the captions of the cells, one choice each, on the main page.
    void choose(BaseChatWindowProceed& screen, const QList<int>& ids);
    QString notesFile() const;

    // Held by pointer, so init can drop the old directory before creating the new one.
    std::unique_ptr<TempWorkDir> m_Dir;
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    ChatKeyboardRoot m_Root;
};

void TestChatWindowProceed::init()
{
    // The old folder gives the working directory back before the new one takes it.
    m_Dir.reset();
    m_Dir = std::make_unique<TempWorkDir>();
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Root.enableAllBtn();
    // The root outlives each test, so its recorded calls and input field are cleared by hand.
    m_Root.setCalls.clear();
    m_Root.input.clear();
    m_Services.m_Root = &m_Root;
    m_Services.m_ChatId = 42;
    m_Services.m_ChatKind = 2;
    // The respondent id names the notes file: 7 gives Notes/User_7.xml.
    m_Services.m_RespondentId = 7;
    m_Host.m_Config.m_Language = 0;
}

void TestChatWindowProceed::choose(BaseChatWindowProceed& screen, const QList<int>& ids)
{
    // No state is reset between choices, so each id acts on the page the previous one left.
    for (int id : ids)
        screen.onSelected(id);
}

QString TestChatWindowProceed::notesFile() const
{
    // Resolved inside the temporary directory, so tests see only the file their own screen wrote.
    return m_Dir->filePath(QStringLiteral("Notes/User_7.xml"));
}

void TestChatWindowProceed::initBuildsTheMainPageAndRestoresTheText()
{
    // Stored text with a token: the field shows the token as an <img>. The text splits into four
    // parts: A, B, {smile2} and C.
    m_Services.m_InputTexts.insert(42, QStringLiteral("AB{smile2}C"));
    auto screen = make<ChatWindowProceed>();
    QCOMPARE(screen->windowId, 0);
    QCOMPARE(screen->rows, 5);
    QCOMPARE(screen->cols, 9);
    QCOMPARE(screen->buttonCount, 45);
    QCOMPARE(screen->page, 0);
    QCOMPARE(screen->parts.size(), 4);
    QCOMPARE(m_Root.caption(0), QStringLiteral("ПРИВЕТ!"));
    QCOMPARE(m_Root.caption(9), QStringLiteral("КАК ДЕЛА?"));
    QCOMPARE(m_Root.caption(18), QStringLiteral("ОТЛИЧНО"));
    QVERIFY(m_Root.input.startsWith(QStringLiteral("<body>AB<img ")));
    // An empty history first, then the request for the chat's last messages.
    QCOMPARE(m_Services.m_Models, QList<QStringList>{QStringList()});
    QCOMPARE(m_Services.m_MessageRequests.size(), 1);
    // After the empty history is set, the chat's 6 most recent messages are requested.
    QCOMPARE(m_Services.m_MessageRequests.first().m_Recent, 6);
}

void TestChatWindowProceed::everyChoiceIsReportedFirst_data()
{
    QTest::addColumn<bool>("notebook");
    QTest::addColumn<int>("id");
    // Cell 1 types a letter and cell 43 sends, in both the chat and the notebook.
    QTest::newRow("letter in a chat") << false << 1;
    QTest::newRow("send in a chat") << false << 43;
    QTest::newRow("letter in the notebook") << true << 1;
    QTest::newRow("send in the notebook") << true << 43;
}

void TestChatWindowProceed::everyChoiceIsReportedFirst()
{
    QFETCH(bool, notebook);
    QFETCH(int, id);
    std::unique_ptr<BaseChatWindowProceed> screen;
    if (notebook)
        screen = make<ChatNotesWindowProceed>();
    else
        screen = make<ChatWindowProceed>();
    // Read before the choice, because the choice can change the captions.
    const QString caption = m_Root.caption(id);
    screen->onSelected(id);
    const int window = notebook ? 20 : 0;
    // The first event is 3003, carrying the window, cell id and caption, and the host is asked
    // once to stop the flashing.
    QCOMPARE(m_Services.events().value(0), QStringLiteral("3003 window=int:%1 stimulId=int:%2 stimulText=QString:%3")
                                               .arg(window)
                                               .arg(id)
                                               .arg(caption));
    QCOMPARE(m_Host.m_UnflashCalls, 1);

    m_Services.m_Events.clear();
    // With the web emulator on, the same choice logs no event.
    m_Host.m_Config.m_WebEmulator = 1;
    screen->onSelected(id);
    QVERIFY(m_Services.m_Events.isEmpty());
}

void TestChatWindowProceed::lettersAreTypedAndKept()
{
    auto screen = make<ChatWindowProceed>();
    const QString a = m_Root.caption(1);
    const QString b = m_Root.caption(2);
    choose(*screen, {1, 2});
    QCOMPARE(screen->typedText(), a + b);
    QCOMPARE(m_Services.m_InputTexts.value(42), a + b);
    // Each letter asks for suggestions on the whole text with chat kind 2, so two letters make two
    // prediction requests.
    QCOMPARE(screen->requestedState, int(STATE_BEFORE_BLINK));
    QCOMPARE(m_Root.input, QStringLiteral("<body>") + a + b + QStringLiteral("</body>"));
    QCOMPARE(m_Services.m_Predictions.size(), 2);
    QCOMPARE(m_Services.m_Predictions.last().m_TargetText, a + b);
    QCOMPARE(m_Services.m_Predictions.last().m_TargetKind, 2);
}

void TestChatWindowProceed::suggestionTypesItsPhrase()
{
    auto screen = make<ChatWindowProceed>();
    choose(*screen, {1});
    const QString a = screen->typedText();
    screen->actionTime.restart();
    screen->onPredictions({"ИВЕТ", "ОСТО", "ИЕМ"}, false, a);
    // Here, cell 9 shows the typed word completed by the second suggestion, and choosing it types
    // that word.
    QCOMPARE(m_Root.caption(9), a + QStringLiteral("ОСТО"));
    screen->onSelected(9);
    QCOMPARE(screen->typedText(), a + QStringLiteral("ОСТО"));

    // With the quick phrases shown, cell 0 appends its phrase to the word as it is.
    screen->onPredictions({}, false, QString());
    // Empty suggestions bring the quick phrases back. Cell 0 then adds "ПРИВЕТ!" straight after
    // the word, with no space.
    screen->onSelected(0);
    QCOMPARE(screen->typedText(), a + QStringLiteral("ОСТОПРИВЕТ!"));
}

void TestChatWindowProceed::phraseWithALeadingSpaceAddsNoSecondSpace()
{
    auto screen = make<ChatWindowProceed>();
    screen->appendText(QStringLiteral("ОК "));
    // The text already ends in a space, so choosing " ДА" from cell 0 adds no second space. Cell 9
    // then appends " НЕТ" with its own space, giving "ОК ДА НЕТ".
    screen->onPredictions({" ДА", " НЕТ", " ПОКА"}, false, QString());
    screen->onSelected(0);
    QCOMPARE(screen->typedText(), QStringLiteral("ОК ДА"));
    screen->onSelected(9);
    QCOMPARE(screen->typedText(), QStringLiteral("ОК ДА НЕТ"));
}

void TestChatWindowProceed::backspaceReportsTheTextBefore()
{
    auto screen = make<ChatWindowProceed>();
    // Backspace on an empty field still logs 3001, with empty text.
    screen->onSelected(42);
    QCOMPARE(m_Services.events().last(), QStringLiteral("3001 window=int:0 text=QString:"));
    screen->appendText(QStringLiteral("ДА"));
    screen->onSelected(42);
    QCOMPARE(m_Services.events().last(), QStringLiteral("3001 window=int:0 text=QString:ДА"));
    QCOMPARE(screen->typedText(), QStringLiteral("Д"));
    QCOMPARE(m_Services.m_InputTexts.value(42), QStringLiteral("Д"));
    QCOMPARE(screen->requestedState, int(STATE_BEFORE_BLINK));
}

void TestChatWindowProceed::sendQueuesTheMessageAndEmptiesTheField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("emulated");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("queued");
    // Only typed text, with the emulator off and a server present, queues a message. Each row uses
    // chat kind 3, which the sent request must carry.
    QTest::newRow("typed text") << "ЗАМЕТКА" << 0 << true << true;
    QTest::newRow("empty text") << "" << 0 << true << false;
    QTest::newRow("emulated server") << "ЗАМЕТКА" << 1 << true << false;
    QTest::newRow("no server client") << "ЗАМЕТКА" << 0 << false << false;
}

void TestChatWindowProceed::sendQueuesTheMessageAndEmptiesTheField()
{
    QFETCH(QString, text);
    QFETCH(int, emulated);
    QFETCH(bool, server);
    QFETCH(bool, queued);
    m_Services.m_ChatKind = 3;
    m_Services.m_HasServer = server;
    m_Host.m_Config.m_WebEmulator = emulated;
    // "ЗАМЕТКА" is registered both as a stored note of user 7 and as the note being edited in chat
    // 42, so the test can see whether a send uses it up.
    m_Services.m_Notes.load(7);
    m_Services.m_Notes.replace(QString(), QStringLiteral("ЗАМЕТКА"));
    m_Services.m_EditedNotes.insert(42, QStringLiteral("ЗАМЕТКА"));
    m_Services.m_InputTexts.insert(42, text);
    auto screen = make<ChatWindowProceed>();
    // Requests made by init are dropped, so the check below sees only what the send itself asked
    // for.
    m_Services.m_Predictions.clear();
    screen->onSelected(43);

    QCOMPARE(m_Services.m_SentMessages.size(), queued ? 1 : 0);
    if (queued) {
        const WebServiceTextRequest sent = m_Services.m_SentMessages.first();
        QCOMPARE(sent.m_TargetId, qint64(42));
        QCOMPARE(sent.m_Option, 1);
        QCOMPARE(sent.m_TargetText, text);
        QCOMPARE(sent.m_TargetKind, 3);
    }
    // In every row, the parts, the field, the stored text and the edited note are emptied, whether
    // or not a message went out.
    QVERIFY(screen->parts.isEmpty());
    QCOMPARE(m_Root.input, QString());
    QCOMPARE(m_Services.m_InputTexts.value(42), QString());
    QCOMPARE(screen->requestedState, int(STATE_BEFORE_BLINK));
    QCOMPARE(m_Services.m_EditedNotes.value(42), QString());
    // The forwarded note goes only with a message that went out.
    QCOMPARE(m_Services.m_Notes.contains(QStringLiteral("ЗАМЕТКА")), !queued);
    QCOMPARE(QFile::exists(notesFile()), queued);
    // In the plain online case, the quick phrases are back on cell 0 and no suggestions are
    // requested.
    if (!emulated && server) {
        QCOMPARE(m_Root.caption(0), QStringLiteral("ПРИВЕТ!"));
        QVERIFY(m_Services.m_Predictions.isEmpty());
    }
}

void TestChatWindowProceed::emulatedSendShowsTheLineEscaped()
{
    m_Host.m_Config.m_WebEmulator = 1;
    auto screen = make<ChatWindowProceed>();
    // Trace: "<", "&" and ">" in the typed text come out as &lt;, &amp; and &gt; in the history
    // line after "Я: ".
    screen->appendText(QStringLiteral("2<3 & <b>x</b>"));
    screen->onSelected(43);
    QCOMPARE(m_Services.m_Models.last(), QStringList{"Я: 2&lt;3 &amp; &lt;b&gt;x&lt;/b&gt;"});
}

void TestChatWindowProceed::numbersPageTypesSmileysAndSymbols()
{
    auto screen = make<ChatWindowProceed>();
    // Cell 41 opens the numbers page through the wait state. The root now holds 5 × 6 = 30 cells,
    // and a 3002 event carries numeric 1.
    screen->onSelected(41);
    QCOMPARE(screen->page, 1);
    QCOMPARE(screen->rows, 5);
    QCOMPARE(screen->cols, 6);
    QCOMPARE(m_Root.idCount(), 30);
    QCOMPARE(screen->requestedState, int(STATE_WAIT_DIALOG));
    QCOMPARE(m_Services.events().last(), QStringLiteral("3002 window=int:0 to_window=int:0 numeric=int:1"));

    m_Services.m_Predictions.clear();
    // Cells 4, 5 and 10 type the first three smiley tokens, and each asks for suggestions. Cell 11
    // types the fourth without a request, so the count stays at 3. Each token is one part, four in
    // all.
    choose(*screen, {4, 5, 10});
    QCOMPARE(m_Services.m_Predictions.size(), 3);
    screen->onSelected(11);
    QCOMPARE(m_Services.m_Predictions.size(), 3);
    QCOMPARE(screen->typedText(), QStringLiteral("{smile1}{smile2}{smile3}{smile4}"));
    QCOMPARE(screen->parts.size(), 4);
    QCOMPARE(screen->requestedState, int(STATE_BEFORE_BLINK));

    // Cell 0 on this page has a non-empty caption, and choosing it appends that caption after the
    // tokens.
    const QString digit = m_Root.caption(0);
    QVERIFY(!digit.isEmpty());
    screen->onSelected(0);
    QCOMPARE(screen->typedText(), QStringLiteral("{smile1}{smile2}{smile3}{smile4}") + digit);
    // Kept after each change, as on the main page.
    QCOMPARE(m_Services.m_InputTexts.value(42), screen->typedText());
}

void TestChatWindowProceed::numbersPageKeepsTheTextThroughAPause()
{
    auto screen = make<ChatWindowProceed>();
    // Trace: a letter, the numbers page, a smiley, then cell 17, which opens window 18 and logs
    // 3002 with numeric 0. The text must already be stored at that moment, so the next init can
    // restore it on page 0.
    choose(*screen, {1, 41, 4});
    const QString typed = screen->typedText();
    screen->onSelected(17);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{18});
    QCOMPARE(m_Services.events().last(), QStringLiteral("3002 window=int:0 to_window=int:18 numeric=int:0"));
    QCOMPARE(m_Services.m_InputTexts.value(42), typed);

    // Back from the pause the main page shows the text again.
    screen->init();
    QCOMPARE(screen->page, 0);
    QCOMPARE(screen->typedText(), typed);
}

void TestChatWindowProceed::numbersPageReturnsToTheMainPage()
{
    auto screen = make<ChatWindowProceed>();
    // Cell 29 on the numbers page returns to the 5 by 9 main page with its 45 cells, through the
    // wait state. Cell 41 shows "123" again.
    choose(*screen, {41, 29});
    QCOMPARE(screen->page, 0);
    QCOMPARE(screen->cols, 9);
    QCOMPARE(m_Root.idCount(), 45);
    QCOMPARE(m_Root.caption(41), QStringLiteral("123"));
    QCOMPARE(screen->requestedState, int(STATE_WAIT_DIALOG));
    QCOMPARE(m_Services.events().last(), QStringLiteral("3002 window=int:0 to_window=int:0 numeric=int:0"));
}

void TestChatWindowProceed::leavingStoresTheText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("editedKept");
    // Cell 36 opens window 4 and keeps the edited note. Cell 44 opens window 3 and clears it. Both
    // store the typed text first.
    QTest::newRow("all messages") << 36 << 4 << true;
    QTest::newRow("contacts") << 44 << 3 << false;
}

void TestChatWindowProceed::leavingStoresTheText()
{
    QFETCH(int, id);
    QFETCH(int, window);
    QFETCH(bool, editedKept);
    m_Services.m_EditedNotes.insert(42, QStringLiteral("N"));
    auto screen = make<ChatWindowProceed>();
    screen->appendText(QStringLiteral("ДА"));
    screen->onSelected(id);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{window});
    QCOMPARE(m_Services.m_InputTexts.value(42), QStringLiteral("ДА"));
    QCOMPARE(m_Services.m_EditedNotes.value(42), editedKept ? QStringLiteral("N") : QString());
}

void TestChatWindowProceed::addToNotesSavesAtOnce()
{
    auto screen = make<ChatWindowProceed>();
    // A text with a token is saved as "ПИТЬ{smile1}" for user 7. The screen shows a confirmation,
    // empties the parts and writes the file at once.
    screen->appendText(QStringLiteral("ПИТЬ"));
    screen->appendToken(QStringLiteral("{smile1}"));
    screen->onSelected(27);
    QCOMPARE(screen->infoText, QStringLiteral("Сообщение добавлено в заметки!"));
    QCOMPARE(screen->requestedState, int(STATE_SHOW_INFO_MESSAGE));
    QVERIFY(screen->parts.isEmpty());
    QCOMPARE(m_Services.m_Notes.userId(), qint64(7));
    QCOMPARE(m_Services.m_Notes.notes(), QStringList{"ПИТЬ{smile1}"});
    // On disk before anything closes.
    QFile file(notesFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("text=\"ПИТЬ{smile1}\"")));
}

void TestChatWindowProceed::addToNotesRefusesEmptyAndKnownTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("info");
    QTest::newRow("empty") << "" << "Введите сообщение для сохранения";
    // A text of spaces only counts as empty. In every refused row, the text stays typed and
    // nothing is saved.
    QTest::newRow("spaces") << "   " << "Введите сообщение для сохранения";
    QTest::newRow("known") << "ЕСТЬ" << "Сообщение уже есть в заметках!";
}

void TestChatWindowProceed::addToNotesRefusesEmptyAndKnownTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, info);
    // The known note is only in the file: it is read before the comparison.
    QDir().mkpath(m_Dir->filePath(QStringLiteral("Notes")));
    QVERIFY(m_Dir->write(QStringLiteral("Notes/User_7.xml"),
                         "<?xml version=\"1.0\"?><data version=\"0\"><note text=\"ЕСТЬ\"/></data>"));
    auto screen = make<ChatWindowProceed>();
    screen->appendText(text);
    screen->onSelected(27);
    QCOMPARE(screen->infoText, info);
    QCOMPARE(screen->requestedState, int(STATE_SHOW_INFO_MESSAGE));
    QCOMPARE(screen->typedText(), text);
    QCOMPARE(m_Services.m_NotesSaves, 0);
}

void TestChatWindowProceed::editedNoteIsReplacedInPlace()
{
    // Three notes are stored. The notebook (chat 0) is editing "ДВА" and has it typed, so
    // appending "!" and saving replaces the second note in place and clears the edited note. The
    // field is then empty, so "ЧЕТЫРЕ" is appended as a new note, making two saves.
    m_Services.m_Notes.load(7);
    for (const char* note : {"ОДИН", "ДВА", "ТРИ"})
        m_Services.m_Notes.replace(QString(), QString::fromUtf8(note));
    m_Services.m_EditedNotes.insert(0, QStringLiteral("ДВА"));
    m_Services.m_InputTexts.insert(0, QStringLiteral("ДВА"));
    // Chat 0 with kind 0 is used for the notebook in every notebook test.
    m_Services.m_ChatId = 0;
    m_Services.m_ChatKind = 0;
    auto screen = make<ChatNotesWindowProceed>();
    screen->appendText(QStringLiteral("!"));
    screen->onSelected(27);
    QCOMPARE(m_Services.m_Notes.notes(), (QStringList{"ОДИН", "ДВА!", "ТРИ"}));
    QCOMPARE(m_Services.m_EditedNotes.value(0), QString());

    // A second text is a new note.
    screen->appendText(QStringLiteral("ЧЕТЫРЕ"));
    screen->onSelected(27);
    QCOMPARE(m_Services.m_Notes.notes(), (QStringList{"ОДИН", "ДВА!", "ТРИ", "ЧЕТЫРЕ"}));
    QCOMPARE(m_Services.m_NotesSaves, 2);
}

void TestChatWindowProceed::notebookRefusesToSendAndHasNoHistory_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("info");
    // Send is cell 43 on the main page and cell 28 on the numbers page; history is cell 36. Each
    // is refused with an info message. The text stays, nothing is sent or opened, and only the
    // choice event is logged.
    QTest::newRow("send") << 0 << 43 << "Нельзя отправлять сообщения из блокнота";
    QTest::newRow("send on the numbers page") << 1 << 28 << "Нельзя отправлять сообщения из блокнота";
    QTest::newRow("history") << 0 << 36 << "Истории сообщений с блокнотом не существует.";
}

void TestChatWindowProceed::notebookRefusesToSendAndHasNoHistory()
{
    QFETCH(int, page);
    QFETCH(int, id);
    QFETCH(QString, info);
    m_Services.m_ChatId = 0;
    m_Services.m_ChatKind = 0;
    auto screen = make<ChatNotesWindowProceed>();
    QCOMPARE(screen->windowId, 20);
    screen->appendText(QStringLiteral("ТЕКСТ"));
    if (page == 1)
        screen->onSelected(41);
    // Events from the page change are dropped, so the single remaining event is the refused
    // choice's 3003.
    m_Services.m_Events.clear();
    screen->onSelected(id);
    QCOMPARE(screen->infoText, info);
    QCOMPARE(screen->requestedState, int(STATE_SHOW_INFO_MESSAGE));
    QCOMPARE(screen->typedText(), QStringLiteral("ТЕКСТ"));
    QVERIFY(m_Services.m_SentMessages.isEmpty());
    QVERIFY(m_Host.m_ShownWindows.isEmpty());
    QCOMPARE(m_Services.m_Events.size(), 1);
    QCOMPARE(m_Services.m_Events.first().code, 3003);
}

void TestChatWindowProceed::notebookArrowReturnsToTheNotes()
{
    m_Services.m_ChatId = 0;
    m_Services.m_ChatKind = 0;
    m_Services.m_EditedNotes.insert(0, QStringLiteral("N"));
    auto screen = make<ChatNotesWindowProceed>();
    screen->appendText(QStringLiteral("ТЕКСТ"));
    // In the notebook, cell 41 opens numbers and cell 29 returns. Cell 44 then opens window 19
    // rather than window 3, storing the text under chat 0 and clearing the edited note.
    screen->onSelected(41);
    QCOMPARE(m_Services.events().last(), QStringLiteral("3002 window=int:20 to_window=int:20 numeric=int:1"));
    screen->onSelected(29);
    screen->onSelected(44);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{19});
    QCOMPARE(m_Services.m_InputTexts.value(0), QStringLiteral("ТЕКСТ"));
    QCOMPARE(m_Services.m_EditedNotes.value(0), QString());
}

QTEST_GUILESS_MAIN(TestChatWindowProceed)
#include "moc_ChatKeyboardRoot.cpp"
#include "tst_chatwindowproceed.moc"
