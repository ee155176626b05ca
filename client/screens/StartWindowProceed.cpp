/*
 * Runs the start screen: two live cells in a 3 x 3 matrix, start opening the main menu and alarm
 * raising the alarm. acceptPrediction refuses everything until clientReady holds, lights and
 * records a chosen live cell, and otherwise keeps the flashing going; onSelected reports the
 * choice to the server unless the web is emulated and then acts on it.
 */
#include "client/screens/StartWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>

StartWindowProceed::StartWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_START;
    // The two cells sit in a 3 x 3 matrix so that most flashes light nothing and the
    // patient's response to the wanted cell stands out.
    rows = 3;
    cols = 3;
    buttonCount = 2;
    singleCell = true;
}

bool StartWindowProceed::webEmulated()
{
    return owner && owner->GetConfig().m_WebEmulator != 0;
}

// Every check must pass: online, EEG connected or emulated, then classifier authorised or web
// emulated. Online with EEG emulation but neither web emulation nor authorisation gives false.
bool StartWindowProceed::clientReady()
{
    if (!owner || !m_Services || !m_Services->isOnline())
        return false;
    if (!m_Services->isEegConnected() && owner->GetConfig().m_EegEmulator == 0)
        return false;
    return webEmulated() || m_Services->isClassifierAuthorised();
}

void StartWindowProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация стартового окна\n");
    styleStartScreen(owner->currentScheme(), root);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

bool StartWindowProceed::acceptPrediction(int id)
{
    if (!clientReady())
        return false;
    if (isSelectable(id)) {
        // A selectable cell other than 0 or 1 is an empty one: flashing goes on and nothing is
        // chosen.
        if (id != 0 && id != 1) {
            requestedState = STATE_BLINK;
            return false;
        }
        // No choice is taken while in STATE_WAIT_DIALOG.
        if (currentState == STATE_WAIT_DIALOG)
            return false;
        owner->unFlashAllBtns();
        owner->showBtn(id);
        selectedId = id;
        requestedState = STATE_SHOW_SELECT;
        return true;
    }
    // An unselectable id while flashing keeps the flashing state; any id but -1 also calls
    // resume().
    if (currentState == STATE_BLINK) {
        requestedState = STATE_BLINK;
        if (id != -1)
            resume();
    }
    return false;
}

void StartWindowProceed::onSelected(int id)
{
    if (!owner)
        return;
    if (!webEmulated() && m_Services)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_START)},
                                                            {QStringLiteral("stimulId"), id}});
    CLogger* log = owner->logger();
    if (id == 0) {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'старт' (#%i) на стартовом экране\n", id);
        owner->showWindow(WINDOW_MAIN);
    } else if (id == 1) {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'тревога' (#%i) на стартовом экране\n", id);
        raiseAlarm();
    }
}

void StartWindowProceed::raiseAlarm()
{
    if (!owner)
        return;
    owner->unFlashAllBtns();
    infoText = QCoreApplication::translate("StartWindowProceed", "Тревога!!!");
    // The message is requested in emulation too; only the quick action is skipped.
    if (!webEmulated() && m_Services)
        m_Services->requestQuickAction(6);
    requestedState = STATE_SHOW_INFO_MESSAGE;
}
