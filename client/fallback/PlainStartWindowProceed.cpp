/*
 * Controls the start screen as a one-row, two-cell matrix: init styles it from the current work
 * scheme, cell 0 opens the main window, and any other cell asks for flashing again.
 */
#include "PlainStartWindowProceed.h"

#include "client/MainWindow.h"
#include "client/screens/ScreenStyling.h"

PlainStartWindowProceed::PlainStartWindowProceed(MainWindow* owner)
    : MainWindowProceedAbstract(owner)
    , m_Window(owner)
{
    windowId = WINDOW_START;
    rows = 1;
    cols = 2;
    buttonCount = 2;
}

void PlainStartWindowProceed::init()
{
    styleStartScreen(m_Window->currentScheme(), m_Window->rootObject());
}

void PlainStartWindowProceed::onSelected(int id)
{
    if (id == 0) {
        m_Window->showWindow(WINDOW_MAIN);
        return;
    }
    requestedState = STATE_BEFORE_BLINK;
}
