/*
 * Shows the news-feed list as pages of 18 cells built from the shell's feed list. Positions 5, 11
 * and 17 are scroll up, exit and scroll down, and the other 15 take feeds in order. showPage sends
 * one page to QML and recounts buttonCount. onSelected turns a chosen cell into a page change, a
 * return to the main window or the opening of a feed. setUnreadCount keeps each feed's counter in
 * its cell and updates the view when that page is on screen. These calls share pages and
 * currentPage, so pages must be built before showPage can show anything.
 */
#include "client/screens/NewsWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>

NewsWindowProceed::NewsWindowProceed(ScreenHost* host, ClientScreenServices* services,
                                     const QList<NewsFeedInfo>* feeds)
    : ClientScreenProceed(host, services)
    , m_Feeds(feeds)
{
    windowId = WINDOW_NEWS;
    rows = 3;
    cols = 6;
    // showPage sets this to the number of cells on the shown page.
    buttonCount = 0;
    singleCell = true;
    buildPages();
}

QString NewsWindowProceed::feedPicture(qint64 feedId)
{
    switch (feedId) {
    case 2:
        return QStringLiteral("qrc:/PICTURES/Sport1.svg");
    case 3:
        return QStringLiteral("qrc:/PICTURES/Kino.svg");
    case 4:
        return QStringLiteral("qrc:/PICTURES/Literatura.svg");
    case 5:
        return QStringLiteral("qrc:/PICTURES/Muzika.svg");
    default:
        return QStringLiteral("image://newsfeedimageprovider/0");
    }
}

QObject* NewsWindowProceed::shownRoot()
{
    // Comparing the shown window id keeps another screen's loaded root from being written to.
    if (!m_Services || m_Services->shownWindowId() != windowId)
        return nullptr;
    return m_Services->rootObject();
}

void NewsWindowProceed::buildPages()
{
    if (!owner || !m_Feeds)
        return;
    if (m_Services)
        m_Services->setNewsFeedPictures({QImage(QStringLiteral(":/PICTURES/news.svg"))});
    const int count = m_Feeds->size();
    // Ceiling division: 16 feeds make (16 + 14) / 15 = 2 pages, the second holding one feed and 14
    // empty cells; no feeds make no pages.
    const int pageCount = (count + FeedsPerPage - 1) / FeedsPerPage;
    QList<QList<Cell>> built;
    int next = 0;
    for (int p = 0; p < pageCount; ++p) {
        QList<Cell> page;
        for (int i = 0; i < CellsPerPage; ++i) {
            Cell cell;
            if (i == ScrollUpCell)
                cell.type = CellScrollUp;
            else if (i == ExitCell)
                cell.type = CellExit;
            else if (i == ScrollDownCell)
                cell.type = CellScrollDown;
            else if (next < count) {
                cell.type = CellFeed;
                cell.feed = m_Feeds->at(next++);
            }
            page.append(cell);
        }
        built.append(page);
    }
    pages = built;
}

void NewsWindowProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна списка новостных лент\n");
    applyWorkSchemeToScreen(WINDOW_NEWS, owner->currentScheme(), root, 0);
    // currentPage is kept between showings, so the list reopens at the page last seen.
    showPage(currentPage);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

