/*
 * Tests the static ContactList helpers on ContactInfo lists built with entry(). The helpers sort
 * contacts and chats by kind, make the notebook entry and apply the server's unread counts. They
 * also sum unread messages and decide how a new message is handled given the open window and the
 * chat shown. Each test compares only ids or the returned fields.
 */
#include "client/ContactList.h"
#include "engine/screen/MainWindowProceedAbstract.h"

#include <QtTest>

class TestContactList : public QObject
{
    Q_OBJECT

private slots:
    void twoMemberChatStandsForItsContact();
    void orderedByKindUnsetFirst();
    void notebookEntry();
    void unreadCountersFollowTheServer();
    void unreadSumLeavesOutUncounted();
    void newMessageGoesWhereTheChatIsShown_data();
    void newMessageGoesWhereTheChatIsShown();
};

namespace {

// Sets only id, kind, members and unread count; all other fields keep their defaults.
ContactInfo entry(qint64 id, int kind, QVector<qint64> members = {}, int unread = 0)
{
    ContactInfo c;
    c.m_Id = id;
    c.m_Kind = kind;
    c.m_Members = members;
    c.m_UnreadCount = unread;
    return c;
}

// Reduces a list to its ids so that order and membership can be compared at once.
QList<qint64> ids(const QList<ContactInfo>& list)
{
    QList<qint64> out;
    for (const ContactInfo& c : list)
        out << c.m_Id;
    return out;
}

} // namespace

void TestContactList::twoMemberChatStandsForItsContact()
{
    QList<ContactInfo> list{entry(11, 3), entry(12, 3), entry(13, 3), entry(20, 2, {7, 11}),
                            entry(21, 2, {7, 12, 13}), entry(22, 1, {7, 13})};
    // Kind orders the result: chat 22 of kind 1, then the kind-2 chats 20 and 21, then the kind-3
    // contacts that remain.
    ContactList::sortContacts(list);
    // 11 has a one-to-one chat; 12 only a larger chat; 13's two-member chat is an open one.
    QCOMPARE(ids(list), (QList<qint64>{22, 20, 21, 12, 13}));
}

void TestContactList::orderedByKindUnsetFirst()
{
    QList<ContactInfo> list{entry(1, 3), entry(2, 2), entry(3, 1), entry(4, 0), entry(5, -1)};
    ContactList::sortContacts(list);
    // Kinds -1, 0, 1, 2, 3 come out in ascending order, so an unset kind sorts first.
    QCOMPARE(ids(list), (QList<qint64>{5, 4, 3, 2, 1}));
}

void TestContactList::notebookEntry()
{
    const ContactInfo notebook = ContactList::notebook(QStringLiteral("Блокнот"));
    // The notebook's id is a fixed 64-bit constant, compared as unsigned so its top bit does not
    // make it negative.
    QCOMPARE(quint64(notebook.m_Id), Q_UINT64_C(0xFFFFC0DEDEADBEEF));
    QCOMPARE(notebook.m_Kind, 0);
    QCOMPARE(notebook.m_UnreadCount, 0);
    QCOMPARE(notebook.m_FirstName, QStringLiteral("Блокнот"));
}

void TestContactList::unreadCountersFollowTheServer()
{
    QList<ContactInfo> list{entry(1, 2), entry(2, 1), entry(3, 3), entry(4, 2, {}, 5)};
    // The value for id 2 does not fit in 32 bits. Entry 2 reads 7, so only the low 32 bits reach
    // m_UnreadCount.
    const QMap<quint64, qint64> unread{{1, 4}, {2, Q_INT64_C(0x100000007)}, {3, 9}};
    QList<ContactInfo> chats = list;
    // With true, the kind-3 entry 3 ends at 0 despite the 9 in the map, and entry 4, missing from
    // the map, keeps its 5. With false, entry 3 takes the 9.
    ContactList::applyUnread(chats, unread, true);
    QCOMPARE(chats.at(0).m_UnreadCount, 4);
    QCOMPARE(chats.at(1).m_UnreadCount, 7);
    QCOMPARE(chats.at(2).m_UnreadCount, 0);
    QCOMPARE(chats.at(3).m_UnreadCount, 5);
    ContactList::applyUnread(list, unread, false);
    QCOMPARE(list.at(2).m_UnreadCount, 9);
}

void TestContactList::unreadSumLeavesOutUncounted()
{
    QCOMPARE(ContactList::unreadSum({}), 0);
    // 3 + 4 = 7: the -1 count is left out instead of being subtracted, and an empty list sums to
    // 0.
    QCOMPARE(ContactList::unreadSum({entry(1, 2, {}, 3), entry(2, 2, {}, -1), entry(3, 1, {}, 4)}), 7);
}

void TestContactList::newMessageGoesWhereTheChatIsShown_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("chat");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("chatHistory");
    QTest::addColumn<bool>("messageHistory");
    QTest::addColumn<bool>("unread");

    QTest::newRow("open chat in chat screen") << qint64(20) << int(WINDOW_CHAT) << 20 << false << true << false
                                              << false;
    QTest::newRow("open chat in pie chat") << qint64(20) << int(WINDOW_CHAT_PIE) << 20 << false << true << false
                                           << false;
    QTest::newRow("chat in message screen") << qint64(20) << int(WINDOW_VIEW_MESSAGES) << 20 << true << false
                                            << true << false;
    QTest::newRow("shown in three-keyboard chat") << qint64(20) << int(WINDOW_THREE_KEYBOARD_CHAT) << 20 << false
                                                  << false << false << true;
    // A message for chat 21 while chat 20 is shown reloads no history but plays a sound and asks
    // for the unread counts.
    QTest::newRow("another chat") << qint64(21) << int(WINDOW_CHAT) << 20 << true << false << false << true;
    QTest::newRow("contact makes no sound") << qint64(11) << int(WINDOW_MAIN) << -1 << false << false << false
                                            << true;
    QTest::newRow("open chat makes no sound") << qint64(22) << int(WINDOW_MAIN) << -1 << false << false << false
                                              << true;
    // A sender not in the list still plays a sound and asks for unread counts.
    QTest::newRow("unknown sender") << qint64(99) << int(WINDOW_MAIN) << -1 << true << false << false << true;
    // Id -5 is found in the list and matches the shown chat -5, so it is handled like the open
    // chat.
    QTest::newRow("negative id matches after sign extension")
        << qint64(-5) << int(WINDOW_CHAT) << -5 << false << true << false << false;
}

void TestContactList::newMessageGoesWhereTheChatIsShown()
{
    QFETCH(qint64, id);
    QFETCH(int, window);
    QFETCH(int, chat);
    QFETCH(bool, sound);
    QFETCH(bool, chatHistory);
    QFETCH(bool, messageHistory);
    QFETCH(bool, unread);
    const QList<ContactInfo> list{entry(11, 3), entry(20, 2), entry(21, 2), entry(22, 1), entry(-5, 2)};
    // chat is the id of the chat on screen, -1 where none is shown; the route returns four
    // independent flags.
    const auto route = ContactList::routeNewMessage(list, id, window, chat);
    QCOMPARE(route.playSound, sound);
    QCOMPARE(route.reloadChatHistory, chatHistory);
    QCOMPARE(route.reloadMessageHistory, messageHistory);
    QCOMPARE(route.requestUnread, unread);
}

QTEST_GUILESS_MAIN(TestContactList)
#include "tst_contactlist.moc"
