/*
 * Drives the captioned body scheme and holds the pain phrases that both body schemes share. init
 * lays out the captioned cells for the configured language. onSelected maps a cell to a part
 * through CaptionParts and hands the part's phrase to complain, which stores it as the info text,
 * speaks it and asks for the info-message state. partPhrase and complain are static, so the pieced
 * scheme reuses them without deriving.
 */
#include "client/screens/BodySchemeProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>

namespace {

// These are only marked for translation; partPhrase translates them at run time in the same
// "QWidget" context. The index is the part number of the pieced figure.
const char* const PartPhrases[16] = {
    QT_TRANSLATE_NOOP("QWidget", "У меня болит голова!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит горло!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит грудь!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит живот!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит левое плечо!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит левая рука!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит левая кисть!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит левая нога!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит левая голень!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит левая ступня!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит правое плечо!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит правая рука!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит правая кисть!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит правая нога!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит правая голень!"),
    QT_TRANSLATE_NOOP("QWidget", "У меня болит правая ступня!"),
};

// The captioned figure has no hands or feet: its cells name these parts of the pieced one.
constexpr int CaptionParts[BodySchemeProceed::ExitCell] = {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 13, 14};

} // namespace

BodySchemeProceed::BodySchemeProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_BODY_SCHEME;
    rows = 2;
    cols = 7;
    buttonCount = 13;
    singleCell = true;
}

QString BodySchemeProceed::partPhrase(int part)
{
    // Guards the table's 16 entries; any number outside them gives an empty QString.
    if (part < 0 || part >= 16)
        return QString();
    return QCoreApplication::translate("QWidget", PartPhrases[part]);
}

void BodySchemeProceed::complain(MainWindowProceedAbstract& screen, ClientScreenServices* services,
                                 const QString& phrase)
{
    // infoText is filled before the state change that asks for the dialog.
    screen.infoText = phrase;
    // Without services the phrase is still shown, only not spoken.
    if (services)
        services->say(SpeechData(phrase));
    screen.requestedState = STATE_SHOW_INFO_MESSAGE;
}

void BodySchemeProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна схемы тела человека\n");
    const QList<KeyboardButtonInfo> cells = KeyboardLayouts().bodySchemeCaptions(owner->GetConfig().m_Language);
    // The cell count is rebuilt from the layout on each init, overriding the constructor's 13.
    buttonCount = 0;
    for (const KeyboardButtonInfo& cell : cells) {
        callQmlFunction(root, "setBtn", {buttonCount, cell.text, cell.picture, cell.state});
        ++buttonCount;
    }
    styleChatPieScreen(owner->currentScheme(), root);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

void BodySchemeProceed::onSelected(int id)
{
    if (!owner)
        return;
    owner->unFlashAllBtns();
    // Cells pass through CaptionParts: cell 6 gives part 7 and cell 11 gives part 14, so parts 6,
    // 9, 12 and 15 are never spoken here.
    if (id >= 0 && id < ExitCell)
        complain(*this, m_Services, partPhrase(CaptionParts[id]));
    else if (id == ExitCell)
        owner->showWindow(WINDOW_START);
    else
        requestedState = STATE_BLINK;
}
