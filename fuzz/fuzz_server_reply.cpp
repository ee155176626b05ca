// The server's replies (JSON, and for some requests the HTTP header lines before it) as each
// request of WebService reads them, from the bytes its transfer delivered.
//
// The first byte picks the request, the second the size of the pieces the reply arrives in;
// the rest is the reply.

#include "fuzz/WebServiceFeed.h"

#include <QMap>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WebServiceFeed::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int request = data[0] % 14;
    static const int PieceSizes[] = {1, 3, 16, 256, 1024, 16384, 65536, 1 << 20};
    const QByteArray reply = FuzzSupport::Bytes(data + 2, size - 2);

    WebServiceFeed feed(reply, PieceSizes[data[1] & 7], request != 0);
    WebService& service = feed.service();
    switch (request) {
    case 0:
        service.Login(QStringLiteral("user"), QStringLiteral("password"));
        break;
    case 1:
        service.GetUserInfo();
        break;
    case 2: {
        QList<ContactInfo> contacts;
        service.GetContacts(&contacts);
        break;
    }
    case 3: {
        QList<ContactInfo> chats;
        service.GetChats(&chats, 0);
        break;
    }
    case 4: {
        QList<ContactInfo> chats;
        service.GetChats(&chats, 7);
        break;
    }
    case 5: {
        QList<ContactMessage> messages;
        service.GetMessages(7, 20, &messages);
        break;
    }
    case 6: {
        QList<NewsMessage> news;
        service.GetNews(3, &news);
        break;
    }
    case 7: {
        QList<NewsFeedInfo> feeds;
        service.GetNewsFeeds(&feeds);
        break;
    }
    case 8: {
        QMap<quint64, quint64> unread;
        service.GetUnreadNews(&unread);
        break;
    }
    case 9: {
        QMap<quint64, qint64> unread;
        service.GetUnreadMessages(&unread);
        break;
    }
    case 10: {
        WebServiceTextRequest message;
        message.m_TargetId = 7;
        message.m_TargetKind = WebService::KindChat;
        message.m_TargetText = QStringLiteral("hello");
        service.SendMessage(message);
        break;
    }
    case 11: {
        QStringList predictions;
        bool endOfWord = false;
        QString lastWord;
        service.GetPredictions(QStringLiteral("hel"), &predictions, &endOfWord, &lastWord);
        break;
    }
    case 12:
        service.SendQuickAction(1);
        break;
    case 13:
        service.SendEventNow(42, WebService::EventScreenChange, QByteArrayLiteral("{\"screen\":1}"));
        break;
    }
    return 0;
}
