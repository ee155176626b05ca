/*
 * Sends the work scheme's colours, border widths, text sizes and flash picture to a screen's QML
 * root through its styling functions, always in one order: window, cell background, text and
 * picture colours, border, text sizes, dialog colours, flash picture. Layouts differ only in what
 * Layout describes: how many colours some calls take, which colour marks a shown cell, which text
 * size leads and whether sizes are sent. applyWorkSchemeToScreen maps each window id to a layout;
 * the chat screen and its preview also get per-cell text sizes.
 */
#include "engine/styling/ScreenStyling.h"

#include "common/config/WorkScheme.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ColorHelpers.h"

#include <QColor>
#include <QObject>
#include <QVariant>

namespace {

// What one layout sends differently from the others.
struct Layout
{
    bool fullWindowParams = true;   // three-argument setWindowParams
    bool fullBackground = true;     // four-argument setButtonBackground
    bool transparentImages = false; // pictures keep their own colours
    // Short sends three border colours and one width; ShowIsFlash and ShowIsDemo add a fourth
    // colour for the shown cell, the flash border colour or the scheme's show colour, and a second
    // width.
    enum Border { Short, ShowIsFlash, ShowIsDemo } border = Short;
    // Which size leads setButtonTextSz, m_TextSzInCell or m_TextSzInCellFast; NoTextSizes skips
    // that call.
    enum FirstSize { CellSize, QuickEntrySize, NoTextSizes } firstSize = CellSize;
};

// QColor::fromRgb keeps the alpha byte but ColorToHexString drops it: 0xFF1A2B3C becomes
// "#1A2B3C".
QVariant hex(quint32 argb)
{
    return ColorToHexString(QColor::fromRgb(argb));
}

void styleCommon(const WorkScheme& s, QObject* root, const Layout& layout)
{
    // The short form sends the main window colour alone; the full one adds the chat window's
    // background and text colours.
    if (layout.fullWindowParams)
        callQmlFunction(root, "setWindowParams",
                        {hex(s.m_BackgroundColorMainWindow), hex(s.m_BackgroundColorChatWindow),
                         hex(s.m_TextColorInChatWindow)});
    else
        callQmlFunction(root, "setWindowParams", {hex(s.m_BackgroundColorMainWindow)});

    // The fourth colour is the chat window's border.
    if (layout.fullBackground)
        callQmlFunction(root, "setButtonBackground",
                        {hex(s.m_CellColorAtNormal), hex(s.m_CellColorAtFlash),
                         hex(s.m_CellColorAtDisable), hex(s.m_ColorChatWindowBorder)});
    else
        callQmlFunction(root, "setButtonBackground",
                        {hex(s.m_CellColorAtNormal), hex(s.m_CellColorAtFlash),
                         hex(s.m_CellColorAtDisable)});

    callQmlFunction(root, "setButtonTextColors",
                    {hex(s.m_SignColorAtNormal), hex(s.m_SignColorAtFlash), hex(s.m_SignColorAtDisable)});

    if (layout.transparentImages) {
        const QVariant transparent = QStringLiteral("transparent");
        callQmlFunction(root, "setButtonImageColors", {transparent, transparent, transparent});
    } else {
        // Without transparent images the pictures get the same three sign colours as the text.
        callQmlFunction(root, "setButtonImageColors",
                        {hex(s.m_SignColorAtNormal), hex(s.m_SignColorAtFlash),
                         hex(s.m_SignColorAtDisable)});
    }

    switch (layout.border) {
    case Layout::Short:
        callQmlFunction(root, "setButtonBorder",
                        {hex(s.m_CellBorderColor), hex(s.m_CellBorderColorFlash),
                         hex(s.m_CellBorderColorDisable), s.m_CellBorderWidth});
        break;
    case Layout::ShowIsFlash:
    case Layout::ShowIsDemo: {
        const quint32 show = layout.border == Layout::ShowIsFlash ? s.m_CellBorderColorFlash
                                                                  : s.m_CellShowBorderColor;
        callQmlFunction(root, "setButtonBorder",
                        {hex(s.m_CellBorderColor), hex(s.m_CellBorderColorFlash),
                         hex(s.m_CellBorderColorDisable), hex(show), s.m_CellBorderWidth,
                         s.m_CellShowBorderWidth});
        break;
    }
    }

    if (layout.firstSize != Layout::NoTextSizes) {
        // The two further sizes are the same on every layout.
        const int first = layout.firstSize == Layout::CellSize ? s.m_TextSzInCell
                                                               : s.m_TextSzInCellFast;
        callQmlFunction(root, "setButtonTextSz", {first, s.m_Text2SzInCell, s.m_Text3SzInCell});
    }

    callQmlFunction(root, "setDialogTextColor", {hex(s.m_TextColorInDialog)});
    // The unread-notification text takes the dialog text colour as well.
    callQmlFunction(root, "setUnreadnotificationTextColor", {hex(s.m_TextColorInDialog)});

    // With the picture in use and no file of its own, cells flash the default contact picture.
    const bool use = s.m_UseFlashPicture != 0;
    // Otherwise the source is "file:" plus the scheme's path, which is also what is sent when the
    // picture is off.
    const QString source = use && s.m_StimulPicture.isEmpty()
                               ? QStringLiteral("image://contactsimageprovider/0")
                               : QStringLiteral("file:") + s.m_StimulPicture;
    // The scheme holds the overlay opacity in percent: 40 gives 0.4.
    const double opacity = double(float(s.m_FlashPictureOverlayOpacity)) / 100.0;
    // The on/off flag goes to QML as 1 or 0.
    callQmlFunction(root, "setFlashImageForButtons",
                    {use ? 1 : 0, source, hex(s.m_ColorOverlayFlashPicture), opacity,
                     s.m_FlashPictureMargins});
}

void specialSize(const WorkScheme& s, QObject* root, int id, int size)
{
    // Only the first size is set per cell; the two smaller ones stay the scheme's.
    callQmlFunction(root, "setButtonSpecialTextSz", {id, size, s.m_Text2SzInCell, s.m_Text3SzInCell});
}

// The letters page: the first column (quick phrases and commands) and the bottom row's
// punctuation cells; the numbers page: its operator and punctuation cells.
void styleSpecialSizes(const WorkScheme& s, QObject* root, int keyboardPage)
{
    // With m_TextSzInCell 40, cells 38 and 39 get 60 and cell 40 gets 55, the first column the
    // quick size; on the numbers page its six cells get 55. Any other page gets no special sizes.
    if (keyboardPage == 0) {
        for (int id : {0, 9, 18, 27, 36})
            specialSize(s, root, id, s.m_TextSzInCellFast);
        specialSize(s, root, 38, s.m_TextSzInCell + 20);
        specialSize(s, root, 39, s.m_TextSzInCell + 20);
        specialSize(s, root, 40, s.m_TextSzInCell + 15);
    } else if (keyboardPage == 1) {
        for (int id : {3, 9, 15, 24, 25, 26})
            specialSize(s, root, id, s.m_TextSzInCell + 15);
    }
}

// One window colour, three background colours, a Short border and the cell size first.
Layout shortLayout()
{
    Layout layout;
    layout.fullWindowParams = false;
    layout.fullBackground = false;
    return layout;
}

// Full window and background calls, with the border and leading text size given.
Layout withBorder(Layout::Border border, Layout::FirstSize firstSize = Layout::CellSize)
{
    Layout layout;
    layout.border = border;
    layout.firstSize = firstSize;
    return layout;
}

} // namespace

