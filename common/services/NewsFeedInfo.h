#pragma once

#include <QMetaType>
#include <QString>

// One news feed the patient can read. Filled by WebService, listed by the news-feed screen.
class NewsFeedInfo
{
public:
    NewsFeedInfo() = default;
    NewsFeedInfo(const NewsFeedInfo&) = default;
    NewsFeedInfo& operator=(const NewsFeedInfo&) = default;
    virtual ~NewsFeedInfo();

    qint64 m_Id = 0;
    QString m_FeedName;
    qint64 m_UpToDate = 0;
    qint64 m_NewsCount = 0;
};

Q_DECLARE_METATYPE(NewsFeedInfo)
