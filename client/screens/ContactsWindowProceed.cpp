/*
 * Shows the shell's contact list as pages of 18 cells. On every page cells 5, 11 and 17 are scroll
 * up, exit and scroll down, and the other 15 take contacts in list order. buildPages also hands
 * the avatar list to the image provider. showPage pushes one stored page into QML. onSelected
 * scrolls the pages, exits, or passes a contact to openContact, which sets the current chat and
 * opens the keyboard of the work scheme. Unread counters live in the stored cells. They are
 * redrawn in QML only while this screen is shown and the page is the current one.
 */
#include "client/screens/ContactsWindowProceed.h"

#include "client/ContactList.h"
#include "client/screens/ClientScreenServices.h"
#include "client/screens/NotesStorage.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>

#include <climits>

namespace {

bool isNotebook(const ContactInfo& contact)
{
    return contact.m_Id == ContactList::NotebookId;
}

// Keeps the low 32 bits of the id. For example, 0x100000005 gives 5.
int lowHalf(qint64 id)
{
    return int(quint32(quint64(id) & 0xFFFFFFFFu));
}

// Builds the cell caption from the first name, followed by a space and the contact name when that
// is not empty.
QString label(const ContactInfo& contact)
{
    QString text = contact.m_FirstName;
    if (!contact.m_ContactName.isEmpty())
        text += QLatin1Char(' ') + contact.m_ContactName;
    return text;
}

} // namespace

ContactsWindowProceed::ContactsWindowProceed(ScreenHost* host, ClientScreenServices* services,
                                             const QList<ContactInfo>* contacts)
    : ClientScreenProceed(host, services)
    , m_Contacts(contacts)
{
    windowId = WINDOW_CONTACTS;
    rows = 3;
    cols = 6;
    buttonCount = 0;
    singleCell = true;
    buildPages();
}

QObject* ContactsWindowProceed::shownRoot()
{
    if (!m_Services || m_Services->shownWindowId() != windowId)
        return nullptr;
    return m_Services->rootObject();
}

bool ContactsWindowProceed::forwarding() const
{
    return m_Services && m_Services->forwardedNoteIndex() != -1;
}

void ContactsWindowProceed::buildPages()
{
    if (!owner || !m_Contacts)
        return;
    // Picture 0 is the unknown-contact image. Avatars follow in list order with the notebook
    // skipped, so the k-th non-notebook contact's avatar is image k.
    QList<QImage> pictures{QImage(QStringLiteral(":/PICTURES/unknown_contact.svg"))};
    for (const ContactInfo& contact : *m_Contacts) {
        if (!isNotebook(contact))
            pictures.append(contact.m_Avatar);
    }
    if (m_Services)
        m_Services->setContactPictures(pictures);

    const bool emulated = owner->GetConfig().m_WebEmulator != 0;
    const int count = m_Contacts->size();
    // Rounds up. For example, 31 contacts give (31+14)/15 = 3 pages, and no contacts give no pages
    // at all.
    const int pageCount = (count + ContactsPerPage - 1) / ContactsPerPage;
    QList<QList<Cell>> built;
    int next = 0;
    int picture = 1;
    for (int p = 0; p < pageCount; ++p) {
        QList<Cell> page;
        // Cells after the last contact keep the default CellEmpty type.
        for (int i = 0; i < CellsPerPage; ++i) {
            Cell cell;
            if (i == ScrollUpCell) {
                cell.type = CellScrollUp;
            } else if (i == ExitCell) {
                cell.type = CellExit;
            } else if (i == ScrollDownCell) {
                cell.type = CellScrollDown;
            } else if (next < count) {
                cell.type = CellContact;
                // The picture counter stays in step with the avatar list only while the first cell
                // of page 0 holds the notebook. With the emulator on, every contact shows picture
                // 0.
                cell.contact = m_Contacts->at(next++);
                // The notebook comes first and has no avatar of its own.
                if (emulated || (p == 0 && i == 0))
                    cell.pictureIndex = 0;
                else
                    cell.pictureIndex = picture++;
            }
            page.append(cell);
        }
        built.append(page);
    }
    // currentPage is left unchanged. showPage and onSelected both check it against the new page
    // count.
    pages = built;
}

