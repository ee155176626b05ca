/*
 * Tests the typing, prediction and history logic shared by the chat screens. It uses a screen
 * subclass that reacts to no cell selection, and the test calls the base methods directly. Each
 * test builds the screen on a FakeScreenHost and FakeClientScreenServices, with ChatKeyboardRoot
 * as the view's root. Results are read from three places. The typed parts and screen fields show
 * what was typed. The cell captions and input text recorded by the root show what was displayed.
 * The request and speech lists kept by the services show what was sent. The static helpers for
 * smileys and history lines are checked both on their own and through the screen.
 */
#include "ChatKeyboardRoot.h"
#include "client/screens/BaseChatWindowProceed.h"
#include "client/screens/FakeClientScreenServices.h"
#include "common/services/ContactMessage.h"
#include "support/engine/FakeScreenHost.h"

#include <QDir>
#include <QtTest>

namespace {

// The base with no cells of its own to act on.
class TypingScreen : public BaseChatWindowProceed
{
public:
    using BaseChatWindowProceed::BaseChatWindowProceed;
    // Selections do nothing here, so only the methods each test calls change the screen.
    void onSelected(int) override {}
};

// Uses a fixed author and a time of 09:05, so every history line starts with a predictable
// "(09:05)" prefix.
ContactMessage message(qint64 id, const QString& text, bool own = false, const QString& translated = QString())
{
    ContactMessage m;
    m.m_Id = id;
    m.m_Text = text;
    m.m_TranslatedText = translated;
    m.m_Own = own;
    m.m_Author = QStringLiteral("Анна Петрова");
    m.m_Time = QTime(9, 5);
    return m;
}

// The exact image markup expected for smiley n, including its trailing space. The path is built
// from the current directory, as the code under test does.
QString picture(int n)
{
    return QStringLiteral("<img src=\"file:%1/temp/smile%2.png\" height=\"50\" width=\"50\" align=\"top\"/> ")
        .arg(QDir::currentPath())
        .arg(n);
}

} // namespace

class TestBaseChatWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void constructorTakesTheSchemesGroupFlash();
    void typingFollowsTheDoubleKeyRule_data();
    void typingFollowsTheDoubleKeyRule();
    void backspaceTakesACharacterOrAWholeToken();
    void storedTextComesBackAsParts_data();
    void storedTextComesBackAsParts();
    void restoredTextIsShownEscapedAndAskedFor();
    void emptyTextShowsTheQuickPhrases();
    void predictionsReplaceTheSuggestions();
    void fewPredictionsBringTheQuickPhrasesBack();
    void latePredictionsWaitForTheNextShowing();
    void numbersPageKeepsItsSuggestionCells();
    void emulatedServerGetsNoPredictionRequest();
    void keyboardPagesSetTheirMatrix();
    void smileyTokensBecomePictures_data();
    void smileyTokensBecomePictures();
    void historyLinesEscapeTheMessages();
    void newIncomingMessagesOfAChatAreSpokenOnce();
    void otherChatKindsAreNotSpoken();
    void historyRequestAsksForTheLastSix();
    void emulatedHistoryShowsTheTestLine();

private:
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    ChatKeyboardRoot m_Root;
};

// Runs before every test. It sets up a fresh host and services, with all 45 cells enabled and no
// recorded calls. The current chat is 42 with kind 2, and the language is 0.
void TestBaseChatWindowProceed::init()
{
    // Assigning fresh objects clears every recorded list. The root is reset in place instead,
    // because a QObject cannot be copy-assigned.
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Root.enableAllBtn();
    m_Root.setCalls.clear();
    m_Root.input.clear();
    m_Services.m_Root = &m_Root;
    m_Services.m_ChatId = 42;
    m_Services.m_ChatKind = 2;
    m_Host.m_Config.m_Language = 0;
}

