/*
 * Sets the id and grid size, with rows times cols buttons when buttons is negative. Each selection
 * is recorded, then m_NextState is requested.
 */
#include "RecordingScreen.h"

RecordingScreen::RecordingScreen(ScreenHost* host, int windowId, int rows, int cols, int buttons)
    : MainWindowProceedAbstract(host)
{
    this->windowId = windowId;
    this->rows = rows;
    this->cols = cols;
    buttonCount = buttons < 0 ? rows * cols : buttons;
}

void RecordingScreen::onSelected(int id)
{
    m_Selected.append(id);
    requestedState = m_NextState;
}