void ContactsWindowProceed::init()
{
    // showPage ignores a page that does not exist. With no contacts the cells are therefore left
    // as they were, and the logged buttonCount is unchanged.
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна списка контактов\n");
    applyWorkSchemeToScreen(WINDOW_CONTACTS, owner->currentScheme(), root, 0);
    showPage(currentPage);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

void ContactsWindowProceed::showPage(int page)
{
    if (!owner || page < 0 || page >= pages.size())
        return;
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root)
        return;
    // Clears every marker first, so no counter from the previous page remains.
    callQmlFunction(root, "clearAllUnreadedMessages");
    buttonCount = 0;
    const QList<Cell>& cells = pages.at(page);
    const bool first = page == 0;
    const bool last = page == pages.size() - 1;
    for (const Cell& cell : cells) {
        // The QML button id is the cell's position in the page, which is the id that onSelected
        // uses to index the page.
        const int btnId = buttonCount;
        switch (cell.type) {
        case CellContact: {
            const QString picture =
                isNotebook(cell.contact)
                    ? QStringLiteral("qrc:/PICTURES/Zametki.png")
                    : QStringLiteral("image://contactsimageprovider/%1").arg(cell.pictureIndex);
            callQmlFunction(root, "setButton", {btnId, true, int(CellContact), 0, label(cell.contact), picture});
            callQmlFunction(root, "setUnreadedMessagesCount", {btnId, cell.contact.m_UnreadCount});
            break;
        }
        case CellScrollUp:
            // The scroll arrows get state 2 at the ends of the list (up on the first page, down on
            // the last) and 0 otherwise. Empty cells are sent as disabled.
            callQmlFunction(root, "setButton", {btnId, true, cell.type, first ? 2 : 0, QStringLiteral(" "),
                                                QStringLiteral(" ")});
            break;
        case CellScrollDown:
            callQmlFunction(root, "setButton", {btnId, true, cell.type, last ? 2 : 0, QStringLiteral(" "),
                                                QStringLiteral(" ")});
            break;
        case CellExit:
            callQmlFunction(root, "setButton", {btnId, true, cell.type, 0, QStringLiteral(" "), QStringLiteral(" ")});
            break;
        default:
            callQmlFunction(root, "setButton", {btnId, false, cell.type, 0, QStringLiteral(" "), QStringLiteral(" ")});
            break;
        }
        ++buttonCount;
    }
    // Updated only after a page was actually drawn.
    currentPage = page;
}

void ContactsWindowProceed::onSelected(int id)
{
    if (!owner)
        return;
    if (currentPage < 0 || currentPage >= pages.size()) {
        // No contacts, so no page: nothing to act on, and flashing goes on.
        requestedState = STATE_BEFORE_BLINK;
        return;
    }
    QList<Cell>& page = pages[currentPage];
    if (id < 0 || id >= page.size())
        return;
    // Unless the web service is emulated, every chosen cell is reported with its position before
    // anything else happens.
    if (owner->GetConfig().m_WebEmulator == 0 && m_Services)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_CONTACTS)},
                                                            {QStringLiteral("stimulId"), id}});
    CLogger* log = owner->logger();
    const int keyboard = owner->currentScheme().m_KeyboardType;
    Cell& cell = page[id];
    switch (cell.type) {
    case CellScrollUp:
        if (currentPage > 0) {
            if (log)
                CLogger::Info(log, "Скроллинг списка контактов вверх (#%i)\n", id);
            showPage(currentPage - 1);
        }
        // The window is shown again whether or not the page changed.
        owner->showWindow(WINDOW_CONTACTS);
        return;
    case CellScrollDown:
        if (currentPage < pages.size() - 1) {
            if (log)
                CLogger::Info(log, "Скроллинг списка контактов вниз (#%i)\n", id);
            showPage(currentPage + 1);
        }
        owner->showWindow(WINDOW_CONTACTS);
        return;
    case CellExit:
        // Exit normally goes to the main screen. While a note is being forwarded, it cancels the
        // forward and returns to the notes.
        if (!forwarding()) {
            if (log)
                CLogger::Info(log, "Выбор кнопки выхода на основной экран (#%i)\n", id);
            owner->showWindow(WINDOW_MAIN);
        } else {
            m_Services->setForwardedNoteIndex(-1);
            if (log)
                CLogger::Info(log, "Выбор кнопки выхода на экран выбора заметки (#%i)\n", id);
            owner->showWindow(WINDOW_NOTES);
        }
        return;
    case CellContact:
        break;
    default:
        requestedState = STATE_BEFORE_BLINK;
        return;
    }

    const bool notebook = isNotebook(cell.contact);
    if (notebook) {
        // Keyboard type 4, the one that opens the sector chat, refuses the notebook. This check
        // comes before the forwarding check, so it applies in both cases.
        if (keyboard == 4) {
            if (log)
                CLogger::Info(log,
                              "Выбор контакта для переадресации заметки (выбран контакт 'Заметки') для секторальной "
                              "клавиатуры заблокировано (#%i)\n",
                              id);
            infoText = QCoreApplication::translate("ContactsWindowProceed", "Выберите другого пользователя");
            requestedState = STATE_SHOW_INFO_MESSAGE;
            return;
        }
        // Without a forward the notebook opens the notes list. With a forward it falls through and
        // opens the notebook chat.
        if (!forwarding()) {
            if (log)
                CLogger::Info(log, "Выбор контакта (выбран контакт 'Заметки') (#%i)\n", id);
            owner->showWindow(WINDOW_NOTES);
            return;
        }
        if (log)
            CLogger::Info(log, "Выбор контакта для переадресации заметки (выбран контакт 'Заметки') (#%i)\n", id);
    }
    openContact(id, cell, notebook);
}

