/*
 * Runs one memory-game board. init reads the board size from the scheme, deals shuffled pair
 * numbers onto cells, loads a shuffled picture list and shows every face; the next
 * onFlashingStarted turns all the cards down. acceptPrediction opens a selectable card while
 * blinking and asks for the select state or the wrong-pair state. onSelected then stores the first
 * card of a move, or compares the second card with it, hiding a matched pair or turning a
 * mismatched one back. cardPairs (cell to pair number), firstCell, firstPair and pairsLeft are the
 * state these calls share. When fewer than two pairs remain, the time and move count go to the
 * services.
 */
#include "client/screens/MemoryGameWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/WorkScheme.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

#include <QRandomGenerator64>

#include <utility>

namespace {

// The number of fruit pictures and of animal pictures; each set is numbered from 1 in the paths
// that loadPictures builds.
const int FruitCount = 34;
const int AnimalCount = 22;

// Picture options outside their ranges act as their first value.
int optionOrZero(int value, int last)
{
    // For example, with last 2 both 3 and -1 give 0.
    return value < 0 || value > last ? 0 : value;
}

template <typename T>
void swapShuffle(QVector<T>& items)
{
    // n random transpositions, as the board has always dealt.
    const quint32 n = quint32(items.size());
    // Returning on an empty vector keeps the modulo below from dividing by zero.
    if (n == 0)
        return;
    QRandomGenerator64* rng = QRandomGenerator64::global();
    for (quint32 k = 0; k < n; ++k) {
        // Both ends are picked independently, so i may equal j, and that pass leaves the order as
        // it is.
        const quint32 i = rng->generate() % n;
        const quint32 j = rng->generate() % n;
        std::swap(items[int(i)], items[int(j)]);
    }
}

} // namespace

MemoryGameWindowProceed::MemoryGameWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : BaseChatWindowProceed(host, services)
{
    windowId = WINDOW_MEMORY_GAME;
    singleCell = false;
    // Reading the size here sets buttonCount before the first init; without an owner, rows, cols
    // and buttonCount keep what they held.
    takeBoardSize();
}

void MemoryGameWindowProceed::takeBoardSize()
{
    if (!owner)
        return;
    const WorkScheme scheme = owner->currentScheme();
    // Each side is clamped to 2..10, so a scheme giving 0 rows and 15 columns yields a 2 x 10
    // board of 20 buttons.
    rows = qBound(MinSide, scheme.m_MemoryRowsCount, MaxSide);
    cols = qBound(MinSide, scheme.m_MemoryColsCount, MaxSide);
    buttonCount = rows * cols;
}

void MemoryGameWindowProceed::shuffleCells(QVector<int>& cells)
{
    swapShuffle(cells);
}

void MemoryGameWindowProceed::shufflePictures(QVector<Picture>& list)
{
    swapShuffle(list);
}

void MemoryGameWindowProceed::deal()
{
    cardPairs.clear();
    const int n = buttonCount;
    QVector<int> cells(n);
    QVector<int> pairs;
    for (int i = 0; i < n; ++i)
        cells[i] = i;
    for (int p = 1; p <= n / 2; ++p)
        pairs << p << p;
    // Example: a 3 x 3 board has 9 cells and the pair list 1,1,2,2,3,3,4,4. Both lists are
    // shuffled separately, and the first eight shuffled cells each get one entry. Pair numbers
    // start at 1, so a dealt pair never uses picture entry 0.
    shuffleCells(cells);
    shuffleCells(pairs);
    // On an odd board the last shuffled cell gets no pair: it stays blank and disabled.
    for (int i = 0; i < pairs.size(); ++i)
        cardPairs.insert(cells[i], pairs[i]);
    // Pictures are rebuilt with every deal, so a scheme change to picture kinds or colours applies
    // to the next game.
    loadPictures();
}

void MemoryGameWindowProceed::loadPictures()
{
    pictures.clear();
    if (!owner)
        return;
    const WorkScheme scheme = owner->currentScheme();
    // kinds 0 takes fruits and animals, 1 fruits only and 2 animals only. colours 0 takes variants
    // 1/2, 1 takes 3/4 and 2 takes both. For example, kinds 0 with colours 2 gives (34 + 22) x 2 =
    // 112 entries.
    const int kinds = optionOrZero(scheme.m_MemoryPictures, 2);
    const int colours = optionOrZero(scheme.m_MemoryColor, 2);
    auto add = [&](const char* prefix, int count) {
        for (int i = 1; i <= count; ++i) {
            auto path = [&](int variant) {
                return QStringLiteral("qrc:/PICTURES/memory/%1_%2_%3.svg")
                    .arg(QLatin1String(prefix))
                    .arg(i)
                    .arg(variant);
            };
            if (colours == 0 || colours == 2)
                pictures.append({path(1), path(2)});
            if (colours == 1 || colours == 2)
                pictures.append({path(3), path(4)});
        }
    };
    if (kinds == 0 || kinds == 1)
        add("F", FruitCount);
    if (kinds == 0 || kinds == 2)
        add("A", AnimalCount);
    // Shuffling changes which picture each pair number gets from one game to the next.
    shufflePictures(pictures);
}

QString MemoryGameWindowProceed::pairPicture(int pair) const
{
    const int size = pictures.size();
    if (pair < 0 || size == 0)
        return QString();
    if (pair < size)
        return pictures.at(pair).shown;
    // Entry 0 is never shown, so a reused picture comes from entries 1 onwards.
    if (size < 2)
        return pictures.at(0).shown;
    // Example: with 5 pictures, pair 7 gives 1 + 6 % 4 = 3 and pair 5 gives 1 + 4 % 4 = 1.
    return pictures.at(1 + (pair - 1) % (size - 1)).shown;
}

