#include "ChatKeyboardRoot.h"
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/ThreeKeyboardChatWindowProceed.h"
#include "support/engine/FakeScreenHost.h"

#include <QtTest>

#include <memory>

// The three-keyboard chat screen (window 5) driven choice by choice against a stand-in for
// its 65 cells that, as the view does, keeps the captions of disabled cells.
class TestThreeKeyboardChatWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsOnK2WithEveryBlockShown();
    void switchKeys_data();
    void switchKeys();
    void typedTextWithSmileysIsSentAsText();
    void backspaceTakesASmileyWhole();
    void arrowStoresPlainTextAndOpensTheMainMenu();
    void storedTextComesBackAsCharacters();
    void pauseKeepsTheTypedText();
    void emptyOrEmulatedSendSendsNothing_data();
    void emptyOrEmulatedSendSendsNothing();

private:
    // init() counts as part of construction here, because the keyboard layout and the restored
    // text appear only after it. The heap object lets a test call init() again on the same
    // controller.
    std::unique_ptr<ThreeKeyboardChatWindowProceed> make()
    {
        auto screen = std::make_unique<ThreeKeyboardChatWindowProceed>(&m_Host, &m_Services);
        screen->init();
        return screen;
    }
    // Chooses the cells in turn on the active keyboard.
    void type(ThreeKeyboardChatWindowProceed& screen, const QList<int>& k2Ids);

    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    // Built once for the fixture, so init() has to rebuild its 65 cells and clear its input for
    // every test.
    ChatKeyboardRoot m_Root{65, true};
};

namespace {

// ПРИВЕТ on K2.
const QList<int> Privet{11, 6, 3, 9, 2, 5};

} // namespace

void TestThreeKeyboardChatWindowProceed::init()
{
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Root.cells = QVector<ChatKeyboardRoot::Cell>(65);
    m_Root.enableAllBtn();
    m_Root.input.clear();
    m_Services.m_Root = &m_Root;
    // Chat id 42 is the key for the stored input in m_InputTexts and the target id expected on
    // sent messages.
    m_Services.m_ChatId = 42;
    m_Services.m_ChatKind = 2;
}

void TestThreeKeyboardChatWindowProceed::type(ThreeKeyboardChatWindowProceed& screen, const QList<int>& k2Ids)
{
    // Ids are applied in order with nothing in between, so each one indexes whichever keyboard is
    // active when it is chosen.
    for (int id : k2Ids)
        screen.onSelected(id);
}

void TestThreeKeyboardChatWindowProceed::startsOnK2WithEveryBlockShown()
{
    auto screen = make();
    QCOMPARE(screen->windowId, 5);
    // keyboard counts from 0, so 1 is K2. K2 has 5 rows of 4 columns, 20 ids, with 0 the first
    // letter and 19 the switch to K3.
    QCOMPARE(screen->keyboard, 1);
    QCOMPARE(screen->rows, 5);
    QCOMPARE(screen->cols, 4);
    QCOMPARE(screen->buttonCount, 65);
    QVERIFY(!screen->singleCell);
    QCOMPARE(m_Root.idCount(), 20);
    QCOMPARE(m_Root.caption(0), QStringLiteral("О"));
    QCOMPARE(m_Root.caption(19), QStringLiteral("К3"));
    // The greyed blocks: K1 at the row's start, K3 at its end.
    QCOMPARE(m_Root.cells.at(0).text, QStringLiteral("Ы"));
    // State 2 marks a greyed cell. Cell 8 is still inside the K1 block, and cell 64, the last of
    // the 65, belongs to the K3 block.
    QCOMPARE(m_Root.cells.at(0).state, 2);
    QCOMPARE(m_Root.cells.at(8).text, QStringLiteral("Щ"));
    QCOMPARE(m_Root.cells.at(64).text, QStringLiteral("K2"));
    // init() makes one message request for the current chat.
    QCOMPARE(m_Services.m_MessageRequests.size(), 1);
    // Unlike the chat keyboards, the history shown before stays until the chat's arrives.
    QVERIFY(m_Services.m_Models.isEmpty());
}

