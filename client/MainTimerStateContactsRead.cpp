/*
 * A timer state that shows a loading dialog, then in one tick fetches contacts, chats, user info,
 * unread counts and news feeds from the web service. It stores them in the host and moves the
 * screen on to connecting the EEG. Any failed request sets a translated error text and the error
 * state instead.
 */
#include "MainTimerStateContactsRead.h"

#include "ContactList.h"
#include "MainWindowProceedAbstract.h"
#include "ServerDataHost.h"
#include "common/services/WebService.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MainTimerStateContactsRead", text);
}

} // namespace

MainTimerStateContactsRead::MainTimerStateContactsRead(MainWindowProceedAbstract* owner)
    : MainTimerStateBase(owner)
{
}

void MainTimerStateContactsRead::fail(const char* text)
{
    owner->setErrorText(tr(text));
    owner->requestedState = STATE_SHOW_ERROR;
}

void MainTimerStateContactsRead::tick()
{
    ScreenHost* h = host();
    if (!h)
        return;
    if (!dialogShown) {
        h->showDialog(tr("Загрузка информации с сервера..."));
        dialogShown = true;
    }
    // The fetch waits while delayTicks is above 1: starting from 3 it runs on the third tick,
    // after the dialog has had two ticks on screen.
    if (delayTicks > 1) {
        --delayTicks;
        return;
    }
    auto* data = dynamic_cast<ServerDataHost*>(h);
    WebService* service = data ? data->serverClient() : nullptr;
    // A host without a server client tries again on the next tick.
    if (!service)
        return;

    QList<ContactInfo> contacts;
    if (!service->GetContacts(&contacts)) {
        fail("Не могу получить список контактов.\nПроверьте соединение и перезапустите программу.");
        return;
    }
    QList<ContactInfo> chats;
    if (!service->GetChats(&chats, 0)) {
        fail("Не могу получить список чатов.\nПроверьте соединение и перезапустите программу.");
        return;
    }
    contacts.append(chats);
    service->GetUserInfo();
    QMap<quint64, qint64> unread;
    if (!service->GetUnreadMessages(&unread)) {
        fail("Не могу получить информацию о сообщениях.\nПроверьте соединение и перезапустите программу.");
        return;
    }
    ContactList::applyUnread(contacts, unread, false);
    // The notebook is added after the unread counts, so its count stays 0, and before sorting,
    // which then places it.
    contacts.prepend(ContactList::notebook(tr("Блокнот")));
    ContactList::sortContacts(contacts);
    data->setContacts(contacts);

    QList<NewsFeedInfo> feeds;
    if (!service->GetNewsFeeds(&feeds)) {
        fail("Не могу получить информацию о новостных каналах.\nПроверьте соединение и перезапустите программу.");
        return;
    }
    data->setNewsFeeds(feeds);
    h->showDialog(tr("Идет подключение к ЭЭГ"));
    owner->requestedState = STATE_CONNECT_EEG;
    data->setOnline(true);
}