void MemoryGameWindowProceed::setCardFace(int cell, bool open)
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    if (!cardPairs.contains(cell)) {
        // The cell without a pair on an odd board: never a card to turn.
        callQmlFunction(root, "setBtn", {cell, QString(), QString(), 2});
        return;
    }
    // A closed card shows the back image when the scheme asks for short cards and the services
    // have one. It shows the 1-based cell number when short cards have no image, and neither one
    // otherwise.
    const bool shortCards = owner->currentScheme().m_MemoryCardBack != 0;
    const bool backImage = m_Services->hasMemoryShortImage();
    QString caption;
    QString picture;
    if (open) {
        picture = pairPicture(cardPairs.value(cell));
    } else {
        if (shortCards && backImage)
            picture = QStringLiteral("image://memoryshortimageprovider/0");
        if (shortCards && !backImage)
            caption = QString::number(cell + 1);
    }
    // The last setBtn argument is 2 for an open card and 0 for a closed one. A closed card is also
    // enabled again so that it can be chosen.
    callQmlFunction(root, "setBtn", {cell, caption, picture, open ? 2 : 0});
    if (!open)
        callQmlFunction(root, "enbaleBtn", {cell});
}

void MemoryGameWindowProceed::hidePair(int cell1, int cell2)
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root)
        return;
    // Only the QML buttons are hidden; cardPairs still holds both cells.
    callQmlFunction(root, "setButtonVisible", {cell1, false});
    callQmlFunction(root, "setButtonVisible", {cell2, false});
}

void MemoryGameWindowProceed::style()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (root && owner)
        styleMemoryGameScreen(owner->currentScheme(), root);
}

void MemoryGameWindowProceed::init()
{
    takeBoardSize();
    // deal needs buttonCount from takeBoardSize. It runs before the root check, so cardPairs is
    // filled even when there is nothing to show.
    deal();
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    callQmlFunction(root, "initCustom", {rows, cols});
    callQmlFunction(root, "enableAllBtn");
    // All faces up, for the patient to memorise the board during the countdown.
    for (int cell = 0; cell < buttonCount; ++cell)
        setCardFace(cell, true);
    // This arms the next onFlashingStarted to turn all faces down once; later flashing starts
    // leave the board alone.
    hideOnFlashing = true;
    // A 3 x 3 board gives 9 / 2 = 4 pairs; the odd cell is not counted.
    pairsLeft = buttonCount / 2;
    firstPair = -1;
    firstCell = -1;
    startMs = owner->steadyMs();
    moves = 0;
    style();
}

void MemoryGameWindowProceed::onFlashingStarted()
{
    if (!hideOnFlashing)
        return;
    for (int cell = 0; cell < buttonCount; ++cell)
        setCardFace(cell, false);
    hideOnFlashing = false;
    style();
}

bool MemoryGameWindowProceed::acceptPrediction(int id)
{
    // A selectable id is accepted only during blinking. The move is counted, flashing stops and
    // the card is opened before the next state is chosen.
    if (isSelectable(id)) {
        if (currentState != STATE_BLINK)
            return false;
        ++moves;
        owner->unFlashAllBtns();
        setCardFace(id, true);
        owner->showBtn(id);
        selectedId = id;
        // With no first card open, a card is never wrong. Reopening the first card compares its
        // pair with itself, so that is not wrong either.
        const bool wrong = firstCell != -1 && firstPair != cardPairs.value(id);
        requestedState = wrong ? STATE_SHOW_WRONG_MEMORY_CARDS : STATE_SHOW_SELECT;
        return true;
    }
    // An unselectable id during blinking keeps the blink state, and flashing resumes unless the id
    // is -1.
    if (currentState == STATE_BLINK) {
        requestedState = STATE_BLINK;
        if (id != -1)
            resume();
    }
    return false;
}

void MemoryGameWindowProceed::onSelected(int id)
{
    if (!owner)
        return;
    // Once fewer than two pairs remain, the next selection opens the results window instead of
    // turning cards.
    if (pairsLeft <= 1) {
        owner->showWindow(WINDOW_MEMORY_GAME_RESULT);
        return;
    }
    // First card of a move: it is remembered and blinking goes on for the second.
    if (firstCell == -1) {
        firstPair = cardPairs.value(id);
        firstCell = id;
        requestedState = STATE_BLINK;
        return;
    }
    // Choosing the first card again turns it down and starts the move over.
    if (id == firstCell) {
        setCardFace(id, false);
    } else if (cardPairs.value(id) == firstPair) {
        hidePair(firstCell, id);
        --pairsLeft;
        // Example: a 4 x 4 board has 8 pairs; after the seventh match pairsLeft is 1 and the game
        // ends with the last pair still on the board.
        if (pairsLeft < 2) {
            // Integer division drops the remainder, so 61999 ms counts as 61 seconds; qBound keeps
            // a huge span within int.
            const qint64 seconds = (owner->steadyMs() - startMs) / 1000;
            if (m_Services)
                m_Services->setLastMemoryResult(int(qBound<qint64>(0, seconds, INT_MAX)), moves);
            // The matched cards stay hidden, so this shows the last pair.
            for (int cell = 0; cell < buttonCount; ++cell)
                setCardFace(cell, true);
            requestedState = STATE_SHOW_WRONG_MEMORY_CARDS;
            return;
        }
    } else {
        // On a mismatch both cards turn down, and setCardFace enables them again.
        setCardFace(firstCell, false);
        setCardFace(id, false);
    }
    // Clearing both values makes the next selection the first card of a new move.
    firstPair = -1;
    firstCell = -1;
    requestedState = STATE_BLINK;
}
