/*
 * Exercises WebService's loading of contacts and chats against a local HttpPeer that serves canned
 * JSON lists and PNG avatars. Each test starts the peer, registers replies, logs the service in
 * through the ServerFixture helpers and calls GetContacts or GetChats. It then checks both the
 * parsed ContactInfo entries and the requests the peer recorded. Avatars are pictures generated in
 * memory by pngBytes, so a loaded avatar's pixel size shows which picture was fetched. Every test
 * ends with Deinit(true) on the service it created.
 */
#include "common/services/WebService.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"
#include "support/TempWorkDir.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace ServerFixture;

namespace {

// Encodes a size-by-size solid image as PNG in memory; tests compare avatar dimensions against
// this size, so size 3 must load as a 3x3 avatar.
QByteArray pngBytes(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Registers a GET reply at path with a PNG of the given size and an image/png content type, so the
// service can decode it as an avatar.
void servePicture(HttpPeer& peer, const QByteArray& path, int size)
{
    HttpPeerReply picture;
    picture.body = pngBytes(size);
    picture.contentType = "image/png";
    peer.reply("GET", path, picture);
}

// Wraps raw JSON array text in the paged envelope the chat list is read from. The count field
// stays 1 even when the array holds eight entries, and the array is still read through to its last
// element.
QByteArray chatsReply(const QByteArray& results)
{
    return "{\"count\":1,\"results\":" + results + "}";
}

} // namespace

class TestWebServiceContacts : public QObject
{
    Q_OBJECT

private slots:
    void contactsLoadWithAvatarsInGroupOrder();
    void chatsReadEveryKind();
    void singleChatIsReadFromItsPath();
    void pictureSchemeFollowsServer();
    void tokenGoesOnlyToOwnServer();
    void nonWebPictureLinkIsNotFetched();
    void failedListLeavesListEmpty();
};

void TestWebServiceContacts::contactsLoadWithAvatarsInGroupOrder()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // The groups are contacts, my_subscribes, subscribers and others. Entry b is a bare number
    // rather than an object, and anna appears in two groups. The checks below show that non-object
    // entries are skipped, that duplicates across groups are kept, that order follows group order,
    // and that the others group does not reach the list.
    peer.replyJson("GET", "/api/contact/",
                   "{\"status\":\"OK\","
                   "\"contacts\":{\"a\":{\"contact_user\":11,\"contact_username\":\"anna\",\"contact_last_name\":"
                   "\"Ivanova\",\"contact_first_name\":\"Anna\",\"photo_link\":\"a.png\",\"account_types\":[1,3]},"
                   "\"b\":5},"
                   "\"my_subscribes\":{\"x\":{\"contact_user\":12,\"contact_username\":\"boris\"}},"
                   "\"subscribers\":{\"y\":{\"contact_user\":11,\"contact_username\":\"anna\",\"photo_link\":\"a.png\"}},"
                   "\"others\":{\"z\":{\"contact_user\":13}}}");
    servePicture(peer, "/avatar/a.png", 3);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));

    QList<ContactInfo> contacts;
    // The list starts non-empty, so the size of 3 proves GetContacts replaces the content rather
    // than appending to it.
    contacts.append(ContactInfo());
    QVERIFY(service.GetContacts(&contacts));
    QCOMPARE(contacts.size(), 3);
    const ContactInfo& anna = contacts.at(0);
    QCOMPARE(anna.m_Id, qint64(11));
    QCOMPARE(anna.m_UserName, QStringLiteral("anna"));
    // m_ContactName takes the last name, while m_FirstName takes the first name.
    QCOMPARE(anna.m_ContactName, QStringLiteral("Ivanova"));
    QCOMPARE(anna.m_FirstName, QStringLiteral("Anna"));
    QCOMPARE(anna.m_PictureLink, QStringLiteral("a.png"));
    QCOMPARE(anna.m_AccountTypes, (QVector<int>{1, 3}));
    QCOMPARE(anna.m_Kind, int(WebService::KindContact));
    // The 3x3 size matches the picture served at /avatar/a.png, so the relative photo_link was
    // fetched under the server's /avatar/ path.
    QCOMPARE(anna.m_Avatar.size(), QSize(3, 3));

    const ContactInfo& boris = contacts.at(1);
    QCOMPARE(boris.m_Id, qint64(12));
    QVERIFY(boris.m_PictureLink.isEmpty());
    QVERIFY(boris.m_Avatar.isNull());
    // The second anna entry, from subscribers, gets an avatar of its own; this is why a.png is
    // requested twice below.
    QCOMPARE(contacts.at(2).m_Id, qint64(11));
    QVERIFY(!contacts.at(2).m_Avatar.isNull());

    // One list request and one picture request per contact, all with the token.
    QCOMPARE(peer.count("/api/contact/"), 1);
    QCOMPARE(peer.count("/avatar/a.png"), 2);
    // Exactly one request lands on the bare /avatar/ path, where nothing is served. Boris, the one
    // listed contact without a photo_link, is the one left with a null avatar.
    QCOMPARE(peer.count("/avatar/"), 1);
    // The token tok-1 comes from the login done by initAndLogin; avatar fetches on the service's
    // own server carry it.
    QCOMPARE(peer.requests("/avatar/a.png").at(0).header("Authorization"), QByteArray("Token tok-1"));
    service.Deinit(true);
}

