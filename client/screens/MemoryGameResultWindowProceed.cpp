/*
 * Builds the memory game's results screen. It loads the saved moves and time records and places
 * the last game in each. It picks a praise text by comparing those places with the ones saved
 * before, adds the game to both tables, and renders the lines. It saves the new places and
 * records, then hands both tables to the services for display. Of the two cells, 0 leaves and 1
 * raises the alarm.
 */
#include "client/screens/MemoryGameResultWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>
#include <QStringListModel>

#include <iterator>

namespace {

// The translation context is this class name, so every text here is looked up under it, including
// the ":" in times.
QString trText(const char* text)
{
    return QCoreApplication::translate("MemoryGameResultWindowProceed", text);
}

// 1 + the records at or below the score: an equal score places after the one it equals.
int placeOf(const QMultiMap<int, QString>& records, int score)
{
    // `upperBound` points past every record whose key is at or below the score, so the distance
    // counts those records. For keys {30, 45, 45, 60} and a score of 45 the distance is 3, giving
    // place 4. An empty table gives place 1.
    return 1 + int(std::distance(records.constBegin(), records.upperBound(score)));
}

} // namespace

MemoryGameResultWindowProceed::MemoryGameResultWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : BaseChatWindowProceed(host, services)
{
    windowId = WINDOW_MEMORY_GAME_RESULT;
    rows = 3;
    cols = 3;
    buttonCount = 2;
    singleCell = true;
}

bool MemoryGameResultWindowProceed::webEmulated()
{
    return owner && owner->GetConfig().m_WebEmulator != 0;
}

void MemoryGameResultWindowProceed::loadRecords()
{
    // The records are cleared, but the previous places keep their earlier value (first `INT_MAX`)
    // when a file cannot be loaded.
    movesRecords.clear();
    timeRecords.clear();
    MemoryRecordsFile::Content content;
    if (MemoryRecordsFile::load(QString::fromLatin1(TimeFile), &content)) {
        previousTimePlace = content.place;
        timeRecords = content.records;
    }
    // The content is reset between the two loads, so a failed second load cannot reuse the first
    // file's data.
    content = MemoryRecordsFile::Content();
    if (MemoryRecordsFile::load(QString::fromLatin1(MovesFile), &content)) {
        previousMovesPlace = content.place;
        movesRecords = content.records;
    }
}

// The places saved here are the ones read back as previous places at the next `loadRecords`.
void MemoryGameResultWindowProceed::saveRecords()
{
    // A file that cannot be written is skipped; the game goes on without its records.
    MemoryRecordsFile::save(QString::fromLatin1(TimeFile), {timePlace, timeRecords});
    MemoryRecordsFile::save(QString::fromLatin1(MovesFile), {movesPlace, movesRecords});
}

// For example, 125 seconds gives "2:05" and 60 gives "1:00". The seconds are zero-padded to two
// digits; the minutes are not padded.
QString MemoryGameResultWindowProceed::formatSeconds(int seconds)
{
    const int rest = seconds % 60;
    return QString::number(seconds / 60) + trText(":") + (rest < 10 ? QStringLiteral("0") : QString())
           + QString::number(rest);
}

// Dots fill the line up to 40 characters for the marked entry (set in larger fonts) or 55 for the
// others. For example, "3. Anna" (7) with "2:05" (4) gets 44 dots. If the text is longer than
// that, no dots are added.
QString MemoryGameResultWindowProceed::recordLine(int number, const QString& name, const QString& value, bool current)
{
    QString line = QString::number(number) + QStringLiteral(". ") + name;
    const int pad = (current ? 40 : 55) - line.size() - value.size();
    if (pad > 0)
        line += QString(pad, QLatin1Char('.'));
    if (current)
        return QStringLiteral("<b><font size=5>") + line + QStringLiteral("</font>") + QStringLiteral("<font size=6><b>")
               + value + QStringLiteral("</font></b>");
    return QStringLiteral("<font size=4>") + line + value + QStringLiteral("</font>");
}

QString MemoryGameResultWindowProceed::separatorLine()
{
    return QStringLiteral("<font size=4><b>...</b></font>");
}

