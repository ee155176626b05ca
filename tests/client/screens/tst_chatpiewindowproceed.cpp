/*
 * Tests the sector keyboard screen against a ChatKeyboardRoot with eight buttons and fake services
 * set up for chat 42 of kind 2. On the overview page, a group cell opens its letter page, and a
 * cell there types a letter and goes back to the overview. Cell 0 on a letter page returns to the
 * overview; on the overview it sends. Cell 7 deletes on either page. Tests read back the typed
 * text, the text stored per chat, the logged events, sent messages and the history model.
 */
#include "ChatKeyboardRoot.h"
#include "client/screens/ChatPieWindowProceed.h"
#include "client/screens/FakeClientScreenServices.h"
#include "support/engine/FakeScreenHost.h"

#include <QtTest>

#include <memory>

// The sector keyboard (window 7) driven choice by choice against a stand-in for its eight
// sectors: two choices per key, each page change through the countdown, and sending without
// suggestions or notes.
class TestChatPieWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void initShowsTheOverviewAndTheStoredText();
    void groupThenKeyTypesStoresAndReturns();
    void arrowReturnsWithoutTyping();
    void backspace_data();
    void backspace();
    void sendPostsTheTextOnly();
    void sendWithoutTextOrServerSendsNothing_data();
    void sendWithoutTextOrServerSendsNothing();
    void emulatedSendShowsTheLineAndNoEvents();

private:
    std::unique_ptr<ChatPieWindowProceed> make()
    {
        // init is run here because it builds the overview page and restores the stored text, which
        // every test relies on before its first choice.
        auto screen = std::make_unique<ChatPieWindowProceed>(&m_Host, &m_Services);
        screen->init();
        return screen;
    }

    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    // Eight buttons, matching the 1 by 8 layout the screen reports.
    ChatKeyboardRoot m_Root{8};
};

void TestChatPieWindowProceed::init()
{
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    // The root outlives each test, so its buttons are enabled again and its input field emptied by
    // hand.
    m_Root.enableAllBtn();
    m_Root.input.clear();
    m_Services.m_Root = &m_Root;
    // Chat 42 is the key under which the fake services keep the typed text and edited notes.
    m_Services.m_ChatId = 42;
    m_Services.m_ChatKind = 2;
    m_Host.m_Config.m_Language = 0;
}

void TestChatPieWindowProceed::initShowsTheOverviewAndTheStoredText()
{
    // The text stored for chat 42 appears in the field as "<body>AB</body>", and one request for
    // the chat's messages is made.
    m_Services.m_InputTexts.insert(42, QStringLiteral("AB"));
    auto screen = make();
    QCOMPARE(screen->windowId, 7);
    QCOMPARE(screen->rows, 1);
    QCOMPARE(screen->cols, 8);
    QCOMPARE(screen->buttonCount, 8);
    QVERIFY(screen->singleCell);
    QCOMPARE(screen->page, 0);
    QCOMPARE(m_Root.caption(1), QStringLiteral("А Б В Г Д Е"));
    QCOMPARE(m_Root.caption(6), QStringLiteral("Ю Я _ , . ?"));
    QCOMPARE(screen->typedText(), QStringLiteral("AB"));
    QCOMPARE(m_Root.input, QStringLiteral("<body>AB</body>"));
    QCOMPARE(m_Services.m_MessageRequests.size(), 1);
}

void TestChatPieWindowProceed::groupThenKeyTypesStoresAndReturns()
{
    auto screen = make();
    // Group 3 opens letter page 3 through the wait state. Cell 2 now shows a single letter, and a
    // 3002 event records the move to subscreen 3.
    screen->onSelected(3);
    QCOMPARE(screen->page, 3);
    QCOMPARE(screen->requestedState, int(STATE_WAIT_DIALOG));
    QCOMPARE(m_Root.caption(2), QStringLiteral("Н"));
    QCOMPARE(m_Services.m_Events.size(), 1);
    QCOMPARE(m_Services.m_Events.at(0).code, 3002);
    QCOMPARE(m_Services.m_Events.at(0).params,
             (QList<QPair<QString, QVariant>>{{"window", 7}, {"to_window", 7}, {"subscreen", 3}}));

    // The state is reset to blinking, as if the countdown had ended before the second choice.
    screen->requestedState = STATE_BLINK;
    // Cell 2 on page 3 types its letter and stores it under chat 42. It returns to page 0 through
    // the wait state and logs 3003 with the cell id and the letter.
    screen->onSelected(2);
    QCOMPARE(screen->typedText(), QStringLiteral("Н"));
    QCOMPARE(m_Services.m_InputTexts.value(42), QStringLiteral("Н"));
    QCOMPARE(screen->page, 0);
    QCOMPARE(m_Root.caption(3), QStringLiteral("М Н О П Р С"));
    QCOMPARE(screen->requestedState, int(STATE_WAIT_DIALOG));
    QCOMPARE(m_Services.m_Events.size(), 2);
    QCOMPARE(m_Services.m_Events.at(1).code, 3003);
    QCOMPARE(m_Services.m_Events.at(1).params,
             (QList<QPair<QString, QVariant>>{{"window", 7}, {"stimulId", 2}, {"stimulText", QStringLiteral("Н")}}));
    // No suggestions on this keyboard.
    QVERIFY(m_Services.m_Predictions.isEmpty());
}

