#pragma once

#include "client/screens/ClientScreenProceed.h"

#include <QString>

class ClientScreenServices;

// Controller of the browser (window 15): one page full screen, no cells, until its show time
// has run out after loading or loading failed; the QML then reports cell 999 and the news
// feed comes back. Created by the main window on the first showing and kept for the run.
class BrowserProceed : public ClientScreenProceed
{
public:
    // The QML's report that the page is done with.
    static constexpr int ReturnCell = 999;

    static QString defaultHomePage() { return QStringLiteral("https://www.wikipedia.org/"); }

    BrowserProceed(ScreenHost* host, ClientScreenServices* services);
    ~BrowserProceed() override = default;

    bool acceptPrediction(int id) override;
    void onSelected(int) override {}
    void init() override;

    void setUrl(const QString& url, int seconds);

    QString url = defaultHomePage();
    int showSeconds = 10;
};
