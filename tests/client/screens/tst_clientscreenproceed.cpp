/*
 * Checks construction of a RecordingClientScreen on a FakeScreenHost: one built for the chat
 * window must hold the four quick phrases in their fixed order and answer isChatWindow, while one
 * built for the contacts window must not.
 */
#include "support/client/RecordingClientScreen.h"
#include "support/engine/FakeScreenHost.h"

#include <QtTest>

class tst_ClientScreenProceed : public QObject
{
    Q_OBJECT

private slots:
    void constructionSetsTheChatScreensStart();
};

void tst_ClientScreenProceed::constructionSetsTheChatScreensStart()
{
    FakeScreenHost host;
    RecordingClientScreen screen(&host, WINDOW_CHAT, 5, 9);
    QCOMPARE(screen.quickPhrases,
             (QStringList{QStringLiteral("ПРИВЕТ!"), QStringLiteral("КАК ДЕЛА?"), QStringLiteral("ОТЛИЧНО"),
                          QStringLiteral("ПОКА")}));
    QVERIFY(screen.isChatWindow());
    RecordingClientScreen contacts(&host, WINDOW_CONTACTS, 2, 2);
    QVERIFY(!contacts.isChatWindow());
}

QTEST_GUILESS_MAIN(tst_ClientScreenProceed)
#include "tst_clientscreenproceed.moc"
