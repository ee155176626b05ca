/*
 * Runs the notebook mode of the matrix chat keyboard: the same two keyboard pages as the chat, but
 * the typed text goes into notes and never out as a message. onSelected reports the choice and
 * then dispatches on the page. The main page handles its fixed cells first, then quick phrases,
 * then letters. The numbers page handles smileys, pause, erase, send and return, then symbols.
 * Sending and history are refused with an info message.
 */
#include "client/screens/ChatNotesWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/services/CLogger.h"

#include <QCoreApplication>

// Formats stay literals at each line, and a screen without a log writes nothing.
#define CHAT_LOG(...)                                                                                          \
    do {                                                                                                       \
        if (CLogger* chatLog = log())                                                                          \
            CLogger::Info(chatLog, __VA_ARGS__);                                                               \
    } while (0)

namespace {

// Gives CLogger's %s arguments their UTF-8 bytes; each caller keeps the QByteArray as a temporary
// that lives until the log call ends.
QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

QString tr(const char* text)
{
    // Looks texts up in this class's own translation context.
    return QCoreApplication::translate("ChatNotesWindowProceed", text);
}

} // namespace

ChatNotesWindowProceed::ChatNotesWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : BaseChatWindowProceed(host, services)
{
    windowId = WINDOW_CHAT_NOTES;
    rows = 5;
    cols = 9;
    buttonCount = 0;
}

void ChatNotesWindowProceed::init()
{
    CHAT_LOG("Инициализация окна оригинальной клавиатуры (для заметок)\n");
    startKeyboard();
    CHAT_LOG("\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

void ChatNotesWindowProceed::onSelected(int id)
{
    if (owner)
        owner->unFlashAllBtns();
    // The selection event goes out before the action, so it is reported even for cells that then
    // only show a refusal.
    sendSelectionEvent(id);
    if (page == 0)
        onMainPage(id);
    else
        onNumbersPage(id);
}

void ChatNotesWindowProceed::onMainPage(int id)
{
    switch (id) {
    case 36:
        CHAT_LOG("На оригинальной клавиатуре (для заметок) выбран переход в историю сообщений #%i\n", id);
        showInfo(tr("Истории сообщений с блокнотом не существует."));
        return;
    case 41:
        CHAT_LOG("На оригинальной клавиатуре (для заметок) выбран переход на числовую клавиатуру #%i\n", id);
        CHAT_LOG("Инициализация окна числовой клавиатуры\n");
        openNumbersPage();
        CHAT_LOG("\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
        return;
    case 42: {
        const QPair<QString, QString> texts = eraseTyped();
        CHAT_LOG("На оригинальной клавиатуре (для заметок) нажата кнопка стереть\n\tОригинальный текст: %s\n\tОбработанный текст: %s\n",
                      utf8(texts.first).constData(), utf8(texts.second).constData());
        return;
    }
    case 43:
        CHAT_LOG("На оригинальной клавиатуре (для заметок) выбрана кнопка 'Отправить' #%i\n", id);
        showInfo(tr("Нельзя отправлять сообщения из блокнота"));
        return;
    case 44:
        CHAT_LOG("На оригинальной клавиатуре (для заметок) выбран переход на экран назад #%i\n", id);
        // The typed text is stored before leaving so it survives the switch. After that, the
        // current chat's edited note is set to an empty QString and the notes window is shown.
        storeTypedText();
        if (m_Services)
            m_Services->setEditedNote(m_Services->currentChatId(), QString());
        if (owner)
            owner->showWindow(WINDOW_NOTES);
        return;
    // Cell 27 is tested before typePhrase. It is not one of the suggestion cells 0, 9 and 18, so
    // the two never collide.
    case 27:
        CHAT_LOG("На оригинальной клавиатуре (для заметок) выбрана кгопка 'Добавить в заметки' #%i\n", id);
        addToNotes();
        return;
    default:
        break;
    }
    QString phrase;
    // Suggestion cells type their whole phrase; a cell without a phrase falls through to typing
    // its caption as a letter.
    if (typePhrase(id, &phrase)) {
        CHAT_LOG("На оригинальной клавиатуре (для заметок) выбрана фраза быстрого набора #%i с текстом '%s'\n", id,
                 utf8(phrase).constData());
        return;
    }
    const QString text = buttonText(id);
    CHAT_LOG("На оригинальной клавиатуре (для заметок) выбрана буква набора #%i с текстом '%s'\n", id,
                  utf8(text).constData());
    // typingTail after the letter refreshes the suggestions and the display and stores the text,
    // so the unsent text follows each keystroke.
    appendText(text);
    typingTail();
}

void ChatNotesWindowProceed::onNumbersPage(int id)
{
    switch (id) {
    case 4:
    case 5:
    case 10:
    case 11: {
        // Maps the four smiley cells to smileys 1 to 4; for example, cell 10 gives smiley 3.
        const int n = id == 4 ? 1 : id == 5 ? 2 : id == 10 ? 3 : 4;
        CHAT_LOG("На числовой клавиатуре (для заметок) выбран смайлик %i #%i\n", n, id);
        typeSmiley(n);
        return;
    }
    case 17:
        CHAT_LOG("На числовой клавиатуре выбран переход на экран паузы #%i\n", id);
        pauseFromNumbers();
        return;
    // On this page erase, send and return sit on cells 27 to 29 rather than the main page's 42 to
    // 44.
    case 27: {
        const QPair<QString, QString> texts = eraseTyped();
        CHAT_LOG("На числовой клавиатуре (для заметок) нажата кнопка стереть\n\tОригинальный текст: %s\n\tОбработанный текст: %s\n",
                      utf8(texts.first).constData(), utf8(texts.second).constData());
        return;
    }
    case 28:
        CHAT_LOG("На числовой клавиатуре (для заметок) выбрана кнопка 'Отправить' #%i\n", id);
        showInfo(tr("Нельзя отправлять сообщения из блокнота"));
        return;
    case 29:
        CHAT_LOG("На числовой клавиатуре (для заметок) выбран переход на основную клавиатуру #%i\n", id);
        openMainPage();
        return;
    // Every other cell types its caption as a symbol.
    default: {
        const QString text = buttonText(id);
        CHAT_LOG("На числовой клавиатуре (для заметок) выбран символ #%i с текстом '%s'\n", id, utf8(text).constData());
        typeSymbol(text);
        return;
    }
    }
}
