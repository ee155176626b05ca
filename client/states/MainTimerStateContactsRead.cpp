#include "client/states/MainTimerStateContactsRead.h"

#include "client/ContactList.h"
#include "client/ServerDataHost.h"
#include "common/services/WebService.h"
#include "engine/screen/MainWindowProceedAbstract.h"

#include <QCoreApplication>

namespace {

// The texts are marked here under this state's own context: inside its members a bare tr()
// would look them up under the base class's.
const char* const Context = "MainTimerStateContactsRead";
const char* const LoadingText = QT_TRANSLATE_NOOP("MainTimerStateContactsRead", "Загрузка информации с сервера...");
const char* const NotebookText = QT_TRANSLATE_NOOP("MainTimerStateContactsRead", "Блокнот");
const char* const ConnectingText = QT_TRANSLATE_NOOP("MainTimerStateContactsRead", "Идет подключение к ЭЭГ");
const char* const NoContactsText = QT_TRANSLATE_NOOP(
    "MainTimerStateContactsRead", "Не могу получить список контактов.\nПроверьте соединение и перезапустите программу.");
const char* const NoChatsText = QT_TRANSLATE_NOOP(
    "MainTimerStateContactsRead", "Не могу получить список чатов.\nПроверьте соединение и перезапустите программу.");
const char* const NoUnreadText = QT_TRANSLATE_NOOP(
    "MainTimerStateContactsRead",
    "Не могу получить информацию о сообщениях.\nПроверьте соединение и перезапустите программу.");
const char* const NoFeedsText = QT_TRANSLATE_NOOP(
    "MainTimerStateContactsRead",
    "Не могу получить информацию о новостных каналах.\nПроверьте соединение и перезапустите программу.");

QString text(const char* source)
{
    return QCoreApplication::translate(Context, source);
}

} // namespace

MainTimerStateContactsRead::MainTimerStateContactsRead(MainWindowProceedAbstract* owner)
    : MainTimerStateBase(owner)
{
}

void MainTimerStateContactsRead::fail(const char* message)
{
    owner->setErrorText(text(message));
    owner->requestedState = STATE_SHOW_ERROR;
}

void MainTimerStateContactsRead::tick()
{
    ScreenHost* h = host();
    if (!h)
        return;
    if (!dialogShown) {
        h->showDialog(text(LoadingText));
        dialogShown = true;
    }
    if (delayTicks > 1) {
        --delayTicks;
        return;
    }
    auto* data = dynamic_cast<ServerDataHost*>(h);
    WebService* service = data ? data->serverClient() : nullptr;
    if (!service)
        return;

    QList<ContactInfo> contacts;
    if (!service->GetContacts(&contacts)) {
        fail(NoContactsText);
        return;
    }
    QList<ContactInfo> chats;
    if (!service->GetChats(&chats, 0)) {
        fail(NoChatsText);
        return;
    }
    contacts.append(chats);
    service->GetUserInfo();
    QMap<quint64, qint64> unread;
    if (!service->GetUnreadMessages(&unread)) {
        fail(NoUnreadText);
        return;
    }
    ContactList::applyUnread(contacts, unread, false);
    contacts.prepend(ContactList::notebook(text(NotebookText)));
    ContactList::sortContacts(contacts);
    data->setContacts(contacts);

    QList<NewsFeedInfo> feeds;
    if (!service->GetNewsFeeds(&feeds)) {
        fail(NoFeedsText);
        return;
    }
    data->setNewsFeeds(feeds);
    h->showDialog(text(ConnectingText));
    owner->requestedState = STATE_CONNECT_EEG;
    data->setOnline(true);
}