void TestBaseChatWindowProceed::constructorTakesTheSchemesGroupFlash()
{
    // With paradigm 1, the test expects group flashing to be on and the flash size to come from
    // the scheme's stimulus count, here 7.
    m_Host.m_Scheme.m_CheckboardParadigm = 1;
    m_Host.m_Scheme.m_CheckboardParadigmStimulusCount = 7;
    TypingScreen screen(&m_Host, &m_Services);
    QVERIFY(screen.groupFlash);
    QCOMPARE(screen.cellsPerFlash(), 7);
    QVERIFY(screen.parts.isEmpty());
    QCOMPARE(screen.page, 0);
}

void TestBaseChatWindowProceed::typingFollowsTheDoubleKeyRule_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("partCount");
    // With language 3, pressing the same key twice gives the letter in brackets. Pressing a
    // different letter in between keeps all the captions' first letters.
    QTest::newRow("twice gives the bracketed letter") << 3 << QStringList{"Қ(В)", "Қ(В)"} << "В" << 1;
    QTest::newRow("a letter between keeps both") << 3 << QStringList{"Қ(В)", "А", "Қ(В)"} << "ҚАҚ" << 1;
    QTest::newRow("plain key doubles too") << 3 << QStringList{"Ң", "Ң"} << "Ц" << 1;
    QTest::newRow("latin Y") << 3 << QStringList{"Y(Ь)", "Y(Ь)"} << "Ь" << 1;
    // Here a suggestion that starts with the letter just typed also counts as the second press, so
    // "Ө(Ф)" followed by "ӨТЕ" gives "Ф".
    QTest::newRow("suggestion starting with the letter") << 3 << QStringList{"Ө(Ф)", "ӨТЕ"} << "Ф" << 1;
    // With languages 0 and 1 there is no doubling, and each full caption is appended as it is.
    QTest::newRow("other language types the caption") << 0 << QStringList{"Қ(В)", "Қ(В)"} << "Қ(В)Қ(В)" << 1;
    QTest::newRow("english too") << 1 << QStringList{"Ң", "Ң"} << "ҢҢ" << 1;
}

void TestBaseChatWindowProceed::typingFollowsTheDoubleKeyRule()
{
    QFETCH(int, language);
    QFETCH(QStringList, keys);
    QFETCH(QString, typed);
    QFETCH(int, partCount);
    m_Host.m_Config.m_Language = language;
    TypingScreen screen(&m_Host, &m_Services);
    for (const QString& key : keys)
        screen.appendText(key);
    QCOMPARE(screen.typedText(), typed);
    // In every row the letters end up in a single text part.
    QCOMPARE(screen.parts.size(), partCount);
}

void TestBaseChatWindowProceed::backspaceTakesACharacterOrAWholeToken()
{
    m_Host.m_Config.m_Language = 3;
    TypingScreen screen(&m_Host, &m_Services);
    // The parts become: a text part "Қ", the token part, and then a third text part holding "ҚАБ".
    screen.appendText(QStringLiteral("Қ(В)"));
    screen.appendToken(QStringLiteral("{smile1}"));
    // No doubling across the token: a new part with the first letter.
    screen.appendText(QStringLiteral("Қ(В)"));
    screen.appendText(QStringLiteral("АБ"));
    QCOMPARE(screen.typedText(), QStringLiteral("Қ{smile1}ҚАБ"));
    QCOMPARE(screen.parts.size(), 3);

    // eraseLast takes one character from a text part but removes a token whole. Once every part is
    // gone, further calls leave the text empty.
    const QStringList expected{"Қ{smile1}ҚА", "Қ{smile1}Қ", "Қ{smile1}", "Қ", "", ""};
    for (const QString& text : expected) {
        screen.eraseLast();
        QCOMPARE(screen.typedText(), text);
    }
    QVERIFY(screen.parts.isEmpty());
}