void TestWebServiceContacts::chatsReadEveryKind()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // An absolute link back to the peer itself, so the picture fetch goes to the same server that
    // answered the list.
    const QByteArray picture = peer.url().toUtf8() + "/p.png";
    // The eight entries are: an open chat, a closed chat with members and read marks, a deleted
    // chat, one whose deleted value is text, a string id, a missing name, a bare number, and a
    // users map holding text. Only ids 1, 2, 4 and 8 survive, in input order.
    peer.replyJson("GET", "/core/api/chat/",
                   chatsReply("[{\"id\":1,\"name\":\"Open\",\"picture\":\"" + picture + "\",\"opened\":true},"
                              "{\"id\":2,\"name\":\"Family\",\"picture\":\"" + picture + "\",\"opened\":false,"
                              "\"users\":{\"7\":3,\"8\":1,\"x\":2},\"readed\":{\"7\":120,\"8\":5},\"unreaded\":{\"7\":1}},"
                              "{\"id\":3,\"name\":\"Old\",\"picture\":\"\",\"deleted\":true},"
                              "{\"id\":4,\"name\":\"Kept\",\"picture\":\"\",\"deleted\":\"yes\",\"users\":{\"7\":1}},"
                              "{\"id\":\"5\",\"name\":\"Bad id\",\"picture\":\"\"},"
                              "{\"id\":6,\"picture\":\"\"},"
                              "7,"
                              "{\"id\":8,\"name\":\"Text value\",\"picture\":\"\",\"opened\":false,"
                              "\"users\":{\"7\":\"abc\"},\"readed\":{\"8\":4},\"unreaded\":{\"8\":1}}]"));
    servePicture(peer, "/p.png", 2);
    WebService service(QStringLiteral("chat"), nullptr);
    // User id 7 is the logged-in user and the key by which the per-chat users, readed and unreaded
    // maps are looked up.
    QVERIFY(initAndLogin(service, peer, 7));

    QList<ContactInfo> chats;
    QVERIFY(service.GetChats(&chats, 0));
    QCOMPARE(chats.size(), 4);

    const ContactInfo& open = chats.at(0);
    QCOMPARE(open.m_Id, qint64(1));
    QCOMPARE(open.m_Kind, int(WebService::KindOpenChat));
    // An open chat reports -1 unread and copies its name into both the contact name and the user
    // name.
    QCOMPARE(open.m_UnreadCount, -1);
    QCOMPARE(open.m_ContactName, QStringLiteral("Open"));
    QCOMPARE(open.m_UserName, QStringLiteral("Open"));
    QCOMPARE(open.m_Avatar.size(), QSize(2, 2));

    const ContactInfo& family = chats.at(1);
    QCOMPARE(family.m_Kind, int(WebService::KindChat));
    // Members are the keys of users converted to numbers in key order, so the non-numeric key x
    // becomes 0: 7, 8, 0. m_OwnUserValue is users[7] = 3 and the read mark is readed[7] = 120.
    QCOMPARE(family.m_Members, (QVector<qint64>{7, 8, 0}));
    QCOMPARE(family.m_OwnUserValue, 3);
    QCOMPARE(family.m_OwnReadMark, qint64(120));
    // Here unreaded has an entry for user 7 and the count is -1. Compare the chat with id 8, whose
    // unreaded map names only user 8 and whose count is 0.
    QCOMPARE(family.m_UnreadCount, -1);

    const ContactInfo& kept = chats.at(2);
    QCOMPARE(kept.m_Id, qint64(4));
    // A deleted value given as text does not drop the chat, unlike deleted true for id 3. With no
    // opened key the kind is KindNone, and members stay empty even though a users map is present.
    // An empty picture link leaves the avatar null.
    QCOMPARE(kept.m_Kind, int(WebService::KindNone));
    QVERIFY(kept.m_Members.isEmpty());
    QCOMPARE(kept.m_UnreadCount, 0);
    QVERIFY(kept.m_Avatar.isNull());

    const ContactInfo& text = chats.at(3);
    QCOMPARE(text.m_Members, QVector<qint64>{7});
    // A text value under the own user id reads as 0, and with no readed entry for user 7 the read
    // mark is 0 too.
    QCOMPARE(text.m_OwnUserValue, 0);
    QCOMPARE(text.m_OwnReadMark, qint64(0));
    QCOMPARE(text.m_UnreadCount, 0);
    // Both chats share one picture link and each one fetches it, so the peer sees two requests.
    QCOMPARE(peer.count("/p.png"), 2);
    service.Deinit(true);
}

