/*
 * Runs the chat screen with three keyboards, one active at a time. showKeyboard refills the QML
 * grid from the layout tables for a page and renumbers its ids; onSelected reads the active index
 * in keyboard to tell switch, backspace, enter, arrow and smiley keys from ordinary ones, whose
 * caption is read back from QML. Typed input lives in parts as character runs and picture tokens:
 * showInput renders it as HTML, keepText stores its plain form for the current chat, and init
 * rebuilds it from that stored text.
 */
#include "client/screens/ThreeKeyboardChatWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

#include <QMetaObject>
#include <QStringListModel>

namespace {

// Key ids of the active block, row by row.
constexpr int K1Backspace = 17;
constexpr int K1ToK2 = 18;
constexpr int K1ToK3 = 19;
// The same ids mean different keys per block: 17 is backspace on K1, enter on K2 and an ordinary
// key on K3.
constexpr int K2Enter = 17;
constexpr int K2ToK1 = 18;
constexpr int K2ToK3 = 19;
constexpr int K3Smile1 = 19;
constexpr int K3Smile2 = 20;
constexpr int K3Arrow = 22;
constexpr int K3ToK1 = 23;
constexpr int K3ToK2 = 24;

constexpr int BlockRows = 5;
// 5 x 4 + 5 x 4 + 5 x 5 = 65, the three blocks' cells; used only in the log line.
constexpr int AllCells = 65;

} // namespace

// A smiley token's text is this path, which showInput puts in the image source.
const char* const ThreeKeyboardChatWindowProceed::Smile1Picture = "qrc:/PICTURES/smile_1_black.png";
const char* const ThreeKeyboardChatWindowProceed::Smile2Picture = "qrc:/PICTURES/smile_2_black.png";

ThreeKeyboardChatWindowProceed::ThreeKeyboardChatWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_THREE_KEYBOARD_CHAT;
    rows = BlockRows;
    cols = 4;
    // Zero until showKeyboard counts the cells it fills.
    buttonCount = 0;
}

QObject* ThreeKeyboardChatWindowProceed::root() const
{
    return m_Services ? m_Services->rootObject() : nullptr;
}

bool ThreeKeyboardChatWindowProceed::webEmulated() const
{
    return owner && owner->GetConfig().m_WebEmulator != 0;
}

void ThreeKeyboardChatWindowProceed::showKeyboard(int n)
{
    QObject* view = root();
    if (!view)
        return;
    callQmlFunction(view, "enableAllBtn");
    rows = BlockRows;
    // K3 is five keys wide, K1 and K2 four; any n other than 1 or 2 fills page 3.
    cols = n == 3 ? 5 : 4;
    buttonCount = 0;
    // Without owner the layouts of language 0 are used.
    const int language = owner ? owner->GetConfig().m_Language : 0;
    const KeyboardLayouts layouts;
    const QList<KeyboardButtonInfo> table = n == 1   ? layouts.threeKeyboardPage1(language)
                                            : n == 2 ? layouts.threeKeyboardPage2(language)
                                                     : layouts.threeKeyboardPage3(language);
    for (const KeyboardButtonInfo& cell : table) {
        // The running count gives each cell its index, so buttonCount ends as the table's size.
        callQmlFunction(view, "setBtn", {buttonCount, cell.text, cell.picture, cell.state});
        ++buttonCount;
    }
    // The active block's keys take the ids 0-19 (0-24 on K3) row by row.
    callQmlFunction(view, "recalculateBtnIds");
    if (owner)
        styleThreeKeyboardScreen(owner->currentScheme(), view);
}

void ThreeKeyboardChatWindowProceed::init()
{
    CLogger* log = owner ? owner->logger() : nullptr;
    if (log)
        CLogger::Info(log, "Инициализация окна с тремя клавиатурами\n");
    // Each fill leaves the greyed blocks with the captions of the one before, so after these
    // three every block shows its keys.
    showKeyboard3();
    showKeyboard1();
    // After this last fill K2 is active, matching keyboard = 1, and rows and cols hold its 5 x 4.
    showKeyboard2();
    keyboard = 1;

    const QString stored = m_Services ? m_Services->chatInputText(m_Services->currentChatId()) : QString();
    // Back from a pause the stored text is the one this screen kept: its smileys stay pictures.
    // Any other text (the arrow's, another keyboard's) comes back as characters.
    if (parts.isEmpty() || stored != plainText()) {
        parts.clear();
        if (!stored.isEmpty())
            parts.append({stored, TYPED_CHARACTERS});
    }
    // With nothing typed the field is not rewritten.
    if (!parts.isEmpty())
        showInput();
    requestHistory();
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", BlockRows, 4, AllCells);
}

