#include "common/services/ContactOrder.h"

#include <algorithm>

void ContactOrder::sortContacts(QList<ContactInfo>& list)
{
    // Walking backwards lets removeAt run without shifting entries not yet visited; chats are
    // never removed, so each check sees every chat.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).m_Kind != KindContact)
            continue;
        const qint64 id = list.at(i).m_Id;
        const bool standsFor = std::any_of(list.cbegin(), list.cend(), [id](const ContactInfo& c) {
            return c.m_Kind == KindChat && c.m_Members.size() == 2 && c.m_Members.contains(id);
        });
        if (standsFor)
            list.removeAt(i);
    }
    // Stable, so entries of one kind keep the order the server gave them.
    std::stable_sort(list.begin(), list.end(),
                     [](const ContactInfo& a, const ContactInfo& b) { return a.m_Kind < b.m_Kind; });
}