void TestBaseChatWindowProceed::storedTextComesBackAsParts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("kinds");
    // Stored text is split into one part per character (kind 0), while a recognised smiley token
    // becomes a single part (kind 1). "{SMILE2}" comes back lowercased as "{smile2}".
    QTest::newRow("letters and a smiley") << "AB{smile2}C" << QStringList{"A", "B", "{smile2}", "C"}
                                         << QList<int>{0, 0, 1, 0};
    QTest::newRow("capital token") << "{SMILE2}" << QStringList{"{smile2}"} << QList<int>{1};
    QTest::newRow("smiley 0 is a token") << "{smile0}" << QStringList{"{smile0}"} << QList<int>{1};
    // "{smile7}" is not recognised, so it splits into its eight characters.
    QTest::newRow("digit 7 is characters")
        << "{smile7}" << QStringList{"{", "s", "m", "i", "l", "e", "7", "}"} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("empty") << "" << QStringList{} << QList<int>{};
}

void TestBaseChatWindowProceed::storedTextComesBackAsParts()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, kinds);
    m_Services.m_InputTexts.insert(42, stored);
    TypingScreen screen(&m_Host, &m_Services);
    // Typing "old" first checks that restoring replaces the parts instead of adding to them.
    screen.appendText(QStringLiteral("old"));
    screen.restoreTypedText();
    QCOMPARE(screen.parts.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(screen.parts.at(i).text, texts.at(i));
        QCOMPARE(screen.parts.at(i).kind, kinds.at(i));
    }
    // Only the mixed row is erased. The first erase removes "C", and the second removes the whole
    // token.
    if (stored == QLatin1String("AB{smile2}C")) {
        screen.eraseLast();
        QCOMPARE(screen.typedText(), QStringLiteral("AB{smile2}"));
        screen.eraseLast();
        QCOMPARE(screen.typedText(), QStringLiteral("AB"));
    }
}

void TestBaseChatWindowProceed::restoredTextIsShownEscapedAndAskedFor()
{
    m_Services.m_InputTexts.insert(42, QStringLiteral("2<3 & <b>x</b>{smile1}"));
    TypingScreen screen(&m_Host, &m_Services);
    screen.restoreTypedText();
    // The input field receives the text HTML-escaped inside a body element, with the token turned
    // into its picture.
    QCOMPARE(m_Root.input, QStringLiteral("<body>2&lt;3 &amp; &lt;b&gt;x&lt;/b&gt;") + picture(1)
                               + QStringLiteral("</body>"));
    QCOMPARE(m_Services.m_Predictions.size(), 1);
    const WebServiceTextRequest request = m_Services.m_Predictions.first();
    QCOMPARE(request.m_TargetId, qint64(42));
    QCOMPARE(request.m_Option, 1);
    // The prediction request carries the stored text raw, along with chat 42, option 1 and kind 2.
    QCOMPARE(request.m_TargetText, QStringLiteral("2<3 & <b>x</b>{smile1}"));
    QCOMPARE(request.m_TargetKind, 2);
}

// With nothing typed, requestPredictions sends no request. Three predictions still leave the four
// quick phrases on cells 0, 9 and 18, which begin the first three rows of the 9-column grid.
void TestBaseChatWindowProceed::emptyTextShowsTheQuickPhrases()
{
    TypingScreen screen(&m_Host, &m_Services);
    screen.onPredictions({"А", "Б", "В"}, false, QString());
    screen.requestPredictions();
    QVERIFY(m_Services.m_Predictions.isEmpty());
    QCOMPARE(m_Root.caption(0), QStringLiteral("ПРИВЕТ!"));
    QCOMPARE(m_Root.caption(9), QStringLiteral("КАК ДЕЛА?"));
    QCOMPARE(m_Root.caption(18), QStringLiteral("ОТЛИЧНО"));
    QCOMPARE(screen.quickPhrases.size(), 4);
}

