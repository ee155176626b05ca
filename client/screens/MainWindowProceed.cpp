/*
 * Runs the main menu: eight cells on a 3 x 3 grid, each dispatched by id. Every choice is first
 * reported as a server event, unless the web emulator is on. Then it opens a window, or shows a
 * text in the info dialog when the window it leads to has nothing to show. Ids 1 to 4 are also
 * sent to the carers as quick actions.
 */
#include "client/screens/MainWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

MainWindowProceed::MainWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_MAIN;
    rows = 3;
    cols = 3;
    // Eight of the nine grid positions hold cells; ids 0 to 7 are the ones `onSelected` handles.
    buttonCount = 8;
    singleCell = true;
}

void MainWindowProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация главного окна\n");
    styleMainMenuScreen(owner->currentScheme(), root);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

// Uses `owner` without a check. Its callers return early when there is no owner.
void MainWindowProceed::showInfo(const QString& text)
{
    owner->unFlashAllBtns();
    infoText = text;
    requestedState = STATE_SHOW_INFO_MESSAGE;
}

// The default file becomes the current one even when it is missing. It must exist as a file under
// "CustomScreens" in the working directory before the custom window is opened.
void MainWindowProceed::openCustomScreen()
{
    const QString name = m_Services ? m_Services->defaultCustomScreenFile() : QString();
    if (m_Services)
        m_Services->setCurrentCustomScreenFile(name);
    const QString path = QDir::current().filePath(QStringLiteral("CustomScreens/") + name);
    if (!name.isEmpty() && QFileInfo(path).isFile()) {
        owner->showWindow(WINDOW_CUSTOM);
        return;
    }
    // The file went away after the menu was shown: say so rather than repeat whatever the
    // dialog showed last.
    showInfo(QCoreApplication::translate("MainWindowProceed", "Пользовательский экран не найден"));
}

void MainWindowProceed::onSelected(int id)
{
    if (!owner)
        return;
    // With the emulator on, neither the event nor the quick action below is sent; navigation still
    // happens.
    const bool webEmulated = owner->GetConfig().m_WebEmulator != 0;
    if (!webEmulated && m_Services)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_MAIN)},
                                                            {QStringLiteral("stimulId"), id}});
    CLogger* log = owner->logger();
    switch (id) {
    case 0:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'войти в чат' (#%i) на главном экране\n", id);
        // Chats and news (ids 0 and 5) open only when their list is non-empty. Otherwise the info
        // dialog says the list is empty.
        if (m_Services && m_Services->contactCount() > 0)
            owner->showWindow(WINDOW_CONTACTS);
        else
            showInfo(QCoreApplication::translate("MainWindowProceed", "Список контактов пуст"));
        break;
    case 1:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'хочу пить' (#%i) на главном экране\n", id);
        showInfo(QCoreApplication::translate("MainWindowProceed", "Хочу пить"));
        break;
    case 2:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'хочу есть' (#%i) на главном экране\n", id);
        showInfo(QCoreApplication::translate("MainWindowProceed", "Хочу есть"));
        break;
    case 3:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'хочу в туалет' (#%i) на главном экране\n", id);
        showInfo(QCoreApplication::translate("MainWindowProceed", "Хочу в туалет"));
        break;
    case 4:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'устал' (#%i) на главном экране\n", id);
        owner->showWindow(WINDOW_START);
        break;
    case 5:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'посмотреть новости' (#%i) на главном экране\n", id);
        if (m_Services && m_Services->newsFeedCount() > 0)
            owner->showWindow(WINDOW_NEWS);
        else
            showInfo(QCoreApplication::translate("MainWindowProceed", "Список новостных лент пуст"));
        break;
    case 6:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'мемори' (#%i) на главном экране\n", id);
        owner->showWindow(WINDOW_MEMORY_GAME);
        break;
    case 7:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'пользовательский экран' (#%i) на главном экране\n", id);
        openCustomScreen();
        break;
    // Any other id clears highlighting and goes back to flashing.
    default:
        owner->unFlashAllBtns();
        requestedState = STATE_BLINK;
        break;
    }
    // The needs and tiredness reach the carers as quick actions of the same numbers.
    if (id >= 1 && id <= 4 && !webEmulated && m_Services)
        m_Services->requestQuickAction(id);
}