void TestThreeKeyboardChatWindowProceed::switchKeys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("ids");
    // The columns are the starting keyboard, the switch cell, the resulting keyboard and its
    // columns and id count. On K1 and K2, id 18 goes to the other of the two and 19 goes to K3. K3
    // has 5 columns and 25 ids, so its switches are 23 to K1 and 24 to K2.
    QTest::newRow("K2 to K1") << 1 << 18 << 0 << 4 << 20;
    QTest::newRow("K2 to K3") << 1 << 19 << 2 << 5 << 25;
    QTest::newRow("K1 to K2") << 0 << 18 << 1 << 4 << 20;
    QTest::newRow("K1 to K3") << 0 << 19 << 2 << 5 << 25;
    QTest::newRow("K3 to K1") << 2 << 23 << 0 << 4 << 20;
    QTest::newRow("K3 to K2") << 2 << 24 << 1 << 4 << 20;
}

void TestThreeKeyboardChatWindowProceed::switchKeys()
{
    QFETCH(int, from);
    QFETCH(int, id);
    QFETCH(int, to);
    QFETCH(int, cols);
    QFETCH(int, ids);
    auto screen = make();
    // The starting keyboard is reached from K2 first: 18 leads to K1 and 19 to K3.
    if (from == 0)
        screen->onSelected(18);
    else if (from == 2)
        screen->onSelected(19);
    QCOMPARE(screen->keyboard, from);
    screen->requestedState = STATE_BLINK;
    screen->onSelected(id);
    QCOMPARE(screen->keyboard, to);
    QCOMPARE(screen->cols, cols);
    QCOMPARE(m_Root.idCount(), ids);
    // A switch moves the request from STATE_BLINK to STATE_WAIT_DIALOG, types nothing and posts no
    // event.
    QCOMPARE(screen->requestedState, int(STATE_WAIT_DIALOG));
    QCOMPARE(screen->plainText(), QString());
    QVERIFY(m_Services.m_Events.isEmpty());
}

void TestThreeKeyboardChatWindowProceed::typedTextWithSmileysIsSentAsText()
{
    auto screen = make();
    type(*screen, Privet);
    screen->onSelected(19); // K3
    screen->onSelected(19); // smiley 1
    // The smiley goes into the view's input as an image tag but into the plain text as {smile}.
    QVERIFY(m_Root.input.contains(QStringLiteral("<img src=\"qrc:/PICTURES/smile_1_black.png\"")));
    screen->onSelected(23); // K1
    screen->onSelected(16); // "!"
    // After a typed character the requested state is STATE_BEFORE_BLINK.
    QCOMPARE(screen->requestedState, int(STATE_BEFORE_BLINK));
    QCOMPARE(screen->plainText(), QStringLiteral("ПРИВЕТ{smile}!"));
    // Consecutive characters merge into one part, so the six letters, the smiley and the "!" make
    // three parts.
    QCOMPARE(screen->parts.size(), 3);
    screen->onSelected(18); // K2
    // Id 17 on K2 sends. The plain text goes to chat 42 with option 1, then the parts and the
    // view's input are emptied.
    screen->onSelected(17); // enter
    QCOMPARE(m_Services.m_SentMessages.size(), 1);
    QCOMPARE(m_Services.m_SentMessages.first().m_TargetText, QStringLiteral("ПРИВЕТ{smile}!"));
    QCOMPARE(m_Services.m_SentMessages.first().m_TargetId, qint64(42));
    QCOMPARE(m_Services.m_SentMessages.first().m_Option, 1);
    QVERIFY(screen->parts.isEmpty());
    QCOMPARE(m_Root.input, QString());
    QCOMPARE(screen->requestedState, int(STATE_BEFORE_BLINK));
    QVERIFY(m_Services.m_Events.isEmpty());
    // Sending posts no event and no prediction.
    QVERIFY(m_Services.m_Predictions.isEmpty());
}

