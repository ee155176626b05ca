#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QTime>

// One item of a news feed. Filled by WebService, shown by the news screen.
class NewsMessage
{
public:
    NewsMessage() = default;
    NewsMessage(const NewsMessage&) = default;
    NewsMessage& operator=(const NewsMessage&) = default;
    virtual ~NewsMessage();

    qint64 m_Id = 0;
    // Line breaks already turned into "<br>" for the rich-text view.
    QString m_Text;
    QDate m_Date;
    QTime m_Time;
    QString m_Url;
    // Seconds the linked page stays on screen.
    int m_UrlShowTime = 1;
};

Q_DECLARE_METATYPE(NewsMessage)
