/*
 * Drives the sector keyboard. Page 0 shows the group overview and pages 1-6 show one group's keys.
 * Cell 0 sends on page 0 and returns to the overview on any other page, and cell 7 erases.
 * onSelected turns a chosen cell into a page change, a typed key, an erase or a send. Every change
 * to the text is stored at once through storeTypedText. A page change sets STATE_WAIT_DIALOG
 * before flashing resumes. Server events are skipped while the web service is emulated.
 */
#include "client/screens/ChatPieWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

// Formats stay literals at each line, and a screen without a log writes nothing.
#define PIE_LOG(...)                                                                                           \
    do {                                                                                                       \
        if (CLogger* pieLog = log())                                                                           \
            CLogger::Info(pieLog, __VA_ARGS__);                                                                \
    } while (0)

namespace {

// Cells are numbered 0-7. The fixed controls sit at 0 and 7, so only cells 1-6 carry groups or
// keys.
constexpr int SectorCount = 8;
constexpr int EnterOrArrowCell = 0;
constexpr int BackspaceCell = 7;

// Lets text go into the %s of the log formats as UTF-8.
QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

ChatPieWindowProceed::ChatPieWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : BaseChatWindowProceed(host, services)
{
    windowId = WINDOW_CHAT_PIE;
    rows = 1;
    cols = SectorCount;
    buttonCount = 0;
    singleCell = true;
}

// Takes the layout table for the current language and page and fills at most eight cells.
// buttonCount ends equal to the number of cells filled, so a shorter table leaves fewer buttons.
// Styling is applied only when an owner is present.
void ChatPieWindowProceed::buildSectors()
{
    QObject* view = root();
    if (!view)
        return;
    rows = 1;
    cols = SectorCount;
    buttonCount = 0;
    // Runs before any setBtn call, so each new cell's state is applied over a fully enabled set
    // and no state carries over from the previous page.
    callQmlFunction(view, "enableAllBtn");
    const QList<KeyboardButtonInfo> table = KeyboardLayouts().letterGroupPage(language(), page);
    for (int i = 0; i < table.size() && i < SectorCount; ++i) {
        const KeyboardButtonInfo& cell = table.at(i);
        callQmlFunction(view, "setBtn", {buttonCount, cell.text, cell.picture, cell.state});
        ++buttonCount;
    }
    if (owner)
        styleChatPieScreen(owner->currentScheme(), view);
}

// Always starts on the overview page. It restores the chat's unsent text, clears the shown history
// and then asks for the current chat's history.
void ChatPieWindowProceed::init()
{
    PIE_LOG("Инициализация окна секторальной клавиатуры\n");
    resetQuickPhrases();
    page = 0;
    buildSectors();
    restoreTypedText();
    showHistory({});
    requestHistory();
    // The logged matrix and count come from the constants, not from the buttonCount that
    // buildSectors reached.
    PIE_LOG("\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", 1, SectorCount, SectorCount);
}

void ChatPieWindowProceed::onSelected(int id)
{
    if (owner)
        owner->unFlashAllBtns();
    if (id == BackspaceCell) {
        erase();
        return;
    }
    if (id == EnterOrArrowCell) {
        // For example, cell 0 on page 0 sends the text and resumes flashing. Cell 0 on page 3
        // reports subscreen 0 and returns to the overview.
        if (page == 0) {
            send();
            requestedState = STATE_BEFORE_BLINK;
        } else {
            PIE_LOG("Переход на основной экран секторальной клавиатуры\n");
            sendSubscreenEvent(0);
            openPage(0);
        }
        return;
    }
    // Any id outside 0-7 falls through here and leaves requestedState unchanged.
    if (id < 1 || id > 6)
        return;
    if (page == 0) {
        PIE_LOG("Переход на новый экран секторальной клавиатуры #%i\n", id);
        sendSubscreenEvent(id);
        openPage(id);
        return;
    }
    // Reached only on a letter page (1-6) with a cell from 1 to 6.
    typeKey(id);
}

void ChatPieWindowProceed::openPage(int newPage)
{
    page = newPage;
    buildSectors();
    // The sectors changed under the patient's eyes: the countdown before flashing again.
    requestedState = STATE_WAIT_DIALOG;
}

// For example, cell 4 on page 2 appends that button's text, redraws the input and reopens the
// overview. The page change sets the wait state.
void ChatPieWindowProceed::typeKey(int id)
{
    const QString text = buttonText(id);
    PIE_LOG("На секторальной клавиатуре нажата кнопка #%i с текстом '%s'\n", id, utf8(text).constData());
    sendSelectionEvent(id);
    appendText(text);
    showInput();
    PIE_LOG("Переход на основной экран секторальной клавиатуры\n");
    openPage(0);
    // Kept at once, so that a pause never loses it.
    storeTypedText();
}

// Keeps the text from before and after the erase for the log. The server event carries the text as
// it was before erasing.
void ChatPieWindowProceed::erase()
{
    const QString before = typedText();
    eraseLast();
    showInput();
    const QString after = typedText();
    storeTypedText();
    PIE_LOG("На секторальной клавиатуре нажата кнопка стереть\n\tОригинальный текст: %s\n\tОбработанный текст: %s\n",
            utf8(before).constData(), utf8(after).constData());
    if (!webEmulated() && m_Services)
        m_Services->sendEvent(WebService::EventTextTyped, {{QStringLiteral("window"), windowId}, {QStringLiteral("text"), before}});
    // On a letter page an erase also returns to the overview. On page 0 flashing simply resumes.
    if (page != 0)
        openPage(0);
    else
        requestedState = STATE_BEFORE_BLINK;
}

// In emulation the shown history is replaced by the patient's own line. Otherwise only non-empty
// text is sent, and only when a server client exists. In every case the input, parts and the
// stored text are then emptied.
void ChatPieWindowProceed::send()
{
    const QString text = typedText();
    if (webEmulated()) {
        showHistory({ownEmulatedLine(text)});
    } else if (!text.isEmpty() && m_Services && m_Services->hasServerClient()) {
        WebServiceTextRequest request;
        request.m_TargetId = qint64(m_Services->currentChatId());
        request.m_Option = 1;
        request.m_TargetText = text;
        request.m_TargetKind = m_Services->currentChatKind();
        m_Services->requestSendMessage(request);
        PIE_LOG("Отправка сообщения с экрана секторальной клавиатуры '%s'\n", utf8(text).constData());
    }
    pushInputText(root(), QString());
    parts.clear();
    storeTypedText();
}

void ChatPieWindowProceed::sendSubscreenEvent(int subscreen)
{
    if (webEmulated() || !m_Services)
        return;
    // Both window ids are the same because only the subscreen changes.
    m_Services->sendEvent(WebService::EventScreenChange, {{QStringLiteral("window"), windowId},
                                                          {QStringLiteral("to_window"), windowId},
                                                          {QStringLiteral("subscreen"), subscreen}});
}