// The values come in ascending key order, and `current` is the 0-based index of the new result. Up
// to 10 records are all shown. Otherwise the lines keep the first two, the last two, and the
// current entry with its neighbours, with "..." separators between the groups. For example, with
// 15 records and current 7, the entries shown are 1, 2, 7, 8 and 9 (8 marked), then 14 and 15.
QStringList MemoryGameResultWindowProceed::tableLines(const QMultiMap<int, QString>& records, int current,
                                                      const QString& name)
{
    const QStringList values = records.values();
    const int s = values.size();
    const int p = current;
    QStringList lines;
    // Entry n counts from 1; the current entry is p + 1.
    auto entry = [&](int n, bool mark) {
        if (n >= 1 && n <= s)
            lines << recordLine(n, name, values.at(n - 1), mark && n == p + 1);
    };
    if (s <= 10) {
        for (int n = 1; n <= s; ++n)
            entry(n, true);
    } else if (p <= 2) {
        // A current entry among the first three shows at least entries 1 to 3, and up to one past
        // the current entry.
        for (int n = 1; n <= qMax(p + 2, 3); ++n)
            entry(n, true);
        lines << separatorLine();
        entry(s - 1, false);
        entry(s, false);
    } else if (p < s - 2) {
        entry(1, false);
        entry(2, false);
        lines << separatorLine();
        entry(p, true);
        entry(p + 1, true);
        entry(p + 2, true);
        lines << separatorLine();
        entry(s - 1, false);
        entry(s, false);
    } else {
        entry(1, false);
        entry(2, false);
        lines << separatorLine();
        // Near the end only the last two are shown. Either may be the marked one.
        entry(s - 1, true);
        entry(s, true);
    }
    return lines;
}

void MemoryGameResultWindowProceed::init()
{
    if (!owner)
        return;
    const int seconds = m_Services ? m_Services->lastMemorySeconds() : 0;
    const int gameMoves = m_Services ? m_Services->lastMemoryMoves() : 0;
    loadRecords();
    // Places are computed before the game is added, so they count only older records.
    timePlace = placeOf(timeRecords, seconds);
    movesPlace = placeOf(movesRecords, gameMoves);
    const QString timeText = formatSeconds(seconds);
    // The four praise texts are chosen by whether each new place is greater than the one saved
    // before.
    if (timePlace > previousTimePlace)
        praise = movesPlace > previousMovesPlace ? trText("ТАК ДЕРЖАТЬ") : trText("ВЫ УМНИЦА");
    else
        praise = movesPlace > previousMovesPlace ? trText("ОТЛИЧНО") : trText("ВЫ МОЛОДЕЦ");
    QString name = owner->GetConfig().m_RespondentName;
    if (name.isEmpty())
        name = QStringLiteral("Пользователь");

    // The iterator that `replace` returns gives the index of the new result, which becomes the
    // marked entry. The same name is written on every line of the tables.
    auto moved = movesRecords.replace(gameMoves, QString::number(gameMoves));
    const QStringList movesLines =
        tableLines(movesRecords, int(std::distance(movesRecords.begin(), moved)), name);
    auto timed = timeRecords.replace(seconds, timeText);
    const QStringList timeLines = tableLines(timeRecords, int(std::distance(timeRecords.begin(), timed)), name);
    // Saving happens after both tables are updated, so the file holds the records including this
    // game.
    saveRecords();

    if (m_Services) {
        m_Services->setMemoryResultTables(new QStringListModel(movesLines), new QStringListModel(timeLines), praise);
        if (QObject* root = m_Services->rootObject())
            styleListScreen(owner->currentScheme(), root);
    }
}

// Only cells 0 and 1 can be chosen; any other selectable id goes back to flashing. Uses `owner`
// without a check.
bool MemoryGameResultWindowProceed::acceptPrediction(int id)
{
    if (isSelectable(id)) {
        if (id != 0 && id != 1) {
            requestedState = STATE_BLINK;
            return false;
        }
        if (currentState == STATE_WAIT_DIALOG)
            return false;
        owner->unFlashAllBtns();
        owner->showBtn(id);
        selectedId = id;
        requestedState = STATE_SHOW_SELECT;
        return true;
    }
    if (currentState == STATE_BLINK) {
        requestedState = STATE_BLINK;
        if (id != -1)
            resume();
    }
    return false;
}

void MemoryGameResultWindowProceed::onSelected(int id)
{
    if (!owner)
        return;
    CLogger* log = owner->logger();
    if (id == 0) {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'выход' (#%i) на экране результатов мемориз\n", id);
        // In memory mode the exit goes back to the game's start screen; otherwise it goes to the
        // main menu.
        owner->showWindow(owner->memoryMode() ? WINDOW_MEMORY_GAME_START : WINDOW_MAIN);
    } else if (id == 1) {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'тревога' (#%i) на экране результатов мемориз\n", id);
        raiseAlarm();
    } else {
        requestedState = STATE_BLINK;
    }
}

void MemoryGameResultWindowProceed::raiseAlarm()
{
    owner->unFlashAllBtns();
    // The text is looked up under the start screen's translation context, so both screens share
    // one translation.
    infoText = QCoreApplication::translate("StartWindowProceed", "Тревога!!!");
    if (!webEmulated() && m_Services)
        m_Services->requestQuickAction(6);
    requestedState = STATE_SHOW_INFO_MESSAGE;
}