void TestChatPieWindowProceed::arrowReturnsWithoutTyping()
{
    auto screen = make();
    // Group 5, then cell 0: on a letter page, cell 0 goes back to page 0 without typing, and the
    // event records subscreen 0.
    screen->onSelected(5);
    screen->onSelected(0);
    QCOMPARE(screen->page, 0);
    QCOMPARE(screen->typedText(), QString());
    QCOMPARE(screen->requestedState, int(STATE_WAIT_DIALOG));
    QCOMPARE(m_Services.m_Events.last().params.last(), (QPair<QString, QVariant>("subscreen", 0)));
}

void TestChatPieWindowProceed::backspace_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("state");
    // On the overview, backspace asks for STATE_BEFORE_BLINK. On a letter page it asks for the
    // wait state, because it also returns to page 0.
    QTest::newRow("on the overview") << 0 << int(STATE_BEFORE_BLINK);
    QTest::newRow("on a letter page") << 2 << int(STATE_WAIT_DIALOG);
}

void TestChatPieWindowProceed::backspace()
{
    QFETCH(int, group);
    QFETCH(int, state);
    m_Services.m_InputTexts.insert(42, QStringLiteral("ДА"));
    auto screen = make();
    if (group)
        screen->onSelected(group);
    // Events from the page change are dropped, so only the backspace event is counted. Its text is
    // the text before the deletion, "ДА".
    m_Services.m_Events.clear();
    screen->onSelected(7);
    QCOMPARE(screen->typedText(), QStringLiteral("Д"));
    QCOMPARE(m_Services.m_InputTexts.value(42), QStringLiteral("Д"));
    QCOMPARE(screen->page, 0);
    QCOMPARE(screen->requestedState, state);
    QCOMPARE(m_Services.m_Events.size(), 1);
    QCOMPARE(m_Services.m_Events.at(0).code, 3001);
    QCOMPARE(m_Services.m_Events.at(0).params,
             (QList<QPair<QString, QVariant>>{{"window", 7}, {"text", QStringLiteral("ДА")}}));
}

void TestChatPieWindowProceed::sendPostsTheTextOnly()
{
    m_Services.m_InputTexts.insert(42, QStringLiteral("ДА"));
    // The edited note for chat 42 matches the text. After the send it is still there, and no
    // prediction request was added: this keyboard leaves both alone.
    m_Services.m_EditedNotes.insert(42, QStringLiteral("ДА"));
    auto screen = make();
    const int predictionsBefore = m_Services.m_Predictions.size();
    screen->onSelected(0);
    QCOMPARE(m_Services.m_SentMessages.size(), 1);
    QCOMPARE(m_Services.m_SentMessages.first().m_TargetText, QStringLiteral("ДА"));
    QCOMPARE(m_Services.m_SentMessages.first().m_TargetId, qint64(42));
    QCOMPARE(m_Services.m_SentMessages.first().m_TargetKind, 2);
    QCOMPARE(screen->typedText(), QString());
    QCOMPARE(m_Root.input, QString());
    QCOMPARE(m_Services.m_InputTexts.value(42), QString());
    QCOMPARE(screen->requestedState, int(STATE_BEFORE_BLINK));
    QCOMPARE(m_Services.m_Predictions.size(), predictionsBefore);
    QCOMPARE(m_Services.m_EditedNotes.value(42), QStringLiteral("ДА"));
}

void TestChatPieWindowProceed::sendWithoutTextOrServerSendsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("server");
    QTest::newRow("empty") << QString() << true;
    // Empty text with a server, or text with no server: in both cases nothing is sent, but the
    // field and the stored text are still emptied.
    QTest::newRow("no server") << QStringLiteral("ДА") << false;
}

void TestChatPieWindowProceed::sendWithoutTextOrServerSendsNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, server);
    m_Services.m_InputTexts.insert(42, text);
    m_Services.m_HasServer = server;
    auto screen = make();
    screen->onSelected(0);
    QVERIFY(m_Services.m_SentMessages.isEmpty());
    QCOMPARE(screen->typedText(), QString());
    QCOMPARE(m_Services.m_InputTexts.value(42), QString());
}

void TestChatPieWindowProceed::emulatedSendShowsTheLineAndNoEvents()
{
    m_Host.m_Config.m_WebEmulator = 1;
    m_Services.m_InputTexts.insert(42, QStringLiteral("<b>"));
    auto screen = make();
    // Trace with the web emulator on: "<b>" is restored, group 1 opens and cell 0 returns,
    // backspace removes ">" leaving "<b", and cell 0 on the overview sends. No events are logged,
    // nothing goes out, and the history shows the line with "<" escaped.
    screen->onSelected(1);
    screen->onSelected(0);
    screen->onSelected(7);
    screen->onSelected(0);
    QVERIFY(m_Services.m_Events.isEmpty());
    QVERIFY(m_Services.m_SentMessages.isEmpty());
    QCOMPARE(m_Services.m_Models.last(), QStringList{QStringLiteral("Я: &lt;b")});
}

QTEST_GUILESS_MAIN(TestChatPieWindowProceed)
#include "tst_chatpiewindowproceed.moc"
#include "moc_ChatKeyboardRoot.cpp"