void TestBaseChatWindowProceed::predictionsReplaceTheSuggestions()
{
    TypingScreen screen(&m_Host, &m_Services);
    screen.appendText(QStringLiteral("ПР"));
    // Restarting the typing clock makes the answer that follows arrive in time to be shown at
    // once.
    screen.actionTime.restart();
    // With endOfWord true, each suggestion is shown prefixed by the word typed so far. For
    // example, "ИВЕТ" after "ПР" gives "ПРИВЕТ".
    screen.onPredictions({"ИВЕТ", "ОСТО", "ИЕМ", "ОЧЕЕ"}, true, QStringLiteral("ПР"));
    QCOMPARE(m_Root.caption(0), QStringLiteral("ПРИВЕТ"));
    QCOMPARE(m_Root.caption(9), QStringLiteral("ПРОСТО"));
    QCOMPARE(m_Root.caption(18), QStringLiteral("ПРИЕМ"));
    QVERIFY(screen.endOfWord);
    QCOMPARE(screen.lastWord, QStringLiteral("ПР"));
}

void TestBaseChatWindowProceed::fewPredictionsBringTheQuickPhrasesBack()
{
    TypingScreen screen(&m_Host, &m_Services);
    screen.actionTime.restart();
    // With only two predictions the four quick phrases come back, and lastWord is cleared even
    // though "ПР" was passed.
    screen.onPredictions({"ИВЕТ", "ОСТО"}, false, QStringLiteral("ПР"));
    QCOMPARE(screen.quickPhrases.size(), 4);
    QVERIFY(screen.lastWord.isEmpty());
    QCOMPARE(m_Root.caption(0), QStringLiteral("ПРИВЕТ!"));
    QCOMPARE(m_Root.caption(18), QStringLiteral("ОТЛИЧНО"));
}

void TestBaseChatWindowProceed::latePredictionsWaitForTheNextShowing()
{
    TypingScreen screen(&m_Host, &m_Services);
    screen.actionTime.restart();
    // The typing clock is a real one: only a real wait makes the answer late.
    QTest::qWait(3050);
    // After more than 3 s the words are stored in quickPhrases but no cell is set.
    // showPredictionButtons later places them, and the second word lands on cell 9.
    screen.onPredictions({"А", "Б", "В"}, false, QString());
    QVERIFY(m_Root.setCalls.isEmpty());
    QCOMPARE(screen.quickPhrases, (QStringList{"А", "Б", "В"}));
    screen.showPredictionButtons();
    QCOMPARE(m_Root.caption(9), QStringLiteral("Б"));
}

void TestBaseChatWindowProceed::numbersPageKeepsItsSuggestionCells()
{
    TypingScreen screen(&m_Host, &m_Services);
    // On page 1 the predictions are kept without touching any cell.
    screen.page = 1;
    screen.actionTime.restart();
    screen.onPredictions({"А", "Б", "В"}, false, QString());
    QVERIFY(m_Root.setCalls.isEmpty());
    QCOMPARE(screen.quickPhrases, (QStringList{"А", "Б", "В"}));
}

void TestBaseChatWindowProceed::emulatedServerGetsNoPredictionRequest()
{
    // With the web emulator on, or without a server client, requestPredictions sends no request.
    m_Host.m_Config.m_WebEmulator = 1;
    TypingScreen screen(&m_Host, &m_Services);
    screen.appendText(QStringLiteral("А"));
    screen.requestPredictions();
    m_Host.m_Config.m_WebEmulator = 0;
    m_Services.m_HasServer = false;
    screen.requestPredictions();
    QVERIFY(m_Services.m_Predictions.isEmpty());
}

