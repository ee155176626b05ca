#pragma once

#include "common/services/ContactOrder.h"

#include <QList>
#include <QMap>
#include <QString>

// The rules of the shared contact list that the chat client's main window keeps: its order,
// the notebook entry, the unread counters and where a new-message notice goes.
class ContactList : public ContactOrder
{
public:
    // The notebook pseudo-contact's id: high half FFFFC0DE, low half DEADBEEF.
    static constexpr qint64 NotebookId = -69411525509393LL;

    static ContactInfo notebook(const QString& name);

    // Stores the low 32 bits of each count in the entries whose id is a key; chatsOnly limits
    // that to chats and open chats.
    static void applyUnread(QList<ContactInfo>& list, const QMap<quint64, qint64>& unread, bool chatsOnly);
    // Sum of the unread counters; counters of -1 (not yet counted) are left out.
    static int unreadSum(const QList<ContactInfo>& list);

    // What a new-message notice for id does while window currentWindow shows currentChatId.
    struct NewMessageRoute
    {
        bool playSound = false;
        // The chat screen (0 or 7) or the message screen (4) reloads its history.
        bool reloadChatHistory = false;
        bool reloadMessageHistory = false;
        bool requestUnread = false;
    };
    static NewMessageRoute routeNewMessage(const QList<ContactInfo>& list, qint64 id, int currentWindow,
                                           int currentChatId);
};
