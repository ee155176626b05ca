/*
 * Static helpers for the chat client's contact list. They make the notebook pseudo-entry, copy
 * server unread counts onto entries, total them, and decide what a new-message notice does given
 * the window and chat on screen. None keeps state; callers own the list they pass in.
 */
#include "client/ContactList.h"

#include "engine/screen/MainWindowProceedAbstract.h"


namespace {

// The windows that show one chat's conversation.
bool isChatWindow(int window)
{
    return window == WINDOW_CHAT || window == WINDOW_THREE_KEYBOARD_CHAT || window == WINDOW_CHAT_PIE
           || window == WINDOW_CHAT_PIE_SHOW;
}

} // namespace

ContactInfo ContactList::notebook(const QString& name)
{
    ContactInfo info;
    info.m_FirstName = name;
    info.m_Id = NotebookId;
    info.m_UnreadCount = 0;
    info.m_Kind = ContactOrder::KindNotebook;
    return info;
}

void ContactList::applyUnread(QList<ContactInfo>& list, const QMap<quint64, qint64>& unread, bool chatsOnly)
{
    for (ContactInfo& c : list) {
        if (chatsOnly && c.m_Kind != ContactOrder::KindChat && c.m_Kind != ContactOrder::KindOpenChat)
            continue;
        const auto it = unread.constFind(quint64(c.m_Id));
        if (it == unread.constEnd())
            continue;
        // Only the low 32 bits of the count are kept, read as int: 0x100000005 becomes 5.
        const int count = int(quint32(quint64(it.value())));
        if (c.m_UnreadCount != count)
            c.m_UnreadCount = count;
    }
}

int ContactList::unreadSum(const QList<ContactInfo>& list)
{
    qint64 sum = 0;
    for (const ContactInfo& c : list) {
        if (c.m_UnreadCount != -1)
            sum += c.m_UnreadCount;
    }
    // Summed in 64 bits and clamped, so many large counters cannot wrap the int result.
    return int(qBound<qint64>(INT_MIN, sum, INT_MAX));
}

ContactList::NewMessageRoute ContactList::routeNewMessage(const QList<ContactInfo>& list, qint64 id,
                                                          int currentWindow, int currentChatId)
{
    NewMessageRoute route;
    const auto it = std::find_if(list.cbegin(), list.cend(), [id](const ContactInfo& c) { return c.m_Id == id; });
    const bool shown = isChatWindow(currentWindow) && qint64(currentChatId) == id;
    // Ids missing from the list always sound; listed ones sound only when they are chats not on
    // screen.
    route.playSound = it == list.cend() || (it->m_Kind == ContactOrder::KindChat && !shown);
    // The open chat reloads its own history on the chat or pie chat screen, or the message history
    // on the message view. Every other case, the pie-show and three-keyboard chat windows
    // included, asks for unread counts instead.
    if (qint64(currentChatId) == id) {
        if (currentWindow == WINDOW_CHAT || currentWindow == WINDOW_CHAT_PIE) {
            route.reloadChatHistory = true;
            return route;
        }
        if (currentWindow == WINDOW_VIEW_MESSAGES) {
            route.reloadMessageHistory = true;
            return route;
        }
    }
    route.requestUnread = true;
    return route;
}
