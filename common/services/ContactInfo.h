#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVector>

// A contact or a chat of the logged-in user as the server lists it, with its avatar.
// Filled by WebService, copied by value into the screens' lists.
class ContactInfo
{
public:
    ContactInfo() = default;
    ContactInfo(const ContactInfo&) = default;
    ContactInfo& operator=(const ContactInfo&) = default;
    virtual ~ContactInfo();

    qint64 m_Id = 0;
    QString m_ContactName;
    QString m_FirstName;
    QString m_UserName;
    QString m_PictureLink;
    QImage m_Avatar;
    QVector<int> m_AccountTypes;
    qint64 m_OwnReadMark = 0;
    // -1: some messages are unread but not yet counted.
    int m_UnreadCount = 0;
    int m_OwnUserValue = 0;
    QVector<qint64> m_Members;
    // One of WebService::ContactKind.
    int m_Kind = -1;
};

Q_DECLARE_METATYPE(ContactInfo)
