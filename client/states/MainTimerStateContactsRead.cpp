/*
 * Runs the start-up load as a timer state. Each tick first makes sure the loading dialog is shown,
 * then counts delayTicks down, then builds one closure that requests contacts, chats, unread
 * counts and news feeds in that order. The closure runs on the host's server jobs when there are
 * any, and inline otherwise. apply() then either hands the result to the host and asks for the EEG
 * state, or goes to the error state through fail(). m_Requested keeps the closure from being built
 * a second time.
 */
#include "client/states/MainTimerStateContactsRead.h"

#include "client/ContactList.h"
#include "client/ServerDataHost.h"
#include "client/ServerJobs.h"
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

// Looks the text up under Context when called, so the translator installed at that moment decides
// the language; a text with no translation comes back unchanged.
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
    // With the default of 100 this returns on the first 99 ticks; the request is built on the
    // hundredth tick, when delayTicks has come down to 1.
    if (delayTicks > 1) {
        --delayTicks;
        return;
    }
    auto* data = dynamic_cast<ServerDataHost*>(h);
    WebService* service = data ? data->serverClient() : nullptr;
    // A host without a server client leaves the state waiting, and it is tried again on every
    // later tick while delayTicks stays at 1.
    if (!service || m_Requested)
        return;
    m_Requested = true;

    // Translated here and captured by value, so the closure uses no member of this state when it
    // runs as a job.
    const QString notebook = text(NotebookText);
    std::function<Loaded()> load = [service, notebook] {
        Loaded loaded;
        QList<ContactInfo> contacts;
        if (!service->GetContacts(&contacts)) {
            // Failures carry the untranslated text; fail() translates it once apply() has the
            // result.
            loaded.failure = NoContactsText;
            return loaded;
        }
        QList<ContactInfo> chats;
        if (!service->GetChats(&chats, 0)) {
            loaded.failure = NoChatsText;
            return loaded;
        }
        contacts.append(chats);
        // The result of GetUserInfo is not checked, so its failure does not stop the load.
        service->GetUserInfo();
        QMap<quint64, qint64> unread;
        if (!service->GetUnreadMessages(&unread)) {
            loaded.failure = NoUnreadText;
            return loaded;
        }
        ContactList::applyUnread(contacts, unread, false);
        contacts.prepend(ContactList::notebook(notebook));
        ContactList::sortContacts(contacts);
        loaded.contacts = contacts;
        loaded.contactsLoaded = true;
        // contactsLoaded is already set at this point, so a failed feeds request still passes the
        // sorted contacts to the host before the error.
        if (!service->GetNewsFeeds(&loaded.feeds))
            loaded.failure = NoFeedsText;
        return loaded;
    };
    // Without server jobs the whole load runs inside this tick, which waits until every request
    // has returned.
    if (ServerJobs* jobs = data->serverJobs())
        jobs->run<Loaded>(std::move(load), this, [this](const Loaded& loaded) { apply(loaded); });
    else
        apply(load());
}

void MainTimerStateContactsRead::apply(const Loaded& loaded)
{
    ScreenHost* h = host();
    auto* data = dynamic_cast<ServerDataHost*>(h);
    if (!data)
        return;
    // Contacts are stored even when the feeds request failed after them.
    if (loaded.contactsLoaded)
        data->setContacts(loaded.contacts);
    if (loaded.failure) {
        fail(loaded.failure);
        return;
    }
    data->setNewsFeeds(loaded.feeds);
    h->showDialog(text(ConnectingText));
    owner->requestedState = STATE_CONNECT_EEG;
    data->setOnline(true);
}