void TestThreeKeyboardChatWindowProceed::backspaceTakesASmileyWhole()
{
    auto screen = make();
    type(*screen, {1});
    screen->onSelected(19);
    screen->onSelected(20); // smiley 2
    screen->onSelected(23);
    // Id 17 on K1 is backspace, and here it removes the smiley as one unit.
    screen->onSelected(17);
    QCOMPARE(screen->plainText(), QStringLiteral("А"));
    screen->onSelected(17);
    // One backspace removes the letter; the next, on empty text, leaves it empty.
    screen->onSelected(17);
    QCOMPARE(screen->plainText(), QString());
}

void TestThreeKeyboardChatWindowProceed::arrowStoresPlainTextAndOpensTheMainMenu()
{
    auto screen = make();
    type(*screen, {1});
    screen->onSelected(19);
    screen->onSelected(19);
    screen->requestedState = STATE_BLINK;
    // Id 22 on K3 stores the plain text for chat 42 and shows the main window, and the requested
    // state stays as it was.
    screen->onSelected(22);
    QCOMPARE(m_Services.m_InputTexts.value(42), QStringLiteral("А{smile}"));
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{WINDOW_MAIN});
    QCOMPARE(screen->requestedState, int(STATE_BLINK));
}

void TestThreeKeyboardChatWindowProceed::storedTextComesBackAsCharacters()
{
    // Stored text comes back as raw characters: text that looks like markup stays one
    // TYPED_CHARACTERS part and is escaped in the view, and {smile} is not turned back into a
    // smiley.
    m_Services.m_InputTexts.insert(42, QStringLiteral("<i>{smile}"));
    auto screen = make();
    QCOMPARE(screen->parts, (QList<TypedPart>{{QStringLiteral("<i>{smile}"), TYPED_CHARACTERS}}));
    QCOMPARE(m_Root.input, QStringLiteral("<body>&lt;i&gt;{smile}</body>"));
    screen->onSelected(0);
    // A new letter joins the restored part instead of starting a second one.
    QCOMPARE(screen->parts.size(), 1);
}

void TestThreeKeyboardChatWindowProceed::pauseKeepsTheTypedText()
{
    auto screen = make();
    type(*screen, {1});
    screen->onSelected(19);
    screen->onSelected(19);
    const QList<TypedPart> typed = screen->parts;
    // Typing alone already stores the text for chat 42, before any arrow or send.
    QCOMPARE(m_Services.m_InputTexts.value(42), QStringLiteral("А{smile}"));
    // The pause screen and back: the same controller shown again.
    screen->init();
    QCOMPARE(screen->parts, typed);
    QCOMPARE(screen->keyboard, 1);
    // Another chat starts empty.
    m_Services.m_ChatId = 43;
    screen->init();
    QVERIFY(screen->parts.isEmpty());
}

void TestThreeKeyboardChatWindowProceed::emptyOrEmulatedSendSendsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("emulated");
    QTest::addColumn<bool>("server");
    // In every row a send must post nothing and still clear the parts and the stored text. The
    // rows are empty text, no server, and an emulated server.
    QTest::newRow("empty") << QString() << false << true;
    QTest::newRow("no server") << QStringLiteral("ДА") << false << false;
    QTest::newRow("emulated") << QStringLiteral("ДА") << true << true;
}

void TestThreeKeyboardChatWindowProceed::emptyOrEmulatedSendSendsNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, emulated);
    QFETCH(bool, server);
    m_Host.m_Config.m_WebEmulator = emulated ? 1 : 0;
    m_Services.m_HasServer = server;
    m_Services.m_InputTexts.insert(42, text);
    auto screen = make();
    screen->onSelected(17);
    QVERIFY(m_Services.m_SentMessages.isEmpty());
    QVERIFY(screen->parts.isEmpty());
    QCOMPARE(m_Services.m_InputTexts.value(42), QString());
    if (emulated)
        QCOMPARE(m_Services.m_Models.last(), QStringList{QStringLiteral("Я: ДА")});
}

QTEST_GUILESS_MAIN(TestThreeKeyboardChatWindowProceed)
#include "tst_threekeyboardchatwindowproceed.moc"
#include "moc_ChatKeyboardRoot.cpp"
