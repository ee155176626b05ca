/*
 * Shared logic of the chat screens. Typed text is held as a list of parts, runs of characters and
 * smiley tokens; after each change the parts are joined, escaped, shown in the QML view, stored
 * for the current chat and sent to the server for suggestions. Answers fill three suggestion cells
 * of the main keyboard page, while the numeric page rebuilds the matrix as 5 x 6. History comes
 * from the server, or as one emulated line. It is rendered as HTML with smiley pictures; new
 * messages of the current chat are spoken and its read mark advanced. Actions set requestedState
 * to flash again, wait or show an info message.
 */
#include "client/screens/BaseChatWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "client/screens/NotesStorage.h"
#include "client/SpeechData.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/ContactMessage.h"
#include "common/services/WebService.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QStringListModel>
#include <QTime>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("BaseChatWindowProceed", text);
}

// The configured language value that turns on the double keys below.
constexpr int KazakhLanguage = 3;

// The Kazakh keyboard's double keys: one choice types the first letter, a second choice right
// after turns it into the bracketed one. "Y" and "I" are Latin capitals, as on the keys.
struct DoubleKey
{
    const char* caption;
    const char* first;
    const char* bracketed;
};
constexpr DoubleKey DoubleKeys[] = {
    {"Ө(Ф)", "Ө", "Ф"}, {"Қ(В)", "Қ", "В"}, {"Y(Ь)", "Y", "Ь"},
    {"Ғ(Щ)", "Ғ", "Щ"}, {"Ң(Ц)", "Ң", "Ц"}, {"I(Ч)", "I", "Ч"},
};

// Turns a double key's caption into its first letter; any other text is left as it is.
void replaceDoubleKeyCaption(QString& t)
{
    for (const DoubleKey& key : DoubleKeys) {
        if (t == QString::fromUtf8(key.caption)) {
            t = QString::fromUtf8(key.first);
            return;
        }
    }
}

// Main keyboard cells that show suggestions 0, 1 and 2, in that order.
constexpr int SuggestionCells[] = {0, 9, 18};
constexpr int HistoryRecent = 6;
constexpr int SmileyCount = 4;

// Example: 2 gives "{smile2}".
QString smileyToken(int n)
{
    return QStringLiteral("{smile%1}").arg(n);
}

} // namespace

BaseChatWindowProceed::BaseChatWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    if (host) {
        const WorkScheme scheme = host->currentScheme();
        // Group flashing is read once, from the scheme current at construction.
        groupFlash = scheme.m_CheckboardParadigm != 0;
        cellsPerFlashCount = scheme.m_CheckboardParadigmStimulusCount;
    }
}

QObject* BaseChatWindowProceed::root() const
{
    return m_Services ? m_Services->rootObject() : nullptr;
}

int BaseChatWindowProceed::language() const
{
    // Without an owner the language is taken as 1.
    return owner ? owner->GetConfig().m_Language : 1;
}

bool BaseChatWindowProceed::webEmulated() const
{
    return owner && owner->GetConfig().m_WebEmulator != 0;
}

// ---- Typing ----

void BaseChatWindowProceed::appendText(QString t)
{
    const bool kazakh = language() == KazakhLanguage;
    // Text joins the last part when that part holds characters; after a token or on an empty list
    // it starts a new part.
    if (!parts.isEmpty() && parts.last().kind == TYPED_CHARACTERS) {
        TypedPart& last = parts.last();
        if (kazakh) {
            replaceDoubleKeyCaption(t);
            // Characters, not keys, are compared: any text starting with the letter just typed
            // doubles it.
            if (!last.text.isEmpty() && !t.isEmpty() && last.text.back() == t.front()) {
                for (const DoubleKey& key : DoubleKeys) {
                    if (last.text.back() == QString::fromUtf8(key.first).front()) {
                        // Example: with a last part ending in the first letter of the Ө(Ф) key,
                        // choosing that key again removes that letter and types the bracketed one
                        // in its place.
                        t = QString::fromUtf8(key.bracketed);
                        last.text.chop(1);
                        break;
                    }
                }
            }
        }
        last.text += t;
        return;
    }
    // A fresh part gets the caption replaced, but no doubling, since no letter of its own part
    // comes before it.
    if (kazakh)
        replaceDoubleKeyCaption(t);
    parts.append({t, TYPED_CHARACTERS});
}

void BaseChatWindowProceed::appendToken(const QString& token)
{
    parts.append({token, TYPED_TOKEN});
}

