/*
 * Handles the game's start screen, which has three buttons and no flashing matrix.
 * acceptPrediction filters each click or classifier answer by the screen state and the stage
 * reached, then lights the accepted button and requests STATE_SHOW_SELECT. onSelected reports the
 * choice to the server unless it is emulated and carries it out. A choice that cannot be carried
 * out ends in blinking again.
 */
#include "game/screens/GameMainWindowProceed.h"

#include "common/config/ProgramConfig.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/styling/ScreenStyling.h"
#include "game/GameLevelTable.h"
#include "game/screens/GameScreenServices.h"

GameMainWindowProceed::GameMainWindowProceed(ScreenHost* host, GameScreenServices* services)
    : MainWindowProceedAbstract(host)
    , m_Services(services)
{
    windowId = WINDOW_GAME_MAIN;
    // No matrix: the flashing state lights nothing here.
    rows = 0;
    cols = 0;
    buttonCount = 3;
}

void GameMainWindowProceed::init()
{
    CLogger* log = owner ? owner->logger() : nullptr;
    if (log)
        CLogger::Info(log, "Инициализация основного окна обучающей программы\n");
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    styleMainMenuScreen(owner->currentScheme(), root);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

bool GameMainWindowProceed::acceptPrediction(int id)
{
    // An id of -1 selects nothing; it only requests blinking again when the screen is already
    // blinking.
    if (id == -1) {
        if (currentState == STATE_BLINK)
            requestedState = STATE_BLINK;
        return false;
    }
    if (!owner || !m_Services || currentState == STATE_CONNECT_EEG)
        return false;
    // While a dialog, error or info message is up, only EXIT gets through, so a stray answer
    // cannot start a level behind it.
    const bool waiting = currentState == STATE_WAIT_DIALOG || currentState == STATE_SHOW_ERROR
                         || currentState == STATE_SHOW_INFO_MESSAGE;
    if (waiting && id != Exit)
        return false;
    // After the final stage CONTINUE is disabled: a click or a classifier answer naming it is
    // refused like any disabled button's.
    if (id == Continue && m_Services->levelIndex() >= GameLevelTable::FinalIndex)
        return false;
    owner->unFlashAllBtns();
    owner->showBtn(id);
    selectedId = id;
    requestedState = STATE_SHOW_SELECT;
    return true;
}

void GameMainWindowProceed::onSelected(int id)
{
    if (!owner || !m_Services)
        return;
    CLogger* log = owner->logger();
    // With the web emulator on, no event is sent.
    if (!owner->GetConfig().m_WebEmulator)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_GAME_MAIN)}, {QStringLiteral("stimulId"), id}});
    switch (id) {
    case Continue:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'Продолжить' (#%i) на стартовом экране\n", id);
        // The final stage has no level to play: a late classifier answer naming CONTINUE
        // there is treated as a choice that cannot be carried out.
        if (m_Services->isOnline() && m_Services->isEegConnected()
            && m_Services->levelIndex() < GameLevelTable::FinalIndex) {
            owner->showWindow(WINDOW_GAME_LEVEL);
            return;
        }
        // If the screen is offline, the EEG is not connected or this is the final stage, control
        // falls through like an unknown id: the buttons go dark and blinking is requested again.
        break;
    case StartOver:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'Начать сначала' (#%i) на стартовом экране\n", id);
        // Starting over sets the stage back to 0 and reloads this same screen.
        m_Services->setLevelIndex(0);
        owner->showWindow(WINDOW_GAME_MAIN);
        return;
    case Exit:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'Выход' (#%i) на стартовом экране\n", id);
        exitByButton();
        return;
    default:
        break;
    }
    owner->unFlashAllBtns();
    requestedState = STATE_BLINK;
}

void GameMainWindowProceed::exitByButton()
{
    if (!owner || !m_Services)
        return;
    if (CLogger* log = owner->logger())
        CLogger::Info(log, "Закрытие формы обучающей программы по кнопке 'Выход'\n");
    // The closing event is queued before the window closes, and it is skipped under the web
    // emulator in the same way as the choice events.
    if (!owner->GetConfig().m_WebEmulator)
        m_Services->sendEvent(WebService::EventWindowClosing, {{QStringLiteral("window"), int(WINDOW_GAME_MAIN)}, {QStringLiteral("by_button"), 1}});
    m_Services->closeMainWindow();
}
