/*
 * Maps a requested state number to the client-side timer state that handles it. The memory-card
 * state also takes the screen's selected cell. Any other number gives null.
 */
#include "client/states/ClientTimerStates.h"

#include "client/states/MainTimerStateContactsRead.h"
#include "client/states/MainTimerStateShowWrongMemoryCards.h"
#include "engine/screen/MainWindowProceedAbstract.h"

MainTimerStateBase* CreateClientTimerState(MainWindowProceedAbstract* screen, int state)
{
    switch (state) {
    case STATE_CONTACTS_READ:
        return new MainTimerStateContactsRead(screen);
    case STATE_SHOW_WRONG_MEMORY_CARDS:
        return new MainTimerStateShowWrongMemoryCards(screen, screen->selectedId);
    default:
        return nullptr;
    }
}
