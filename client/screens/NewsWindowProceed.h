#pragma once

#include "client/screens/ClientScreenProceed.h"
#include "common/services/NewsFeedInfo.h"

#include <QList>

class ClientScreenServices;

// Controller of the news-feed list (window 10): the server's feeds in pages of 15 picture
// cells with their unread counters, over the contact list's page screen. Choosing a feed that
// has news opens it in the news-feed screen. Created by the main window on the first showing,
// over its feed list, and kept for the run.
class NewsWindowProceed : public ClientScreenProceed
{
public:
    enum CellType { CellFeed = 0, CellScrollUp = 1, CellScrollDown = 2, CellExit = 3, CellEmpty = 4 };
    static constexpr int CellsPerPage = 18;
    static constexpr int FeedsPerPage = 15;
    static constexpr int ScrollUpCell = 5;
    static constexpr int ExitCell = 11;
    static constexpr int ScrollDownCell = 17;

    struct Cell
    {
        int type = CellEmpty;
        // m_UpToDate is the unread counter shown on the cell.
        NewsFeedInfo feed;
    };

    // feeds is the shell's list; it outlives the screen.
    NewsWindowProceed(ScreenHost* host, ClientScreenServices* services, const QList<NewsFeedInfo>* feeds);
    ~NewsWindowProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;

    void buildPages();
    void showPage(int page);
    // The server's unread count of a feed, for its first cell.
    void setUnreadCount(qint64 feedId, int count);

    // The picture a feed's cell shows: fixed ones for the feeds 2 to 5, else the news picture.
    static QString feedPicture(qint64 feedId);

    QList<QList<Cell>> pages;
    int currentPage = 0;

private:
    // The QML root while this screen is the one shown, else null.
    QObject* shownRoot();

    const QList<NewsFeedInfo>* m_Feeds = nullptr;
};