void BaseChatWindowProceed::ensureSpace()
{
    // After a token, or with nothing typed, a space is always added.
    if (!parts.isEmpty() && parts.last().kind == TYPED_CHARACTERS
        && parts.last().text.endsWith(QLatin1Char(' ')))
        return;
    appendText(QStringLiteral(" "));
}

void BaseChatWindowProceed::eraseLast()
{
    if (parts.isEmpty())
        return;
    TypedPart& last = parts.last();
    // A token goes whole, and a one-character part is removed rather than left empty.
    if (last.kind == TYPED_TOKEN || last.text.size() < 2)
        parts.removeLast();
    else
        last.text.chop(1);
}

QString BaseChatWindowProceed::typedText() const
{
    QString text;
    for (const TypedPart& part : parts)
        text += part.text;
    return text;
}

QString BaseChatWindowProceed::buttonText(int btnId) const
{
    QObject* view = root();
    if (!view)
        return QString();
    QVariant result;
    // Asks the QML view for the cell's caption; a failed call leaves result invalid, which gives
    // an empty string.
    QMetaObject::invokeMethod(view, "getBtnText", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, btnId));
    return result.toString();
}

void BaseChatWindowProceed::showInput()
{
    if (QObject* view = root())
        callQmlFunction(view, "setInputText",
                        {QString(QStringLiteral("<body>") + richText(typedText()) + QStringLiteral("</body>"))});
}

void BaseChatWindowProceed::pushInputText(QObject* root, const QString& text)
{
    if (root)
        callQmlFunction(root, "setInputText", {richText(text)});
}

void BaseChatWindowProceed::restoreTypedText()
{
    parts.clear();
    // The stored text is split back into one part per character, so each erase later removes one
    // character; smiley tokens, matched case-insensitively and starting at "{smile0}", become
    // single token parts.
    QString s = m_Services ? m_Services->chatInputText(m_Services->currentChatId()) : QString();
    const bool restored = !s.isEmpty();
    while (!s.isEmpty()) {
        TypedPart part{QString(s.front()), TYPED_CHARACTERS};
        int length = 1;
        if (s.startsWith(QLatin1Char('{'))) {
            for (int n = 0; n <= SmileyCount; ++n) {
                const QString token = smileyToken(n);
                if (s.startsWith(token, Qt::CaseInsensitive)) {
                    part = {token, TYPED_TOKEN};
                    length = token.size();
                    break;
                }
            }
        }
        parts.append(part);
        s.remove(0, length);
    }
    // Only restored text updates the view, asks for suggestions and restarts the action timer.
    if (restored) {
        showInput();
        requestPredictions();
        actionTime.restart();
    }
}

// ---- Suggestions ----

void BaseChatWindowProceed::requestPredictions()
{
    // No suggestions are asked for in emulation or without a server client.
    if (webEmulated() || !m_Services || !m_Services->hasServerClient())
        return;
    const QString text = typedText();
    // Empty text asks the server nothing; the held suggestions are reset and shown instead.
    if (text.isEmpty()) {
        resetQuickPhrases();
        showPredictionButtons();
        return;
    }
    WebServiceTextRequest request;
    request.m_TargetId = qint64(m_Services->currentChatId());
    request.m_Option = 1;
    request.m_TargetText = text;
    request.m_TargetKind = m_Services->currentChatKind();
    m_Services->requestPredictions(request);
}

void BaseChatWindowProceed::onPredictions(QStringList predicts, bool endOfWordFlag, QString word)
{
    quickPhrases = predicts;
    endOfWord = endOfWordFlag;
    lastWord = word;
    // Fewer than three suggestions cannot fill the three cells, so they are reset.
    if (quickPhrases.size() < 3)
        resetQuickPhrases();
    // A late answer belongs to text typed since; it waits for the next showing.
    if (actionTime.elapsed() < 3000)
        showPredictionButtons();
}

void BaseChatWindowProceed::showPredictionButtons()
{
    QObject* view = root();
    // Suggestions are shown only on the main page (page 0).
    if (quickPhrases.size() < 3 || page != 0 || !view)
        return;
    const QList<KeyboardButtonInfo> table = KeyboardLayouts().mainKeyboard(language());
    for (int i = 0; i < 3; ++i) {
        const int cell = SuggestionCells[i];
        if (cell >= table.size())
            continue;
        callQmlFunction(view, "setBtn",
                        {cell, QString(lastWord + quickPhrases.at(i)), table.at(cell).picture, table.at(cell).state});
    }
}

// ---- Keyboard pages ----