void TestWebServiceContacts::singleChatIsReadFromItsPath()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // A single chat is read from its own path as a bare object, without the count/results
    // envelope.
    peer.replyJson("GET", "/core/api/chat/42/", "{\"id\":42,\"name\":\"Doctors\",\"picture\":\"\",\"opened\":true}");
    peer.replyJson("GET", "/core/api/chat/43/", "{\"id\":43,\"name\":\"Gone\",\"picture\":\"\",\"deleted\":true}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QList<ContactInfo> chats;
    QVERIFY(service.GetChats(&chats, 42));
    QCOMPARE(chats.size(), 1);
    QCOMPARE(chats.at(0).m_UserName, QStringLiteral("Doctors"));
    // A deleted chat still counts as a successful read but yields no entry, and the list left over
    // from id 42 is emptied.
    QVERIFY(service.GetChats(&chats, 43));
    QVERIFY(chats.isEmpty());
    service.Deinit(true);
}

void TestWebServiceContacts::pictureSchemeFollowsServer()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // The link names https with the peer's port. The stored link and the 4x4 avatar below show it
    // was rewritten to peer.url() and fetched there.
    const QByteArray secureLink = "https://127.0.0.1:" + QByteArray::number(peer.port()) + "/p.png";
    peer.replyJson("GET", "/core/api/chat/",
                   chatsReply("[{\"id\":1,\"name\":\"A\",\"picture\":\"" + secureLink + "\",\"opened\":true}]"));
    servePicture(peer, "/p.png", 4);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QList<ContactInfo> chats;
    QVERIFY(service.GetChats(&chats, 0));
    QCOMPARE(chats.size(), 1);
    QCOMPARE(chats.at(0).m_PictureLink, peer.url() + QStringLiteral("/p.png"));
    QCOMPARE(chats.at(0).m_Avatar.size(), QSize(4, 4));
    service.Deinit(true);
}

