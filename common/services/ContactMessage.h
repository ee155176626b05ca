#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTime>

// One message of a chat as the server returns it. Filled by WebService, shown by the
// message screens.
class ContactMessage
{
public:
    ContactMessage() = default;
    ContactMessage(const ContactMessage&) = default;
    ContactMessage& operator=(const ContactMessage&) = default;
    virtual ~ContactMessage();

    bool m_Flag = true;
    QString m_Text;
    QString m_TranslatedText;
    QDate m_Date;
    QTime m_Time;
    bool m_Own = false;
    QString m_Author;
    qint64 m_Id = 0;
};

Q_DECLARE_METATYPE(ContactMessage)