void BaseChatWindowProceed::buildMainKeyboard()
{
    QObject* view = root();
    if (!view)
        return;
    callQmlFunction(view, "enableAllBtn");
    rows = 5;
    cols = 9;
    buttonCount = 0;
    // Ids are recalculated after all cells are enabled and before they are filled; the numeric
    // page does it after filling.
    callQmlFunction(view, "recalculateBtnIds");
    const QList<KeyboardButtonInfo> table = KeyboardLayouts().mainKeyboard(language());
    for (int i = 0; i < table.size(); ++i) {
        QString caption = table.at(i).text;
        // Suggestions replace the captions only when exactly four phrases are held.
        if (quickPhrases.size() == 4) {
            for (int k = 0; k < 3; ++k) {
                if (i == SuggestionCells[k])
                    caption = lastWord + quickPhrases.at(k);
            }
        }
        callQmlFunction(view, "setBtn", {i, caption, table.at(i).picture, table.at(i).state});
        ++buttonCount;
    }
    if (owner)
        styleChatScreen(owner->currentScheme(), view, 0);
}

void BaseChatWindowProceed::buildNumericKeyboard()
{
    QObject* view = root();
    if (!view)
        return;
    callQmlFunction(view, "enableAllBtn");
    rows = 5;
    cols = 6;
    buttonCount = 0;
    const QList<KeyboardButtonInfo> table = KeyboardLayouts().numericKeyboard(language());
    for (const KeyboardButtonInfo& cell : table) {
        callQmlFunction(view, "setBtn", {buttonCount, cell.text, cell.picture, cell.state});
        ++buttonCount;
    }
    // Only the enabled cells keep ids (0-29), so the 5 x 6 matrix flashes exactly those.
    callQmlFunction(view, "recalculateBtnIds");
    if (owner)
        styleChatScreen(owner->currentScheme(), view, 1);
}

// ---- History ----

QString BaseChatWindowProceed::smileysToImages(const QString& text)
{
    // The working folder is escaped so that its path cannot break out of the src attribute.
    const QString folder = QDir::currentPath().toHtmlEscaped();
    QString out = text;
    for (int n = 1; n <= SmileyCount; ++n) {
        const QString image = QStringLiteral("<img src=\"file:%1/temp/smile%2.png\" height=\"50\" width=\"50\" "
                                             "align=\"top\"/> ")
                                  .arg(folder)
                                  .arg(n);
        // Each token, in any case, becomes a 50 x 50 picture from temp/smileN.png under the
        // working folder, followed by a space.
        out.replace(smileyToken(n), image, Qt::CaseInsensitive);
    }
    return out;
}

QString BaseChatWindowProceed::stripSmileys(const QString& text)
{
    QString out = text;
    // Used for speech, so that the tokens are not read out.
    for (int n = 1; n <= SmileyCount; ++n)
        out.remove(smileyToken(n), Qt::CaseInsensitive);
    return out;
}

QString BaseChatWindowProceed::richText(const QString& plain)
{
    // Escaped first: a message's own markup must neither restyle the view nor load pictures.
    return smileysToImages(plain.toHtmlEscaped());
}

QStringList BaseChatWindowProceed::historyLines(ClientScreenServices* services, const QList<ContactMessage>& messages,
                                                bool speakNew)
{
    QStringList lines;
    if (!services)
        return lines;
    const qint64 chatId = qint64(services->currentChatId());
    bool found = false;
    qint64 mark = 0;
    const QList<ContactInfo> contacts = services->contacts();
    for (const ContactInfo& c : contacts) {
        // Only a kind 2 contact with the current chat's id gives the read mark; without one
        // nothing is spoken and no mark is set.
        if (c.m_Kind == 2 && c.m_Id == chatId) {
            found = true;
            mark = c.m_OwnReadMark;
            break;
        }
    }
    // Starting from the mark, the newest id never moves the read mark backwards.
    qint64 newest = mark;
    for (const ContactMessage& m : messages) {
        QString body = m.m_Text.toHtmlEscaped();
        if (!m.m_TranslatedText.isEmpty())
            body += QStringLiteral(" (%1)").arg(m.m_TranslatedText.toHtmlEscaped());
        const QString name = m.m_Own ? tr("Я") : m.m_Author.toHtmlEscaped();
        // All three at once, so that a "%1" inside a text stays as written.
        const QString line =
            QStringLiteral("<b>(%1) %2:</b> %3").arg(m.m_Time.toString(QStringLiteral("hh:mm")), name, body);
        newest = qMax(newest, m.m_Id);
        // Spoken are only other people's messages newer than the mark, in translation when there
        // is one and without smiley tokens.
        if (speakNew && !m.m_Own && found && m.m_Id > mark) {
            const QString speech = m.m_TranslatedText.isEmpty() ? m.m_Text : m.m_TranslatedText;
            services->say(SpeechData(stripSmileys(speech)));
        }
        lines.append(smileysToImages(line));
    }
    if (found)
        services->setChatReadMark(chatId, newest);
    return lines;
}

