#pragma once

#include "client/screens/ClientScreenProceed.h"
#include "common/services/NewsMessage.h"

#include <QList>

class ClientScreenServices;

// Controller of the news feed (window 11): the news of the shell's current feed, one line per
// item, scrolled item by item beside the message history's six cells; cell 1 opens the top
// item's link in the browser for the item's show time. Created by the main window on the
// first showing and kept for the run.
class NewsFeedWindowProceed : public ClientScreenProceed
{
public:
    NewsFeedWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~NewsFeedWindowProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;
    void onNewsMessages(const QList<NewsMessage>& news) override;
    void refreshView() override { requestNews(); }
    void onListScrolled(int index) override;

    void requestNews();

    // Only web pages are opened: a link of any other scheme (file:, data:, javascript: ...)
    // would hand the browser the patient's machine or a script rather than a page.
    static bool isOpenableLink(const QString& link);
    // "<b>(yyyy-MM-dd hh:mm):</b> text"
    static QString newsLine(const NewsMessage& item);

    QList<NewsMessage> news;
    int shownItem = -1;
    bool returningFromBrowser = false;
};