void styleChatScreen(const WorkScheme& scheme, QObject* root, int keyboardPage)
{
    styleCommon(scheme, root, withBorder(Layout::ShowIsFlash));
    styleSpecialSizes(scheme, root, keyboardPage);
}

void styleStartScreen(const WorkScheme& scheme, QObject* root)
{
    styleCommon(scheme, root, shortLayout());
}

void styleMainMenuScreen(const WorkScheme& scheme, QObject* root)
{
    styleCommon(scheme, root, shortLayout());
}

void styleContactsScreen(const WorkScheme& scheme, QObject* root)
{
    // Contacts and news send no text sizes at all.
    Layout layout = shortLayout();
    layout.firstSize = Layout::NoTextSizes;
    styleCommon(scheme, root, layout);
}

void styleListScreen(const WorkScheme& scheme, QObject* root)
{
    // List screens lead with the quick-entry size and keep the short three-colour border.
    styleCommon(scheme, root, withBorder(Layout::Short, Layout::QuickEntrySize));
}

void styleThreeKeyboardScreen(const WorkScheme& scheme, QObject* root)
{
    styleCommon(scheme, root, withBorder(Layout::Short));
}

void styleChatScreenPreview(const WorkScheme& scheme, QObject* root)
{
    // The preview always takes the letters page's special sizes.
    styleCommon(scheme, root, withBorder(Layout::ShowIsDemo));
    styleSpecialSizes(scheme, root, 0);
}