void TestBaseChatWindowProceed::keyboardPagesSetTheirMatrix()
{
    TypingScreen screen(&m_Host, &m_Services);
    // The main page is 5 rows by 9 columns, with the quick phrase at cell 0 and "123" at cell 41.
    screen.buildMainKeyboard();
    QCOMPARE(screen.rows, 5);
    QCOMPARE(screen.cols, 9);
    QCOMPARE(screen.buttonCount, 45);
    QCOMPARE(m_Root.caption(0), QStringLiteral("ПРИВЕТ!"));
    QCOMPARE(m_Root.caption(41), QStringLiteral("123"));

    // The numeric page is 5 by 6, so 30 ids are enabled while buttonCount stays 45. The ids map to
    // positions through m_Root.ids, and ids 4, 5, 10 and 11 show smiley pictures.
    screen.buildNumericKeyboard();
    QCOMPARE(screen.rows, 5);
    QCOMPARE(screen.cols, 6);
    QCOMPARE(screen.buttonCount, 45);
    QCOMPARE(m_Root.idCount(), 30);
    for (int id : {4, 5, 10, 11})
        QVERIFY2(m_Root.cells.at(m_Root.ids.at(id)).picture.contains(QStringLiteral("smile")), qPrintable(QString::number(id)));
}

void TestBaseChatWindowProceed::smileyTokensBecomePictures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rich");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("small") << "a{smile3}b" << QStringLiteral("a") + picture(3) + QStringLiteral("b") << "ab";
    QTest::newRow("capitals") << "{SMILE3}" << picture(3) << "";
    // Token matching ignores case, so "{Smile3}" is converted as well.
    QTest::newRow("all four") << "{smile1}{smile2}{Smile3}{smile4}" << picture(1) + picture(2) + picture(3) + picture(4)
                              << "";
    // "{smile5}" is not a recognised token, so both functions leave it untouched.
    QTest::newRow("digit 5 stays") << "{smile5}" << "{smile5}" << "{smile5}";
}

void TestBaseChatWindowProceed::smileyTokensBecomePictures()
{
    QFETCH(QString, text);
    QFETCH(QString, rich);
    QFETCH(QString, stripped);
    QCOMPARE(BaseChatWindowProceed::smileysToImages(text), rich);
    QCOMPARE(BaseChatWindowProceed::stripSmileys(text), stripped);
}

void TestBaseChatWindowProceed::historyLinesEscapeTheMessages()
{
    // The author, the message text and the translation are all escaped. The literal "%2" must
    // survive as it is, with no argument substitution.
    ContactMessage tricky = message(5, QStringLiteral("2<3 & <b>x</b> <img src=\"http://x/y.png\"> %2{smile1}"), false,
                                    QStringLiteral("<i>T</i>"));
    tricky.m_Author = QStringLiteral("<u>Эве</u>");
    const QStringList lines = BaseChatWindowProceed::historyLines(
        &m_Services, {message(4, QStringLiteral("ДА"), true), tricky}, false);
    QCOMPARE(lines.size(), 2);
    // An own message is shown with the author "Я" instead of the sender's name.
    QCOMPARE(lines.at(0), QStringLiteral("<b>(09:05) Я:</b> ДА"));
    QCOMPARE(lines.at(1), QStringLiteral("<b>(09:05) &lt;u&gt;Эве&lt;/u&gt;:</b> 2&lt;3 &amp; &lt;b&gt;x&lt;/b&gt; "
                                         "&lt;img src=&quot;http://x/y.png&quot;&gt; %2")
                              + picture(1) + QStringLiteral(" (&lt;i&gt;T&lt;/i&gt;)"));
}