QString BaseChatWindowProceed::emulatedHistoryLine()
{
    return smileysToImages(tr("<b>(%1) Я:</b> Тест. Работает в режиме эмуляции сервиса! {smile1} {smile2} {smile3}")
                               .arg(QTime::currentTime().toString(QStringLiteral("hh:mm"))));
}

QString BaseChatWindowProceed::ownEmulatedLine(const QString& text)
{
    return smileysToImages(tr("Я: %1").arg(text.toHtmlEscaped()));
}

bool BaseChatWindowProceed::requestServerHistory(ScreenHost* host, ClientScreenServices* services)
{
    // False only in emulation, which makes requestHistory show the emulated line; with no server
    // client it returns true and nothing is asked for.
    if (host && host->GetConfig().m_WebEmulator)
        return false;
    if (!services || !services->hasServerClient())
        return true;
    WebServiceMessagesRequest request;
    request.m_ChatId = qint64(services->currentChatId());
    // Asks for the six most recent messages of the current chat, then for the unread ones.
    request.m_Recent = HistoryRecent;
    request.m_ChatKind = services->currentChatKind();
    services->requestMessages(request);
    services->requestUnreadMessages(request.m_ChatId);
    return true;
}

void BaseChatWindowProceed::requestHistory()
{
    if (!requestServerHistory(owner, m_Services))
        showHistory({emulatedHistoryLine()});
}

void BaseChatWindowProceed::onMessages(const QList<ContactMessage>& messages)
{
    if (!m_Services)
        return;
    // New messages are spoken only when the current chat is of kind 2.
    showHistory(historyLines(m_Services, messages, m_Services->currentChatKind() == 2));
}

void BaseChatWindowProceed::showHistory(const QStringList& lines)
{
    // Each call replaces the history with a fresh model holding just these lines.
    if (m_Services)
        m_Services->setMessagesModel(new QStringListModel(lines));
}

// ---- Actions of the matrix keyboards ----

void BaseChatWindowProceed::startKeyboard()
{
    // Suggestions are reset before the page is built, so its cells get the layout's own captions;
    // the history is emptied before the request, so it stays blank until messages arrive.
    resetQuickPhrases();
    page = 0;
    buildMainKeyboard();
    restoreTypedText();
    showHistory({});
    requestHistory();
}

void BaseChatWindowProceed::sendSelectionEvent(int id)
{
    if (webEmulated() || !m_Services)
        return;
    // Selection events carry the window, the chosen cell id and its caption; none are sent in
    // emulation.
    m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), windowId},
                                                        {QStringLiteral("stimulId"), id},
                                                        {QStringLiteral("stimulText"), buttonText(id)}});
}

void BaseChatWindowProceed::sendPageEvent(int toWindow, int numeric)
{
    if (webEmulated() || !m_Services)
        return;
    m_Services->sendEvent(WebService::EventScreenChange, {{QStringLiteral("window"), windowId},
                                                          {QStringLiteral("to_window"), toWindow},
                                                          {QStringLiteral("numeric"), numeric}});
}

void BaseChatWindowProceed::storeTypedText()
{
    if (m_Services)
        m_Services->setChatInputText(m_Services->currentChatId(), typedText());
}

void BaseChatWindowProceed::showInfo(const QString& text)
{
    infoText = text;
    // Only stores the text and asks for the info state; the message is shown when that state runs.
    requestedState = STATE_SHOW_INFO_MESSAGE;
}

void BaseChatWindowProceed::typingTail()
{
    // Common end of each typed choice: suggestions asked for, input shown, flashing asked for
    // again, timer restarted, suggestions shown and the text stored for the chat.
    requestPredictions();
    showInput();
    requestedState = STATE_BEFORE_BLINK;
    actionTime.restart();
    showPredictionButtons();
    storeTypedText();
}

bool BaseChatWindowProceed::typePhrase(int id, QString* phrase)
{
    int index = -1;
    for (int i = 0; i < 3; ++i) {
        if (SuggestionCells[i] == id)
            index = i;
    }
    // A cell that is no suggestion cell, or has no phrase, returns false and leaves phrase
    // untouched.
    if (index < 0 || index >= quickPhrases.size())
        return false;
    *phrase = quickPhrases.at(index);
    QString text = *phrase;
    // A leading space is typed only if the text does not already end with one. Example: "hi" and "
    // there" give "hi there", and so do "hi " and " there".
    if (text.startsWith(QLatin1Char(' '))) {
        ensureSpace();
        text.remove(0, 1);
    }
    appendText(text);
    typingTail();
    return true;
}

