#pragma once

#include "client/screens/ClientScreenProceed.h"
#include "common/services/ContactInfo.h"

#include <QList>
#include <QMap>

class ClientScreenServices;

// Controller of the contact list (window 3): the shell's contacts and chats in pages of 15
// picture cells with their unread counters. Choosing one makes it the current chat and opens
// the keyboard of the work scheme; the notebook entry opens the notes. Created by the main
// window on the first showing, over its contact list, and kept for the run.
class ContactsWindowProceed : public ClientScreenProceed
{
public:
    enum CellType { CellContact = 0, CellScrollUp = 1, CellScrollDown = 2, CellExit = 3, CellEmpty = 4 };
    static constexpr int CellsPerPage = 18;
    static constexpr int ContactsPerPage = 15;
    static constexpr int ScrollUpCell = 5;
    static constexpr int ExitCell = 11;
    static constexpr int ScrollDownCell = 17;

    struct Cell
    {
        int type = CellEmpty;
        ContactInfo contact;
        QString text;
        int pictureIndex = 0;
    };

    // contacts is the shell's list, kept sorted with the notebook first; it outlives the screen.
    ContactsWindowProceed(ScreenHost* host, ClientScreenServices* services, const QList<ContactInfo>* contacts);
    ~ContactsWindowProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;

    // The pictures and pages anew from the contact list; the page shown stays.
    void buildPages();
    void showPage(int page);
    // A long-polled message from id: "!" for an open chat, one more for the others.
    void onNewMessage(qint64 id);
    void setUnreadCounts(const QMap<quint64, qint64>& counts);

    QList<QList<Cell>> pages;
    int currentPage = 0;

private:
    void openContact(int id, Cell& cell, bool notebook);
    bool forwarding() const;
    // The QML root while this screen is the one shown, else null.
    QObject* shownRoot();

    const QList<ContactInfo>* m_Contacts = nullptr;
};
