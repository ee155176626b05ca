/*
 * Drives the memory game's start screen. It reuses `StartWindowProceed` for its grid, acceptance
 * rule and alarm, and changes the window id, styling and dispatch. The choice is reported as a
 * server event unless the web emulator is on. Cell 0 opens the board and cell 1 raises the alarm.
 * Any other id goes back to flashing.
 */
#include "client/screens/MemoryGameStartWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/styling/ScreenStyling.h"

MemoryGameStartWindowProceed::MemoryGameStartWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : StartWindowProceed(host, services)
{
    // Only the window id is set here. The grid and cell count are whatever the start screen's
    // constructor gives.
    windowId = WINDOW_MEMORY_GAME_START;
}

void MemoryGameStartWindowProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация стартового окна игры мемориз\n");
    styleStartScreen(owner->currentScheme(), root);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

void MemoryGameStartWindowProceed::onSelected(int id)
{
    if (!owner)
        return;
    // The event is sent before dispatch, for every id including unknown ones.
    if (owner->GetConfig().m_WebEmulator == 0 && m_Services)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_MEMORY_GAME_START)},
                                                            {QStringLiteral("stimulId"), id}});
    CLogger* log = owner->logger();
    if (id == 0) {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'старт' (#%i) на стартовом экране мемориз\n", id);
        owner->showWindow(WINDOW_MEMORY_GAME);
    } else if (id == 1) {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'тревога' (#%i) на стартовом экране мемориз\n", id);
        raiseAlarm();
    } else {
        requestedState = STATE_BLINK;
    }
}
