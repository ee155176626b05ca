#pragma once

#include "client/screens/ClientScreenProceed.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class ClientScreenServices;
class CLogger;
class ContactMessage;
class QObject;

enum TypedPartKind {
    // Characters typed one after another; backspace takes one at a time.
    TYPED_CHARACTERS = 0,
    // A smiley token; backspace takes it whole.
    TYPED_TOKEN = 1,
};

// One piece of the text being composed.
struct TypedPart
{
    QString text;
    int kind = TYPED_CHARACTERS;

    bool operator==(const TypedPart& other) const { return text == other.text && kind == other.kind; }
};

// Base of the screens on which the patient composes text by attention (the matrix chat
// keyboard and its notebook mode, the sector keyboard, the memory game's screens): the typed
// text as parts, its display, the word suggestions on cells 0, 9 and 18, the two pages of the
// 5 x 9 keyboard, the chat's history list and the restoring of a chat's unsent text. Its
// history helpers are static so that the other chat screens use them without deriving.
class BaseChatWindowProceed : public ClientScreenProceed
{
public:
    BaseChatWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~BaseChatWindowProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onMessages(const QList<ContactMessage>& messages) override;
    void refreshView() override { requestHistory(); }
    void requestHistory() override;
    void onPredictions(QStringList predicts, bool endOfWord, QString lastWord) override;
    void onManualInput() override { showInput(); }
    void requestPredictions() override;
    virtual void showPredictionButtons();

    // Typing.
    void appendText(QString t);
    void appendToken(const QString& token);
    void ensureSpace();
    void eraseLast();
    QString typedText() const;
    // The caption the view shows on the button; "" without a view.
    QString buttonText(int btnId) const;
    void showInput();
    // The plain text into the view's input field, its smiley tokens as pictures.
    static void pushInputText(QObject* root, const QString& text);
    // The chat's stored unsent text back into parts, one part per character or token.
    void restoreTypedText();

    // The two pages of the 5 x 9 keyboard.
    void buildMainKeyboard();
    void buildNumericKeyboard();

    // Chat texts for the rich-text views.
    static QString smileysToImages(const QString& text);
    static QString stripSmileys(const QString& text);
    // Plain text (a message, a note) as rich text: its markup shown as written, its smiley
    // tokens as pictures.
    static QString richText(const QString& plain);
    // The history lines of the current chat; new incoming messages of a kind-2 chat spoken once.
    static QStringList historyLines(ClientScreenServices* services, const QList<ContactMessage>& messages,
                                    bool speakNew);
    // The one history line shown while the server is emulated.
    static QString emulatedHistoryLine();
    // The line a message sent while the server is emulated shows instead of going out.
    static QString ownEmulatedLine(const QString& text);
    // Asks the server for the current chat's last messages and unread count; false when the
    // server is emulated and nothing was asked.
    static bool requestServerHistory(ScreenHost* host, ClientScreenServices* services);

    // 0 the main page, 1 the numbers page (on the sector keyboard the letter page).
    int page = 0;
    QList<TypedPart> parts;

protected:
    // The actions the matrix keyboards share; the callers write their own log lines.
    // The start of every showing: quick phrases, main page, the chat's unsent text, an empty
    // history and the request for it.
    void startKeyboard();
    // EventCellChosen for a chosen cell, before its action.
    void sendSelectionEvent(int id);
    // EventScreenChange of a page switch or the pause key.
    void sendPageEvent(int toWindow, int numeric);
    // After typing on the main page: suggestions, display, pause before flashing, stored text.
    void typingTail();
    // The phrase of a suggestion cell (0, 9, 18) typed; false when the cell has none.
    bool typePhrase(int id, QString* phrase);
    // Backspace; gives the text before and after, and reports the text before (EventTextTyped).
    QPair<QString, QString> eraseTyped();
    // Sends the typed text to the current chat and empties the field; true when a message was
    // queued for the server.
    bool sendTyped(QString* sent);
    // The typed text into the notes, or the reason it was not added, shown as info.
    void addToNotes();
    // Numbers page: smiley 1-4, and any other symbol.
    void typeSmiley(int n);
    void typeSymbol(const QString& text);
    void openNumbersPage();
    void openMainPage();
    // Stores the typed text and shows the pause screen.
    void pauseFromNumbers();
    void storeTypedText();
    void showInfo(const QString& text);
    CLogger* log() const { return owner ? owner->logger() : nullptr; }

    // The lines as the chat history's new model.
    void showHistory(const QStringList& lines);
    QObject* root() const;
    int language() const;
    bool webEmulated() const;
};