void TestWebServiceContacts::tokenGoesOnlyToOwnServer()
{
    HttpPeer peer;
    HttpPeer pictures;
    QVERIFY(peer.start());
    QVERIFY(pictures.start());
    // localhost on another port is treated as a server other than the one the service logged into.
    const QByteArray foreign = "http://localhost:" + QByteArray::number(pictures.port()) + "/p.png";
    const QByteArray own = peer.url().toUtf8() + "/p.png";
    peer.replyJson("GET", "/core/api/chat/",
                   chatsReply("[{\"id\":1,\"name\":\"A\",\"picture\":\"" + foreign + "\",\"opened\":true},"
                              "{\"id\":2,\"name\":\"B\",\"picture\":\"" + own + "\",\"opened\":true}]"));
    servePicture(peer, "/p.png", 2);
    servePicture(pictures, "/p.png", 2);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QList<ContactInfo> chats;
    QVERIFY(service.GetChats(&chats, 0));
    QCOMPARE(chats.size(), 2);
    QVERIFY(!chats.at(0).m_Avatar.isNull());
    QCOMPARE(pictures.count("/p.png"), 1);
    // The foreign fetch carries no Authorization header at all, while the fetch from the service's
    // own server still carries the token.
    QVERIFY(pictures.requests("/p.png").at(0).headerValues("Authorization").isEmpty());
    QCOMPARE(peer.requests("/p.png").at(0).header("Authorization"), QByteArray("Token tok-1"));
    // The token is back on the requests that follow.
    QList<ContactInfo> again;
    QVERIFY(service.GetChats(&again, 0));
    // Index 1 is the second list request, made after the foreign picture fetch.
    QCOMPARE(peer.requests("/core/api/chat/").at(1).header("Authorization"), QByteArray("Token tok-1"));
    service.Deinit(true);
}

void TestWebServiceContacts::nonWebPictureLinkIsNotFetched()
{
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("local.png"), pngBytes(2)));
    // A file URL to a real PNG on disk. The null avatar below shows the service did not read it,
    // while the link itself is stored as given.
    const QByteArray fileLink = QUrl::fromLocalFile(dir.filePath(QStringLiteral("local.png"))).toEncoded();
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/core/api/chat/",
                   chatsReply("[{\"id\":1,\"name\":\"A\",\"picture\":\"" + fileLink + "\",\"opened\":true}]"));
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QList<ContactInfo> chats;
    QVERIFY(service.GetChats(&chats, 0));
    QCOMPARE(chats.size(), 1);
    QCOMPARE(chats.at(0).m_PictureLink.toUtf8(), fileLink);
    QVERIFY(chats.at(0).m_Avatar.isNull());
    service.Deinit(true);
}

void TestWebServiceContacts::failedListLeavesListEmpty()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/api/contact/", "{\"status\":\"FAIL\"}");
    HttpPeerReply refused;
    refused.status = 500;
    refused.body = "{}";
    // The contact list fails through a FAIL status in a 200 reply, and the chat list fails through
    // an HTTP 500 status.
    peer.reply("GET", "/core/api/chat/", refused);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QList<ContactInfo> list;
    // Each call starts from a list holding one stale entry, which shows that a failed load empties
    // the list.
    list.append(ContactInfo());
    QVERIFY(!service.GetContacts(&list));
    QVERIFY(list.isEmpty());
    list.append(ContactInfo());
    QVERIFY(!service.GetChats(&list, 0));
    QVERIFY(list.isEmpty());
    // No request reaches the bare /avatar/ path when the contact list fails.
    QCOMPARE(peer.count("/avatar/"), 0);
    service.Deinit(true);
}

QTEST_GUILESS_MAIN(TestWebServiceContacts)
#include "tst_webservicecontacts.moc"
