/*
 * Shows one web page with no cells. setUrl stores the address and the show time, init hands both
 * to the QML, and acceptPrediction waits for the return cell before going back to the news feed.
 */
#include "client/screens/BrowserProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/services/CLogger.h"
#include "engine/screen/QmlCall.h"

BrowserProceed::BrowserProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_BROWSER;
    rows = 0;
    cols = 0;
    buttonCount = 0;
    singleCell = true;
}

void BrowserProceed::setUrl(const QString& newUrl, int seconds)
{
    // Takes effect at the next init, which is when the QML receives it.
    url = newUrl;
    showSeconds = seconds;
}

void BrowserProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна браузера\n");
    callQmlFunction(root, "setURL", {url});
    callQmlFunction(root, "setShowTime", {showSeconds});
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

bool BrowserProceed::acceptPrediction(int id)
{
    if (id == ReturnCell) {
        if (owner)
            owner->showWindow(WINDOW_NEWS_FEED);
        return true;
    }
    // Any other report keeps the screen flashing and is rejected.
    requestedState = STATE_BLINK;
    return false;
}