// Returns the text before and after the erase; the server event carries the text before it.
QPair<QString, QString> BaseChatWindowProceed::eraseTyped()
{
    const QString before = typedText();
    eraseLast();
    showInput();
    requestPredictions();
    actionTime.restart();
    requestedState = STATE_BEFORE_BLINK;
    const QString after = typedText();
    storeTypedText();
    if (!webEmulated() && m_Services)
        m_Services->sendEvent(WebService::EventTextTyped, {{QStringLiteral("window"), windowId}, {QStringLiteral("text"), before}});
    return {before, after};
}

bool BaseChatWindowProceed::sendTyped(QString* sent)
{
    const QString text = typedText();
    *sent = text;
    // True only when a non-empty text went to the server; emulation only shows it as the user's
    // own line.
    bool queued = false;
    if (webEmulated()) {
        showHistory({ownEmulatedLine(text)});
    } else if (!text.isEmpty() && m_Services && m_Services->hasServerClient()) {
        WebServiceTextRequest request;
        request.m_TargetId = qint64(m_Services->currentChatId());
        request.m_Option = 1;
        request.m_TargetText = text;
        request.m_TargetKind = m_Services->currentChatKind();
        m_Services->requestSendMessage(request);
        queued = true;
    }
    // The input is cleared in every case, also when nothing was sent.
    pushInputText(root(), QString());
    parts.clear();
    requestedState = STATE_BEFORE_BLINK;
    if (m_Services) {
        const int chat = m_Services->currentChatId();
        m_Services->setChatInputText(chat, QString());
        requestPredictions();
        actionTime.restart();
        // A forwarded note leaves the notes only once it has really gone out as a message.
        const QString edited = m_Services->editedNote(chat);
        if (queued && !edited.isEmpty() && m_Services->notes().contains(edited)) {
            m_Services->notes().remove(edited);
            m_Services->saveNotes();
        }
        m_Services->setEditedNote(chat, QString());
    }
    return queued;
}

void BaseChatWindowProceed::addToNotes()
{
    if (!m_Services)
        return;
    const QString text = typedText();
    NotesStorage& notes = m_Services->notes();
    // Read before the comparison, so that a note already in the file is not added twice.
    if (!text.trimmed().isEmpty())
        notes.load(m_Services->respondentId());
    if (text.trimmed().isEmpty()) {
        showInfo(tr("Введите сообщение для сохранения"));
        return;
    }
    if (notes.contains(text)) {
        showInfo(tr("Сообщение уже есть в заметках!"));
        return;
    }
    const int chat = m_Services->currentChatId();
    // The chat's edited note, if any, gives way to the new text; the edited note is then cleared
    // below.
    notes.replace(m_Services->editedNote(chat), text);
    // Written at once: a crash or a power cut must not take the note with it.
    m_Services->saveNotes();
    pushInputText(root(), QString());
    parts.clear();
    requestPredictions();
    actionTime.restart();
    m_Services->setEditedNote(chat, QString());
    showInfo(tr("Сообщение добавлено в заметки!"));
}

void BaseChatWindowProceed::typeSmiley(int n)
{
    appendToken(smileyToken(n));
    showInput();
    // Smiley 4 does not ask for new suggestions; the others do.
    if (n != 4)
        requestPredictions();
    requestedState = STATE_BEFORE_BLINK;
    // Kept at once, as on the main page, so that a pause never loses it.
    storeTypedText();
}

void BaseChatWindowProceed::typeSymbol(const QString& text)
{
    appendText(text);
    showInput();
    requestPredictions();
    requestedState = STATE_BEFORE_BLINK;
    storeTypedText();
}

void BaseChatWindowProceed::openNumbersPage()
{
    // Page events carry numeric 1 for the numbers page and 0 for the main page; both then wait for
    // a dialog state.
    sendPageEvent(windowId, 1);
    page = 1;
    buildNumericKeyboard();
    requestedState = STATE_WAIT_DIALOG;
}

void BaseChatWindowProceed::openMainPage()
{
    sendPageEvent(windowId, 0);
    page = 0;
    buildMainKeyboard();
    requestedState = STATE_WAIT_DIALOG;
}

void BaseChatWindowProceed::pauseFromNumbers()
{
    // The text is shown and stored before the blocked window opens, so it is there again on
    // return.
    sendPageEvent(WINDOW_BLOCKED, 0);
    showInput();
    storeTypedText();
    if (owner)
        owner->showWindow(WINDOW_BLOCKED);
}
