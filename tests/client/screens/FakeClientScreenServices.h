/*
 * Implements ClientScreenServices for screen tests. Readiness flags, counts, the current chat and
 * the custom screen names come from public fields that a test sets directly. Each request a screen
 * makes is appended to its own list, and events() renders the sent events as strings for
 * comparison. Models handed over by a screen are copied into string lists. The history and
 * memory-table models are deleted at once, while the messages model is held until the next one
 * arrives. The chat input texts, edited notes and contact read marks are kept here, so a screen
 * can store values and read them back.
 */
#pragma once

#include "client/screens/ClientScreenServices.h"
#include "client/screens/NotesStorage.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <QVariant>

#include <memory>

// The main window's side of the client screens for tests: readiness flags and list sizes as
// set, and every server request recorded in order.
class FakeClientScreenServices : public ClientScreenServices
{
public:
    // One sendEvent call, kept with its parameters in the order they were passed.
    struct Event
    {
        int code = 0;
        QList<QPair<QString, QVariant>> params;
    };

    QObject* rootObject() override { return m_Root; }
    bool isOnline() override { return m_Online; }
    bool isEegConnected() override { return m_EegConnected; }
    bool isClassifierAuthorised() override { return m_Authorised; }
    void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) override
    {
        // Nothing is sent anywhere. Events pile up in call order until the services object is
        // replaced.
        m_Events.append({code, params});
    }
    void requestQuickAction(int action) override { m_QuickActions.append(action); }
    int contactCount() override { return m_Contacts; }
    int newsFeedCount() override { return m_NewsFeeds; }
    QString defaultCustomScreenFile() override { return m_DefaultCustomScreen; }
    void setCurrentCustomScreenFile(const QString& name) override { m_CurrentCustomScreen = name; }
    QString currentCustomScreenFile() override { return m_CurrentCustomScreen; }
    void say(const SpeechData& item) override { m_Said.append(item.text); }
    QList<ContactInfo> contacts() override { return m_ContactList; }
    void requestSendMessage(const WebServiceTextRequest& request) override { m_SentMessages.append(request); }
    int currentChatId() override { return m_ChatId; }
    int currentChatKind() override { return m_ChatKind; }
    // For a chat id that was never set, QMap::value returns an empty string.
    QString chatInputText(int chatId) override { return m_InputTexts.value(chatId); }
    void setChatInputText(int chatId, const QString& text) override { m_InputTexts.insert(chatId, text); }
    QString editedNote(int chatId) override { return m_EditedNotes.value(chatId); }
    void setEditedNote(int chatId, const QString& text) override { m_EditedNotes.insert(chatId, text); }
    // Only the first contact with a matching id and kind 2 receives the mark. Any other kind, or
    // an unknown id, leaves the list as it was.
    void setChatReadMark(qint64 chatId, qint64 mark) override
    {
        for (ContactInfo& c : m_ContactList) {
            if (c.m_Id == chatId && c.m_Kind == 2) {
                c.m_OwnReadMark = mark;
                return;
            }
        }
    }
    // Keeps the lines of each model handed over, and releases the replaced model as the window does.
    void setMessagesModel(QStringListModel* model) override
    {
        // A null model is ignored, so the previously held model and the recorded lines stay as
        // they are.
        if (!model)
            return;
        m_Models.append(model->stringList());
        // Resetting the shared pointer deletes the model held before. The last model handed over
        // lives until the next call or until this object goes away.
        m_Model.reset(model);
    }
    bool hasServerClient() override { return m_HasServer; }
    qint64 respondentId() override { return m_RespondentId; }
    void requestPredictions(const WebServiceTextRequest& request) override { m_Predictions.append(request); }
    void requestMessages(const WebServiceMessagesRequest& request) override { m_MessageRequests.append(request); }
    void requestUnreadMessages(qint64 chatId) override { m_UnreadRequests.append(chatId); }
    NotesStorage& notes() override { return m_Notes; }
    void saveNotes() override
    {
        ++m_NotesSaves;
        // The save is counted first, then passed on to the NotesStorage kept here.
        m_Notes.save();
    }
    bool hasMemoryShortImage() const override { return m_ShortImage; }
    void setLastMemoryResult(int seconds, int moves) override
    {
        m_MemorySeconds = seconds;
        m_MemoryMoves = moves;
        ++m_MemoryResults;
    }
    int lastMemorySeconds() override { return m_MemorySeconds; }
    int lastMemoryMoves() override { return m_MemoryMoves; }
    // Keeps the tables' lines and the praise; the models are the screen's to hand over.
    void setMemoryResultTables(QObject* attemptsModel, QObject* timesModel, const QString& resultText) override;
    int shownWindowId() override { return m_ShownWindow; }
    void setContactPictures(const QList<QImage>& pictures) override { m_Pictures = pictures; }
    qint64 forwardedNoteIndex() override { return m_ForwardedNote; }
    void setForwardedNoteIndex(qint64 index) override { m_ForwardedNote = index; }
    void setCurrentChat(int id, int kind, const QString& name) override
    {
        m_ChatId = id;
        m_ChatKind = kind;
        m_ChatName = name;
    }
    // Keeps the lines and lets the model go, as the window releases a replaced one.
    void showHistoryModel(QStringListModel* model, bool scrollUp) override
    {
        // The lines are copied before the model is deleted, because this call takes the model and
        // nothing else keeps it.
        m_HistoryLines = model->stringList();
        m_HistoryScrollUp = scrollUp;
        ++m_HistoryModels;
        delete model;
    }
    int currentNewsFeedId() override { return m_NewsFeedId; }
    void setCurrentNewsFeedId(int id) override { m_NewsFeedId = id; }
    void setNewsFeedPictures(const QList<QImage>& pictures) override { m_NewsFeedPictures = pictures; }
    void requestNews(int feedId) override { m_NewsRequests.append(feedId); }
    void setWriteButtonEnabled(bool on) override { m_WriteButton << on; }
    void setBrowserUrl(const QString& url, int seconds) override
    {
        m_BrowserUrl = url;
        m_BrowserSeconds = seconds;
    }
    void scrollList(bool up) override { m_Scrolls << (up ? QStringLiteral("list up") : QStringLiteral("list down")); }
    void scrollListByItem(bool up) override
    {
        m_Scrolls << (up ? QStringLiteral("item up") : QStringLiteral("item down"));
    }
    void scrollListToItem(int index, bool callEvent) override
    {
        m_Scrolls << QStringLiteral("to %1 %2").arg(index).arg(callEvent ? 1 : 0);
    }

    // "code window=1 stimulId=0" per event, parameters in the order sent, with their types.
    QStringList events() const
    {
        // Each parameter is written as name=typeName:value. For example, code 7 with an int
        // parameter window of 1 gives "7 window=int:1".
        QStringList out;
        for (const Event& e : m_Events) {
            QString line = QString::number(e.code);
            for (const auto& p : e.params)
                line += QLatin1Char(' ') + p.first + QLatin1Char('=')
                        + QLatin1String(p.second.typeName()) + QLatin1Char(':') + p.second.toString();
            out << line;
        }
        return out;
    }

    // Null until a test points it at a keyboard root object.
    QObject* m_Root = nullptr;
    bool m_Online = true;
    bool m_EegConnected = true;
    bool m_Authorised = true;
    int m_Contacts = 0;
    int m_NewsFeeds = 0;
    // Returned by defaultCustomScreenFile. The current custom screen file starts empty.
    QString m_DefaultCustomScreen = QStringLiteral("CustomScreen.xml");
    QString m_CurrentCustomScreen;
    QList<Event> m_Events;
    QList<int> m_QuickActions;
    QStringList m_Said;
    QList<ContactInfo> m_ContactList;
    QList<WebServiceTextRequest> m_SentMessages;
    int m_ChatId = 0;
    int m_ChatKind = 0;
    QMap<int, QString> m_InputTexts;
    QMap<int, QString> m_EditedNotes;
    // One copied string list for each non-null model passed to setMessagesModel, in order.
    QList<QStringList> m_Models;
    // Keeps only the most recent messages model alive.
    std::shared_ptr<QStringListModel> m_Model;
    bool m_HasServer = true;
    qint64 m_RespondentId = 0;
    QList<WebServiceTextRequest> m_Predictions;
    QList<WebServiceMessagesRequest> m_MessageRequests;
    QList<qint64> m_UnreadRequests;
    NotesStorage m_Notes;
    // Counts saveNotes calls. The saves themselves go to m_Notes.
    int m_NotesSaves = 0;
    bool m_ShortImage = false;
    int m_MemorySeconds = 0;
    int m_MemoryMoves = 0;
    int m_MemoryResults = 0;
    QStringList m_MovesLines;
    QStringList m_TimeLines;
    QString m_Praise;
    // -1 until a test chooses a shown window.
    int m_ShownWindow = -1;
    QList<QImage> m_Pictures;
    // -1 until setForwardedNoteIndex is called.
    qint64 m_ForwardedNote = -1;
    QString m_ChatName;
    QStringList m_HistoryLines;
    bool m_HistoryScrollUp = true;
    // Counts showHistoryModel calls. Only the last model's lines are kept in m_HistoryLines.
    int m_HistoryModels = 0;
    QStringList m_Scrolls;
    int m_NewsFeedId = -1;
    QList<QImage> m_NewsFeedPictures;
    QList<int> m_NewsRequests;
    // Every state given to cell 1, in order.
    QList<bool> m_WriteButton;
    QString m_BrowserUrl;
    // -1 until setBrowserUrl is called.
    int m_BrowserSeconds = -1;
};

inline void FakeClientScreenServices::setMemoryResultTables(QObject* attemptsModel, QObject* timesModel,
                                                             const QString& resultText)
{
    // qobject_cast returns null for any other model type, and the stored lines are then left
    // unchanged. Both models are deleted either way, and deleting a null pointer does nothing.
    if (auto* m = qobject_cast<QStringListModel*>(attemptsModel))
        m_MovesLines = m->stringList();
    if (auto* m = qobject_cast<QStringListModel*>(timesModel))
        m_TimeLines = m->stringList();
    delete attemptsModel;
    delete timesModel;
    m_Praise = resultText;
}
