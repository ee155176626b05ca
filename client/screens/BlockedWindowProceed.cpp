/*
 * Drives the pause screen as a two-step unlock on a 3 x 3 matrix with two live cells. init resets
 * to the first step and styles the screen like the start screen. acceptPrediction lights a
 * selectable cell and asks for the show-select state. onSelected then goes back to the first step,
 * moves on to the confirmation step or, on the second unlock, shows returnWindow. setTexts swaps
 * the captions and the instruction between the two steps through QML calls.
 */
#include "client/screens/BlockedWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>

BlockedWindowProceed::BlockedWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_BLOCKED;
    // Two cells in a 3 x 3 matrix, as on the start screen: most flashes light nothing.
    rows = 3;
    cols = 3;
    buttonCount = 2;
    singleCell = true;
}

void BlockedWindowProceed::setTexts(bool firstStep)
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root)
        return;
    // Translated in the "QObject" context, so the Russian literals are the lookup keys.
    const auto tr = [](const char* text) { return QCoreApplication::translate("QObject", text); };
    if (firstStep) {
        callQmlFunction(root, "setUnlockButtonText", {tr("РАЗБЛОКИРОВАТЬ")});
        callQmlFunction(root, "setCancelButtonText", {tr("ПРОДОЛЖИТЬ ОТДЫХ")});
        callQmlFunction(root, "showTextData",
                        {tr("Для выхода из режима отдыха нажмите на кнопку \"РАЗБЛОКИРОВАТЬ\".")});
    } else {
        callQmlFunction(root, "setUnlockButtonText", {tr("ПРОДОЛЖИТЬ РАБОТУ")});
        callQmlFunction(root, "setCancelButtonText", {tr("ОТМЕНА")});
        callQmlFunction(root, "showTextData",
                        {tr("Для выхода из режима отдыха нажмите на кнопку \"ПРОДОЛЖИТЬ РАБОТУ\".\n"
                            "Для продолжения отдыха нажмите на кнопку \"ОТМЕНА\"")});
    }
}

void BlockedWindowProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна блокировки\n");
    // Each showing starts again at the first step, even if the last one ended inside the
    // confirmation.
    unlockStep = false;
    setTexts(true);
    styleStartScreen(owner->currentScheme(), root);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

bool BlockedWindowProceed::acceptPrediction(int id)
{
    if (!isSelectable(id)) {
        // A cell that cannot be chosen keeps the flashing going, and resume() is skipped for id
        // -1.
        if (currentState == STATE_BLINK) {
            requestedState = STATE_BLINK;
            if (id != -1)
                resume();
        }
        return false;
    }
    // No choice is taken while a dialog is waiting.
    if (currentState == STATE_WAIT_DIALOG || !owner)
        return false;
    owner->unFlashAllBtns();
    owner->showBtn(id);
    selectedId = id;
    requestedState = STATE_SHOW_SELECT;
    return true;
}

void BlockedWindowProceed::onSelected(int id)
{
    if (!owner)
        return;
    owner->unFlashAllBtns();
    CLogger* log = owner->logger();
    // Any id other than 0 and 1 leaves requestedState as it was. Cell 1 goes back to the first
    // step from either step.
    if (id == 1) {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'отмена' (#%i) на экране блокировки\n", id);
        unlockStep = false;
        setTexts(true);
        requestedState = STATE_BLINK;
    } else if (id == 0 && !unlockStep) {
        if (log)
            CLogger::Info(log, "Первый выбор кнопки 'разблокировать' (#%i) на экране блокировки\n", id);
        unlockStep = true;
        setTexts(false);
        requestedState = STATE_BLINK;
    } else if (id == 0) {
        unlockStep = false;
        if (log)
            CLogger::Info(log, "Повторный выбор кнопки 'разблокировать' (#%i) на экране блокировки\n", id);
        // A returnWindow of -1 falls back to the start screen.
        owner->showWindow(returnWindow == -1 ? int(WINDOW_START) : returnWindow);
    }
}
