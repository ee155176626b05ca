#pragma once

#include "common/services/ContactInfo.h"

#include <QList>

// The order in which every program lists the server's contacts and chats.
class ContactOrder
{
public:
    // The kinds of ContactInfo::m_Kind.
    static constexpr int KindNotebook = 0;
    static constexpr int KindOpenChat = 1;
    static constexpr int KindChat = 2;
    static constexpr int KindContact = 3;

    // Drops each contact that a two-member chat stands for, then orders by kind: unset (-1),
    // the notebook, open chats, chats, contacts.
    static void sortContacts(QList<ContactInfo>& list);
};