void TestBaseChatWindowProceed::newIncomingMessagesOfAChatAreSpokenOnce()
{
    ContactInfo chat;
    chat.m_Id = 42;
    chat.m_Kind = 2;
    // With a read mark of 10, message 9 counts as read and own message 12 is skipped. Only 11, 13
    // and 14 are spoken: the translation replaces the original text, and smiley tokens are
    // stripped.
    chat.m_OwnReadMark = 10;
    m_Services.m_ContactList = {chat};
    const QList<ContactMessage> history{message(9, QStringLiteral("СТАРОЕ")),
                                        message(11, QStringLiteral("ОДИН {smile2}")),
                                        message(12, QStringLiteral("МОЁ"), true),
                                        message(13, QStringLiteral("ДВА"), false, QStringLiteral("TWO")),
                                        message(14, QStringLiteral("{SMILE1}ТРИ"))};
    BaseChatWindowProceed::historyLines(&m_Services, history, true);
    QCOMPARE(m_Services.m_Said, (QStringList{"ОДИН ", "TWO", "ТРИ"}));
    // The read mark moves to 14, the last id, so the second call below speaks nothing.
    QCOMPARE(m_Services.m_ContactList.first().m_OwnReadMark, qint64(14));

    BaseChatWindowProceed::historyLines(&m_Services, history, true);
    QCOMPARE(m_Services.m_Said.size(), 3);
}

void TestBaseChatWindowProceed::otherChatKindsAreNotSpoken()
{
    ContactInfo contact;
    contact.m_Id = 42;
    contact.m_Kind = 3;
    m_Services.m_ContactList = {contact};
    // Kind 3 is never spoken.
    BaseChatWindowProceed::historyLines(&m_Services, {message(11, QStringLiteral("А"))}, true);
    QVERIFY(m_Services.m_Said.isEmpty());

    // Shown without speech in a kind-2 chat, the message is not spoken later either.
    contact.m_Kind = 2;
    m_Services.m_ContactList = {contact};
    BaseChatWindowProceed::historyLines(&m_Services, {message(11, QStringLiteral("А"))}, false);
    BaseChatWindowProceed::historyLines(&m_Services, {message(11, QStringLiteral("А"))}, true);
    QVERIFY(m_Services.m_Said.isEmpty());
}

void TestBaseChatWindowProceed::historyRequestAsksForTheLastSix()
{
    m_Services.m_ChatKind = 3;
    TypingScreen screen(&m_Host, &m_Services);
    // For chat 42 of kind 3, refreshView asks for the last six messages and the unread ones. No
    // model reaches the window until the messages arrive.
    screen.refreshView();
    QCOMPARE(m_Services.m_MessageRequests.size(), 1);
    QCOMPARE(m_Services.m_MessageRequests.first().m_ChatId, qint64(42));
    QCOMPARE(m_Services.m_MessageRequests.first().m_Recent, 6);
    QCOMPARE(m_Services.m_MessageRequests.first().m_ChatKind, 3);
    QCOMPARE(m_Services.m_UnreadRequests, QList<qint64>{42});
    QVERIFY(m_Services.m_Models.isEmpty());

    // onMessages turns the reply into a single model with one formatted line.
    screen.onMessages({message(1, QStringLiteral("А"))});
    QCOMPARE(m_Services.m_Models.size(), 1);
    QCOMPARE(m_Services.m_Models.first(), QStringList{"<b>(09:05) Анна Петрова:</b> А"});
}

void TestBaseChatWindowProceed::emulatedHistoryShowsTheTestLine()
{
    m_Host.m_Config.m_WebEmulator = 1;
    TypingScreen screen(&m_Host, &m_Services);
    // With the emulator on, requestHistory sends no request and shows a local test line instead.
    // That line starts with the current time, shows the author "Я", and ends with three smiley
    // pictures.
    screen.requestHistory();
    QVERIFY(m_Services.m_MessageRequests.isEmpty());
    QCOMPARE(m_Services.m_Models.size(), 1);
    const QString line = m_Services.m_Models.first().value(0);
    QVERIFY(line.startsWith(QStringLiteral("<b>(")));
    QVERIFY(line.contains(QStringLiteral(") Я:</b> Тест. Работает в режиме эмуляции сервиса! ")));
    QVERIFY(line.endsWith(picture(1) + QStringLiteral(" ") + picture(2) + QStringLiteral(" ") + picture(3)));
}

QTEST_GUILESS_MAIN(TestBaseChatWindowProceed)
#include "moc_ChatKeyboardRoot.cpp"
#include "tst_basechatwindowproceed.moc"
