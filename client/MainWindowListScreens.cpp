// The chat client's main window: the contact list, message history and notes screens, and
// what they ask of the window.
#include "client/MainWindow.h"

#include "client/screens/ContactsWindowProceed.h"
#include "client/screens/NotesWindowProceed.h"
#include "client/screens/ViewMessagesWindowProceed.h"
#include "client/Ui_MainWindow.h"
#include "engine/styling/ContactsImageProvider.h"

#include <QQmlContext>
#include <QQuickWidget>
#include <QStringListModel>

// Registers the makers of the contact list, chat history and notes screens under their own window
// ids; runFactory uses them later to make and prepare each screen.
void MainWindow::registerListScreenFactories()
{
    WindowFactory contacts;
    contacts.qml = QStringLiteral("contactswindow");
    contacts.lookupId = WINDOW_CONTACTS;
    contacts.create = [this]() -> ClientScreenProceed* {
        // The contact screen keeps a pointer to m_Contacts rather than a copy, so a later
        // setContacts is seen through the same list.
        return new ContactsWindowProceed(this, this, &m_Contacts);
    };
    m_Factories.insert(WINDOW_CONTACTS, contacts);

    WindowFactory history;
    history.qml = QStringLiteral("viewmessageswindow");
    history.lookupId = WINDOW_VIEW_MESSAGES;
    history.create = [this]() -> ClientScreenProceed* { return new ViewMessagesWindowProceed(this, this); };
    history.beforeInit = [this](ClientScreenProceed*, int) {
        // Sets the history screen's button captions in QML before its init; the screen and the
        // previous window id are not needed.
        callQml("setTextBtnText", {tr("Написать"), tr("Окно\nконтактов"), tr("Главный\nэкран")});
    };
    m_Factories.insert(WINDOW_VIEW_MESSAGES, history);

    WindowFactory notes;
    notes.qml = QStringLiteral("noteswindow");
    notes.lookupId = WINDOW_NOTES;
    notes.create = [this]() -> ClientScreenProceed* {
        CLogger::Info(&m_Logger, "Загрузка заметок...\n");
        // Notes are loaded for the logged-in user's id whenever this controller is made, so the
        // screen finds them already in m_Notes.
        m_Notes.load(m_WebService.userId());
        return new NotesWindowProceed(this, this);
    };
    notes.beforeInit = [this](ClientScreenProceed*, int) {
        callQml("setTextBtnText", {tr("На\nглавный\nэкран"), tr("К списку\nчатов"), tr("Выбрать\nзаметку"),
                                   tr("Сохранить\nзаметку"), tr("Сохранить\nвсе\nзаметки"), tr("Новая\nзаметка")});
    };
    m_Factories.insert(WINDOW_NOTES, notes);
}

void MainWindow::setContactPictures(const QList<QImage>& pictures)
{
    // Without a registered provider the pictures are dropped.
    if (m_ContactsImageProvider)
        m_ContactsImageProvider->setImages(pictures);
}

void MainWindow::setCurrentChat(int id, int kind, const QString& name)
{
    m_CurrentChatId = id;
    m_CurrentChatKind = kind;
    m_CurrentChatTitle = name;
}

void MainWindow::showHistoryModel(QStringListModel* model, bool scrollUp)
{
    if (!model)
        return;
    // The window parents the model, so it is freed with the window if nothing replaces it.
    model->setParent(this);
    // The old model is kept alive until the view is given the new one; passing the same model
    // again deletes nothing.
    QStringListModel* previous = m_HistoryModel;
    m_HistoryModel = model;
    setHistoryModel(model, scrollUp);
    // The view has let go of the old model now that the property names the new one.
    if (previous && previous != model)
        previous->deleteLater();
}