void NewsWindowProceed::showPage(int page)
{
    if (!owner || page < 0 || page >= pages.size())
        return;
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root)
        return;
    callQmlFunction(root, "clearAllUnreadedMessages");
    // Every cell of the page is sent, so buttonCount always ends at 18; btnId is the cell's
    // position on the page.
    buttonCount = 0;
    const bool first = page == 0;
    // The scroll-up cell gets 2 instead of 0 on the first page and the scroll-down cell on the
    // last; a single page sets both.
    const bool last = page == pages.size() - 1;
    for (const Cell& cell : pages.at(page)) {
        const int btnId = buttonCount;
        switch (cell.type) {
        case CellFeed:
            callQmlFunction(root, "setButton", {btnId, true, int(CellFeed), 0, cell.feed.m_FeedName,
                                                feedPicture(cell.feed.m_Id)});
            callQmlFunction(root, "setUnreadedMessagesCount", {btnId, quint64(cell.feed.m_UpToDate)});
            break;
        case CellScrollUp:
            callQmlFunction(root, "setButton", {btnId, true, cell.type, first ? 2 : 0, QStringLiteral(" "),
                                                QStringLiteral(" ")});
            break;
        case CellScrollDown:
            callQmlFunction(root, "setButton", {btnId, true, cell.type, last ? 2 : 0, QStringLiteral(" "),
                                                QStringLiteral(" ")});
            break;
        case CellExit:
            callQmlFunction(root, "setButton", {btnId, true, cell.type, 0, QStringLiteral(" "), QStringLiteral(" ")});
            break;
        default:
            callQmlFunction(root, "setButton", {btnId, false, cell.type, 0, QStringLiteral(" "), QStringLiteral(" ")});
            break;
        }
        ++buttonCount;
    }
    // Set only after a page is shown, so a page out of range leaves the current page in place.
    currentPage = page;
}

void NewsWindowProceed::onSelected(int id)
{
    if (!owner)
        return;
    if (currentPage < 0 || currentPage >= pages.size()) {
        // No feeds, so no page: nothing to act on, and flashing goes on.
        requestedState = STATE_BEFORE_BLINK;
        return;
    }
    QList<Cell>& page = pages[currentPage];
    if (id < 0 || id >= page.size())
        return;
    if (owner->GetConfig().m_WebEmulator == 0 && m_Services)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_NEWS)}, {QStringLiteral("stimulId"), id}});
    CLogger* log = owner->logger();
    Cell& cell = page[id];
    switch (cell.type) {
    case CellScrollUp:
        if (currentPage > 0) {
            if (log)
                CLogger::Info(log, "Скроллинг списка новостных лент вверх (#%i)\n", id);
            showPage(currentPage - 1);
        }
        // showWindow is called even when the page did not change at the first or last page.
        owner->showWindow(WINDOW_NEWS);
        return;
    case CellScrollDown:
        if (currentPage < pages.size() - 1) {
            if (log)
                CLogger::Info(log, "Скроллинг списка новостных лент вниз (#%i)\n", id);
            showPage(currentPage + 1);
        }
        owner->showWindow(WINDOW_NEWS);
        return;
    case CellExit:
        owner->showWindow(WINDOW_MAIN);
        return;
    case CellFeed:
        break;
    default:
        requestedState = STATE_BEFORE_BLINK;
        return;
    }
    if (log)
        CLogger::Info(log, "Выбор новостной ленты (#%i)\n", id);
    // A feed with neither news nor an unread count only gets the demo-mode message.
    if (cell.feed.m_NewsCount != 0 || cell.feed.m_UpToDate != 0) {
        // The counter is cleared only in the stored cell; QML shows it cleared on the next
        // showPage.
        cell.feed.m_UpToDate = 0;
        if (m_Services)
            m_Services->setCurrentNewsFeedId(int(quint32(quint64(cell.feed.m_Id) & 0xFFFFFFFFu)));
        owner->showWindow(WINDOW_NEWS_FEED);
        return;
    }
    owner->unFlashAllBtns();
    infoText = QCoreApplication::translate("NewsWindowProceed", "Эта новостная лента работает в демо-режиме");
    requestedState = STATE_SHOW_INFO_MESSAGE;
}

void NewsWindowProceed::setUnreadCount(qint64 feedId, int count)
{
    // Another screen's root may be loaded: only the shown list gets its marker changed.
    for (int p = 0; p < pages.size(); ++p) {
        QList<Cell>& page = pages[p];
        for (int i = 0; i < page.size(); ++i) {
            Cell& cell = page[i];
            // Only the first matching cell is updated, since the loop returns at the first match.
            if (cell.type != CellFeed || cell.feed.m_Id != feedId)
                continue;
            cell.feed.m_UpToDate = count;
            QObject* root = shownRoot();
            // A page that is not on screen keeps the new count and shows it on the next showPage.
            if (p == currentPage && root)
                callQmlFunction(root, "setUnreadedMessagesCount", {i, count});
            return;
        }
    }
}
