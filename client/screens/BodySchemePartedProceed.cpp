/*
 * Drives the body scheme pieced from pictures. init lays out the picture cells for the configured
 * language and styles them as a picture screen. onSelected turns cells 0 to 15 into the pain
 * phrase of the same number through BodySchemeProceed, and cell 16 goes back to the start screen.
 */
#include "client/screens/BodySchemePartedProceed.h"

#include "client/screens/BodySchemeProceed.h"
#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

BodySchemePartedProceed::BodySchemePartedProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_BODY_SCHEME_PARTED;
    rows = 2;
    cols = 9;
    buttonCount = 17;
    singleCell = true;
}

void BodySchemePartedProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна схемы тела человека (из кусков картинок)\n");
    const QList<KeyboardButtonInfo> cells = KeyboardLayouts().bodySchemePictures(owner->GetConfig().m_Language);
    // The count is taken from the layout, replacing the 17 set by the constructor, and it doubles
    // as each cell's index for setBtn.
    buttonCount = 0;
    for (const KeyboardButtonInfo& cell : cells) {
        callQmlFunction(root, "setBtn", {buttonCount, cell.text, cell.picture, cell.state});
        ++buttonCount;
    }
    stylePictureScreen(owner->currentScheme(), root);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

void BodySchemePartedProceed::onSelected(int id)
{
    if (!owner)
        return;
    owner->unFlashAllBtns();
    // Cell numbers here equal part numbers, so no mapping table is needed. Any id past the exit
    // cell restarts the flashing.
    if (id >= 0 && id < ExitCell)
        BodySchemeProceed::complain(*this, m_Services, BodySchemeProceed::partPhrase(id));
    else if (id == ExitCell)
        owner->showWindow(WINDOW_START);
    else
        requestedState = STATE_BLINK;
}