void ThreeKeyboardChatWindowProceed::onSelected(int id)
{
    if (owner)
        owner->unFlashAllBtns();
    // Kept for the arrow key, the only case that puts it back.
    const int stateBefore = requestedState;
    // Default next state; switchTo overrides it with STATE_WAIT_DIALOG.
    requestedState = STATE_BEFORE_BLINK;
    // Any value other than 0 or 1 is treated as K3.
    switch (keyboard) {
    case 0:
        if (id == K1ToK2)
            return switchTo(2);
        if (id == K1ToK3)
            return switchTo(3);
        if (id == K1Backspace) {
            eraseLast();
            showInput();
            keepText();
            return;
        }
        break;
    case 1:
        if (id == K2ToK1)
            return switchTo(1);
        if (id == K2ToK3)
            return switchTo(3);
        if (id == K2Enter)
            return send();
        break;
    default:
        if (id == K3ToK1)
            return switchTo(1);
        if (id == K3ToK2)
            return switchTo(2);
        if (id == K3Arrow) {
            keepText();
            // The window changes; the next screen asks for its own state.
            requestedState = stateBefore;
            if (owner)
                owner->showWindow(WINDOW_MAIN);
            return;
        }
        if (id == K3Smile1 || id == K3Smile2) {
            // A smiley is its own part, so one backspace removes it whole.
            parts.append({QString::fromLatin1(id == K3Smile1 ? Smile1Picture : Smile2Picture), TYPED_TOKEN});
            showInput();
            keepText();
            return;
        }
        break;
    }
    // Every other key appends its QML caption to the last character run.
    appendText(buttonText(id));
    showInput();
    keepText();
}

void ThreeKeyboardChatWindowProceed::switchTo(int n)
{
    keyboard = n - 1;
    showKeyboard(n);
    requestedState = STATE_WAIT_DIALOG;
}

void ThreeKeyboardChatWindowProceed::send()
{
    const QString text = plainText();
    // In emulation the message list becomes one own line, even for empty text; otherwise only
    // non-empty text goes out, and only with a server client.
    if (webEmulated()) {
        if (m_Services)
            m_Services->setMessagesModel(new QStringListModel({BaseChatWindowProceed::ownEmulatedLine(text)}));
    } else if (!text.isEmpty() && m_Services && m_Services->hasServerClient()) {
        WebServiceTextRequest request;
        request.m_TargetId = qint64(m_Services->currentChatId());
        request.m_Option = 1;
        request.m_TargetText = text;
        request.m_TargetKind = m_Services->currentChatKind();
        m_Services->requestSendMessage(request);
    }
    // In all cases the field, the parts and the kept text are emptied afterwards.
    BaseChatWindowProceed::pushInputText(root(), QString());
    parts.clear();
    keepText();
}

void ThreeKeyboardChatWindowProceed::keepText()
{
    // Smileys are kept as "{smile}", so only init's comparison can turn them back into pictures.
    if (m_Services)
        m_Services->setChatInputText(m_Services->currentChatId(), plainText());
}

void ThreeKeyboardChatWindowProceed::appendText(const QString& t)
{
    // "ab" plus "c" gives one run "abc"; after a smiley a new run starts.
    if (!parts.isEmpty() && parts.last().kind == TYPED_CHARACTERS)
        parts.last().text += t;
    else
        parts.append({t, TYPED_CHARACTERS});
}

void ThreeKeyboardChatWindowProceed::eraseLast()
{
    if (parts.isEmpty())
        return;
    TypedPart& last = parts.last();
    // A token goes whole, and a run of one character is dropped rather than left empty: "abc"
    // becomes "ab", "a" disappears.
    if (last.kind == TYPED_TOKEN || last.text.size() < 2)
        parts.removeLast();
    else
        last.text.chop(1);
}

QString ThreeKeyboardChatWindowProceed::plainText() const
{
    QString text;
    for (const TypedPart& part : parts)
        text += part.kind == TYPED_TOKEN ? QStringLiteral("{smile}") : part.text;
    return text;
}

void ThreeKeyboardChatWindowProceed::showInput()
{
    QObject* view = root();
    if (!view)
        return;
    QString html = QStringLiteral("<body>");
    for (const TypedPart& part : parts) {
        if (part.kind == TYPED_TOKEN)
            html += QStringLiteral("<img src=\"%1\" height=\"50\" width=\"50\" align=\"top\"/> ")
                        .arg(part.text.toHtmlEscaped());
        else
            // Escaped: a restored text's own markup must not restyle the field.
            html += part.text.toHtmlEscaped();
    }
    html += QStringLiteral("</body>");
    callQmlFunction(view, "setInputText", {html});
}

QString ThreeKeyboardChatWindowProceed::buttonText(int btnId) const
{
    QObject* view = root();
    if (!view)
        return QString();
    QVariant result;
    // If the QML lacks getBtnText the QVariant stays invalid and the caption is empty.
    QMetaObject::invokeMethod(view, "getBtnText", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, btnId));
    return result.toString();
}

void ThreeKeyboardChatWindowProceed::requestHistory()
{
    // The emulated history line is shown only when requestServerHistory returns false.
    if (!BaseChatWindowProceed::requestServerHistory(owner, m_Services) && m_Services)
        m_Services->setMessagesModel(new QStringListModel({BaseChatWindowProceed::emulatedHistoryLine()}));
}

void ThreeKeyboardChatWindowProceed::onMessages(const QList<ContactMessage>& messages)
{
    if (m_Services)
        m_Services->setMessagesModel(
            new QStringListModel(BaseChatWindowProceed::historyLines(m_Services, messages, false)));
}
