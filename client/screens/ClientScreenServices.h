#pragma once

#include "client/SpeechData.h"
#include "common/services/ContactInfo.h"
#include "common/services/WebServiceMessagesRequest.h"
#include "common/services/WebServiceTextRequest.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class NotesStorage;
class QObject;
class QStringListModel;

// What the chat client's own screens need of their main window beyond the flashing engine's
// ScreenHost: the loaded QML root, the shell's readiness flags and lists, the server requests
// and the custom-screen file names. The chat client's main window implements both.
class ClientScreenServices
{
public:
    virtual ~ClientScreenServices() = default;

    // The root of the QML screen now loaded, or null.
    virtual QObject* rootObject() = 0;

    // The server data (contacts, chats, news feeds) is loaded, or the server is emulated.
    virtual bool isOnline() = 0;
    // The EEG device was created, connected and started.
    virtual bool isEegConnected() = 0;
    // The server client's flag, cleared when the classifier answers "Not authorized".
    virtual bool isClassifierAuthorised() = 0;

    // Queues an event for the server; parameters in order, as the server client sends them.
    virtual void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) = 0;
    // Queues a quick action (1 thirsty, 2 hungry, 3 toilet, 4 tired, 6 alarm).
    virtual void requestQuickAction(int action) = 0;

    virtual int contactCount() = 0;
    virtual int newsFeedCount() = 0;

    // The id of the screen now shown, -1 for none.
    virtual int shownWindowId() = 0;
    // The pictures of "contactsimageprovider", replaced in order (image 0 first).
    virtual void setContactPictures(const QList<QImage>& pictures) = 0;
    // The note being forwarded through the contact list: its index in the notes store, -1
    // for none.
    virtual qint64 forwardedNoteIndex() = 0;
    virtual void setForwardedNoteIndex(qint64 index) = 0;
    // Makes a chat the one the chat screens write to.
    virtual void setCurrentChat(int id, int kind, const QString& name) = 0;
    // The list screens' model, "messagesHist"; the services take the model over.
    virtual void showHistoryModel(QStringListModel* model, bool scrollUp) = 0;
    virtual void scrollList(bool up) = 0;
    virtual void scrollListByItem(bool up) = 0;
    virtual void scrollListToItem(int index, bool callEvent) = 0;

    // The feed the news screens show (the low half of its id), -1 for none.
    virtual int currentNewsFeedId() = 0;
    virtual void setCurrentNewsFeedId(int id) = 0;
    // The pictures of "newsfeedimageprovider", replaced in order (image 0 first).
    virtual void setNewsFeedPictures(const QList<QImage>& pictures) = 0;
    // Asks the server for a feed's news; they arrive through the screen's onNewsMessages.
    virtual void requestNews(int feedId) = 0;
    // Cell 1 of the list screens, normal or disabled.
    virtual void setWriteButtonEnabled(bool on) = 0;
    // The address and show time of the next browser showing.
    virtual void setBrowserUrl(const QString& url, int seconds) = 0;

    // The custom-screen file the main menu offers, and the one the next custom screen reads.
    virtual QString defaultCustomScreenFile() = 0;
    virtual void setCurrentCustomScreenFile(const QString& name) = 0;
    virtual QString currentCustomScreenFile() = 0;

    // Queues a phrase for text to speech; dropped while the sounds are off.
    virtual void say(const SpeechData& item) = 0;
    // The contacts and chats of the server data.
    virtual QList<ContactInfo> contacts() = 0;
    // Queues a text message for the server.
    virtual void requestSendMessage(const WebServiceTextRequest& request) = 0;

    // The chat the chat screens write to (kind 1 open chat, 2 chat, 3 contact; id 0 and kind 0
    // the notebook).
    virtual int currentChatId() = 0;
    virtual int currentChatKind() = 0;
    // Each chat's unsent text and the note being edited from it, kept for the run.
    virtual QString chatInputText(int chatId) = 0;
    virtual void setChatInputText(int chatId, const QString& text) = 0;
    virtual QString editedNote(int chatId) = 0;
    virtual void setEditedNote(int chatId, const QString& text) = 0;
    // The newest message already shown of the first kind-2 chat with that id, kept in the
    // contact list so that each incoming message is spoken once.
    virtual void setChatReadMark(qint64 chatId, qint64 mark) = 0;
    // Makes the model the chat history ("messages") and scrolls it to its end; takes the model
    // and releases the one it replaces.
    virtual void setMessagesModel(QStringListModel* model) = 0;

    // False when there is no server client to send to.
    virtual bool hasServerClient() = 0;
    // The logged-in respondent's user id.
    virtual qint64 respondentId() = 0;
    virtual void requestPredictions(const WebServiceTextRequest& request) = 0;
    virtual void requestMessages(const WebServiceMessagesRequest& request) = 0;
    virtual void requestUnreadMessages(qint64 chatId) = 0;
    // The respondent's notes; saveNotes writes them to their file at once.
    virtual NotesStorage& notes() = 0;
    virtual void saveNotes() = 0;

    // The memory game: a card back was read from short.png; the last game's result, kept
    // for the records screen; the records screen's tables ("attemps", "times") and praise.
    virtual bool hasMemoryShortImage() const = 0;
    virtual void setLastMemoryResult(int seconds, int moves) = 0;
    virtual int lastMemorySeconds() = 0;
    virtual int lastMemoryMoves() = 0;
    virtual void setMemoryResultTables(QObject* attemptsModel, QObject* timesModel, const QString& resultText) = 0;
};