void styleChatPieScreen(const WorkScheme& scheme, QObject* root)
{
    styleCommon(scheme, root, withBorder(Layout::ShowIsFlash));
}

void styleChatPieScreenPreview(const WorkScheme& scheme, QObject* root)
{
    styleCommon(scheme, root, withBorder(Layout::ShowIsDemo));
}

void stylePictureScreen(const WorkScheme& scheme, QObject* root)
{
    // Picture screens send "transparent" as their image colours.
    Layout layout = withBorder(Layout::ShowIsDemo);
    layout.transparentImages = true;
    styleCommon(scheme, root, layout);
}

void styleMemoryGameScreen(const WorkScheme& scheme, QObject* root)
{
    // The memory game pairs the shown-cell border with the quick-entry size.
    styleCommon(scheme, root, withBorder(Layout::ShowIsDemo, Layout::QuickEntrySize));
}

void applyWorkSchemeToScreen(int windowId, WorkScheme scheme, QObject* root, int keyboardPage)
{
    if (!root)
        return;
    // Several window ids share one layout, so a change to a styling function reaches all the ids
    // that call it.
    switch (windowId) {
    case WINDOW_CHAT:
    case WINDOW_CHAT_NOTES:
        styleChatScreen(scheme, root, keyboardPage);
        break;
    case WINDOW_START:
    case WINDOW_BLOCKED:
        styleStartScreen(scheme, root);
        break;
    case WINDOW_MAIN:
    case WINDOW_GAME_MAIN:
        styleMainMenuScreen(scheme, root);
        break;
    case WINDOW_CONTACTS:
    case WINDOW_NEWS:
        styleContactsScreen(scheme, root);
        break;
    case WINDOW_VIEW_MESSAGES:
    case WINDOW_NEWS_FEED:
    case WINDOW_NOTES:
    case WINDOW_MEMORY_GAME_RESULT:
        styleListScreen(scheme, root);
        break;
    case WINDOW_THREE_KEYBOARD_CHAT:
        styleThreeKeyboardScreen(scheme, root);
        break;
    case WINDOW_CHAT_PREVIEW:
        styleChatScreenPreview(scheme, root);
        break;
    case WINDOW_CHAT_PIE:
    case WINDOW_BODY_SCHEME:
        styleChatPieScreen(scheme, root);
        break;
    case WINDOW_CHAT_PIE_PREVIEW:
        styleChatPieScreenPreview(scheme, root);
        break;
    case WINDOW_CUSTOM:
    case WINDOW_GAME_LEVEL:
    case WINDOW_BODY_SCHEME_PARTED:
        stylePictureScreen(scheme, root);
        break;
    case WINDOW_MEMORY_GAME:
        styleMemoryGameScreen(scheme, root);
        break;
    default: // the sector keyboard shown again, the browser and any other id
        break;
    }
}
