/*
 * Runs the message history screen: init styles the list, clears it and asks for the current chat's
 * whole history, which onMessages then shows in place of the empty model. requestHistory shows a
 * single emulated line when the web is emulated and does nothing without a server client.
 * onSelected reports the cell unless emulated, then scrolls, opens the chat screen for the
 * scheme's keyboard type, leaves for the contact list or main menu, or raises the alarm.
 */
#include "client/screens/ViewMessagesWindowProceed.h"

#include "client/screens/BaseChatWindowProceed.h"
#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/ContactMessage.h"
#include "common/services/WebService.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>
#include <QStringListModel>

ViewMessagesWindowProceed::ViewMessagesWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_VIEW_MESSAGES;
    rows = 3;
    cols = 3;
    // Six of the nine cells of the 3 x 3 matrix are live, ids 0-5.
    buttonCount = 6;
    singleCell = true;
}

void ViewMessagesWindowProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна с историей сообщений\n");
    styleListScreen(owner->currentScheme(), root);
    // The list is emptied first, so it shows nothing until the history arrives or the emulated
    // line replaces it.
    m_Services->showHistoryModel(new QStringListModel(), false);
    requestHistory();
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

void ViewMessagesWindowProceed::requestHistory()
{
    if (!owner || !m_Services)
        return;
    if (owner->GetConfig().m_WebEmulator != 0) {
        m_Services->showHistoryModel(new QStringListModel({BaseChatWindowProceed::emulatedHistoryLine()}), false);
        return;
    }
    if (!m_Services->hasServerClient())
        return;
    WebServiceMessagesRequest request;
    request.m_ChatId = qint64(m_Services->currentChatId());
    // AllMessages asks for every message of the chat, not the latest few.
    request.m_Recent = AllMessages;
    request.m_ChatKind = m_Services->currentChatKind();
    m_Services->requestMessages(request);
    // The unread messages are requested for the same chat right after the history.
    m_Services->requestUnreadMessages(request.m_ChatId);
}

void ViewMessagesWindowProceed::onMessages(const QList<ContactMessage>& messages)
{
    // Shown without speech; the newest seen message still advances.
    if (m_Services)
        m_Services->showHistoryModel(
            new QStringListModel(BaseChatWindowProceed::historyLines(m_Services, messages, false)), false);
}

void ViewMessagesWindowProceed::onSelected(int id)
{
    if (!owner || !m_Services)
        return;
    const bool emulated = owner->GetConfig().m_WebEmulator != 0;
    if (!emulated)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_VIEW_MESSAGES)},
                                                            {QStringLiteral("stimulId"), id}});
    CLogger* log = owner->logger();
    switch (id) {
    case 0:
        if (log)
            CLogger::Info(log, "Скроллинг вверх (#%i) на экране просмотра истории сообщений\n", id);
        requestedState = STATE_BEFORE_BLINK;
        m_Services->scrollList(true);
        break;
    case 1: {
        const int keyboard = owner->currentScheme().m_KeyboardType;
        if (log)
            CLogger::Info(log,
                          "Выбор кнопки 'перейти к чату' (#%i) на экране просмотра истории сообщений, тип "
                          "клавиатуры: %i\n",
                          id, keyboard);
        // Type 0 opens the chat, 4 the pie chat, any other positive type the three-keyboard chat,
        // so type 2 opens the three-keyboard chat; a negative type stays here.
        if (keyboard == 0)
            owner->showWindow(WINDOW_CHAT);
        else if (keyboard == 4)
            owner->showWindow(WINDOW_CHAT_PIE);
        else if (keyboard > 0)
            // The three-keyboard chat, as the contact list opens it for these types.
            owner->showWindow(WINDOW_THREE_KEYBOARD_CHAT);
        else
            requestedState = STATE_BEFORE_BLINK;
        break;
    }
    case 2:
        if (log)
            CLogger::Info(log, "Скроллинг вниз (#%i) на экране просмотра истории сообщений\n", id);
        requestedState = STATE_BEFORE_BLINK;
        m_Services->scrollList(false);
        break;
    case 3:
        if (log)
            CLogger::Info(log,
                          "Выбор кнопки 'перейти к списку контактов' (#%i) на экране просмотра истории сообщений\n",
                          id);
        // The current chat's edited note is cleared when leaving for the contact list or main
        // menu, but not when opening the chat.
        m_Services->setEditedNote(m_Services->currentChatId(), QString());
        owner->showWindow(WINDOW_CONTACTS);
        break;
    case 4:
        if (log)
            CLogger::Info(log,
                          "Выбор кнопки 'выйти на главный экран' (#%i) на экране просмотра истории сообщений\n", id);
        m_Services->setEditedNote(m_Services->currentChatId(), QString());
        owner->showWindow(WINDOW_MAIN);
        break;
    case 5:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'тревога' (#%i) на экране просмотра истории сообщений\n", id);
        // Only the alarm clears the flashes itself before asking for the message.
        owner->unFlashAllBtns();
        infoText = QCoreApplication::translate("ViewMessagesWindowProceed", "Тревога!!!");
        requestedState = STATE_SHOW_INFO_MESSAGE;
        // The message is shown in emulation too; only the quick action is skipped.
        if (!emulated)
            m_Services->requestQuickAction(6);
        break;
    default:
        // Ids outside 0-5 ask only for STATE_BEFORE_BLINK.
        requestedState = STATE_BEFORE_BLINK;
        break;
    }
}