// Works on the chat id, which is the low half of the contact id. A forwarded note becomes the
// chat's unsent text only when it is not empty. It is always recorded as the edited note, and the
// forward is then cleared.
void ContactsWindowProceed::openContact(int id, Cell& cell, bool notebook)
{
    CLogger* log = owner->logger();
    const int keyboard = owner->currentScheme().m_KeyboardType;
    const ContactInfo& contact = cell.contact;
    const int chatId = lowHalf(contact.m_Id);
    if (!forwarding()) {
        if (log)
            CLogger::Info(log, "Выбор контакта (#%i), использование клавиатуры: #%i\n", id, keyboard);
    } else {
        if (log)
            CLogger::Info(log, "Выбор контакта для переадресации заметки (#%i), использование клавиатуры: #%i\n", id,
                          keyboard);
        const qint64 index = m_Services->forwardedNoteIndex();
        // The index bounds guard only the conversion to int.
        const QString note = index >= 0 && index <= INT_MAX ? m_Services->notes().at(int(index)) : QString();
        if (!note.isEmpty())
            m_Services->setChatInputText(chatId, note);
        m_Services->setEditedNote(chatId, note);
        m_Services->setForwardedNoteIndex(-1);
    }
    // A non-notebook contact with id 0 opens nothing and flashing resumes. Any forward has already
    // been used up by this point.
    if (contact.m_Id == 0 && !notebook) {
        requestedState = STATE_BEFORE_BLINK;
        return;
    }
    // Clears the counter only in the stored cell. The QML marker changes at the next showPage.
    cell.contact.m_UnreadCount = 0;
    if (m_Services) {
        // A contact kind outside 1-3 keeps the chat kind that is current now.
        const int kind = contact.m_Kind >= 1 && contact.m_Kind <= 3 ? contact.m_Kind : m_Services->currentChatKind();
        m_Services->setCurrentChat(chatId, kind, label(contact));
    }
    // The notebook always opens the notes chat. Otherwise keyboard type 0 opens the matrix, 4
    // opens the sector keyboard and any other positive type opens the three-keyboard chat. A
    // negative type resumes flashing.
    if (notebook)
        owner->showWindow(WINDOW_CHAT_NOTES);
    else if (keyboard == 0)
        owner->showWindow(WINDOW_CHAT);
    else if (keyboard == 4)
        owner->showWindow(WINDOW_CHAT_PIE);
    else if (keyboard > 0)
        owner->showWindow(WINDOW_THREE_KEYBOARD_CHAT);
    else
        requestedState = STATE_BEFORE_BLINK;
}

// Updates every cell with this id on every page. A kind-1 contact is set to -1, and any other adds
// one, so 2 becomes 3.
void ContactsWindowProceed::onNewMessage(qint64 id)
{
    // Another screen's root may be loaded: only the shown list gets its markers changed.
    QObject* root = shownRoot();
    for (int p = 0; p < pages.size(); ++p) {
        QList<Cell>& page = pages[p];
        for (int i = 0; i < page.size(); ++i) {
            Cell& cell = page[i];
            if (cell.type != CellContact || cell.contact.m_Id != id)
                continue;
            if (cell.contact.m_Kind == 1)
                cell.contact.m_UnreadCount = -1;
            else
                cell.contact.m_UnreadCount += 1;
            if (p == currentPage && root)
                callQmlFunction(root, "setUnreadedMessagesCount", {i, cell.contact.m_UnreadCount});
        }
    }
}

// Contacts missing from the map keep their counts. Each value is narrowed to int.
void ContactsWindowProceed::setUnreadCounts(const QMap<quint64, qint64>& counts)
{
    // Another screen's root may be loaded: only the shown list gets its markers changed.
    QObject* root = shownRoot();
    for (int p = 0; p < pages.size(); ++p) {
        QList<Cell>& page = pages[p];
        for (int i = 0; i < page.size(); ++i) {
            Cell& cell = page[i];
            if (cell.type != CellContact)
                continue;
            const auto it = counts.constFind(quint64(cell.contact.m_Id));
            if (it == counts.constEnd())
                continue;
            cell.contact.m_UnreadCount = int(it.value());
            if (p == currentPage && root)
                callQmlFunction(root, "setUnreadedMessagesCount", {i, cell.contact.m_UnreadCount});
        }
    }
}
