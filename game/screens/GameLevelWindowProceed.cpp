/*
 * Fills and styles the level screen's matrix from the stage record. rows, cols and buttonCount
 * come from that record. The stage index then picks the styling, the button texts and the
 * pictures, and each cell is set through the QML root's setButton. Predictions and selections do
 * nothing here, because the level is driven from outside this screen.
 */
#include "game/screens/GameLevelWindowProceed.h"

#include "common/config/ProgramConfig.h"
#include "common/services/CLogger.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/styling/ScreenStyling.h"
#include "game/screens/GameScreenServices.h"

#include <QMetaObject>

GameLevelWindowProceed::GameLevelWindowProceed(ScreenHost* host, GameScreenServices* services)
    : MainWindowProceedAbstract(host)
    , m_Services(services)
{
    windowId = WINDOW_GAME_LEVEL;
}

bool GameLevelWindowProceed::acceptPrediction(int id)
{
    Q_UNUSED(id);
    // Every prediction is refused and blinking is requested again, so nothing on this screen is
    // ever chosen.
    requestedState = STATE_BLINK;
    return false;
}

void GameLevelWindowProceed::onSelected(int id)
{
    Q_UNUSED(id);
}

void GameLevelWindowProceed::init()
{
    CLogger* log = owner ? owner->logger() : nullptr;
    const int index = m_Services ? m_Services->levelIndex() : 0;
    if (log)
        CLogger::Info(log, "Инициализация окна для #%i уровня обучающей программы\n", index);
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    m_LevelIndex = index;
    m_Level = m_Services->currentLevelRecord();
    rows = m_Level.rows;
    cols = m_Level.cols;
    buttonCount = rows * cols;

    const WorkScheme scheme = owner->currentScheme();
    // Stages 4 and up get the chat preview styling, and the earlier stages get the picture
    // styling.
    if (m_LevelIndex >= 4)
        styleChatScreenPreview(scheme, root);
    else
        stylePictureScreen(scheme, root);

    const int language = owner->GetConfig().m_Language;
    QList<KeyboardButtonInfo> list;
    if (m_LevelIndex == 4)
        list = KeyboardLayouts().mainKeyboard(language);
    else if (m_LevelIndex == 2 || m_LevelIndex == 3 || m_LevelIndex == 5)
        list = KeyboardLayouts().gameLetterGrid(language);

    for (int i = 0; i < buttonCount; ++i) {
        QString caption, picture, flashed;
        if (m_LevelIndex == 0 || m_LevelIndex == 1) {
            // The animal stages cycle through 16 pictures: cell 17 gets number 2, zero-padded to
            // "02" in both file names.
            const int number = (i % 16) + 1;
            picture = QStringLiteral("qrc:/PICTURES/SVG/animals-%1_1.svg").arg(number, 2, 10, QLatin1Char('0'));
            flashed = QStringLiteral("qrc:/PICTURES/GIF/animals-%1.gif").arg(number, 2, 10, QLatin1Char('0'));
        } else if (i < list.size()) {
            caption = list.at(i).text;
            picture = flashed = list.at(i).picture;
        }
        // Every cell starts normal, whatever state its table entry holds.
        QMetaObject::invokeMethod(root, "setButton", Q_ARG(QVariant, i), Q_ARG(QVariant, caption),
                                  Q_ARG(QVariant, picture), Q_ARG(QVariant, flashed), Q_ARG(QVariant, 0));
    }
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}
