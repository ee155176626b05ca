/*
 * Builds the flash orders for a cell matrix numbered row by row (id = row * cols + col): a
 * checkerboard split into two halves that groups are picked from in turns, a single-cell order, an
 * alternating row/column order, rows or columns expanded back to cell ids, and the calibration's
 * target list. Every draw goes through std::rand, so MakeTargetSequence's seeding also changes
 * what the other generators draw after it. The group mode keeps its state in three file-level
 * globals: MakeCheckerboardHalves must run before PickGroupFromHalves, and setting up another
 * matrix in between resets the turns of the first.
 */
#include "engine/stimulus/StimulusOrderGenerators.h"

#include <QTime>

#include <algorithm>
#include <cstdlib>

namespace {

// The group mode's counters are shared by every screen; MakeCheckerboardHalves resets them.
int g_GroupPickBudget = 0;
// Counts picks down to the next time the larger half may take a second turn in a row; set to the
// number of all cells when it does.
int g_ExtraTurnCountdown = 0;
bool g_NextFromA = true;

int randomBelow(int k)
{
    // A value in [0, k); 0 for an empty or negative range, so callers need not test the size
    // first.
    return k > 0 ? std::rand() % k : 0;
}

// Shuffles the entries of [from, end) by moving them one by one, in a random order, to the
// back of that range; the entry at end - 1 is always moved last.
template <typename T>
void backShuffle(QList<T>& list, int from, int end)
{
    for (int k = end - from - 1; k >= 0; --k) {
        // The unmoved entries always sit at the front, and k >= 2 draws among the first k of the k
        // + 1 left. For a, b, c the first move takes a or b and the next two take whatever is in
        // front, giving a, b, c or b, a, c.
        const int f = k >= 2 ? randomBelow(k) : 0;
        list.insert(end - 1, list.takeAt(from + f));
    }
}

void reorderHalf(QList<CellFlashRecord>& half, int n)
{
    // Two stable sorts leave the half ordered by flash count and, among equal counts, by the
    // oldest last flash, because the second sort keeps the order the first one made.
    std::stable_sort(half.begin(), half.end(), [](const CellFlashRecord& a, const CellFlashRecord& b) {
        return a.lastFlashMs < b.lastFlashMs;
    });
    std::stable_sort(half.begin(), half.end(), [](const CellFlashRecord& a, const CellFlashRecord& b) {
        return a.flashCount < b.flashCount;
    });
    // A chunk of at least one entry, so that a zero or negative group size cannot stall here.
    const int chunk = std::max(1, n > half.size() / 2 ? int(half.size()) : 2 * n);
    for (int start = 0; start < half.size(); start += chunk) {
        const int size = std::min(chunk, int(half.size()) - start);
        backShuffle(half, start, start + size);
    }
    // Both halves add their sizes, so they are reordered again once about as many cells as they
    // hold have been picked.
    g_GroupPickBudget += half.size();
}

} // namespace

void MakeCheckerboardHalves(QList<CellFlashRecord>& halfA, QList<CellFlashRecord>& halfB, int rows, int cols)
{
    // Because the budget is reset to 0, the first pick reorders both halves, and it takes from
    // halfA.
    g_NextFromA = true;
    g_GroupPickBudget = 0;
    g_ExtraTurnCountdown = 0;
    halfA.clear();
    halfB.clear();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const CellFlashRecord cell{r * cols + c, 0, 0};
            // A 3 x 3 matrix gives halfA 0, 2, 4, 6, 8 and halfB 1, 3, 5, 7.
            if ((r + c) % 2 != 0)
                halfB.append(cell);
            else
                halfA.append(cell);
        }
    }
    backShuffle(halfA, 0, halfA.size());
    backShuffle(halfB, 0, halfB.size());
}

void PickGroupFromHalves(QList<CellFlashRecord>& halfA, QList<CellFlashRecord>& halfB, QList<int>& ids, int n,
                         int nowMs)
{
    if (g_GroupPickBudget <= 0) {
        reorderHalf(halfA, n);
        reorderHalf(halfB, n);
    }
    --g_ExtraTurnCountdown;

    bool fromA = g_NextFromA;
    // When halfA is the larger and it is halfB's turn, halfA takes a second turn instead, at most
    // once per as many calls as there are cells; halfB goes next.
    if (halfA.size() > halfB.size() && !g_NextFromA && g_ExtraTurnCountdown <= 0) {
        fromA = true;
        g_ExtraTurnCountdown = halfA.size() + halfB.size();
    }
    g_NextFromA = !fromA;

    QList<CellFlashRecord>& half = fromA ? halfA : halfB;
    const int k = std::min(n, int(half.size()));
    // Takes the first k entries from the last of them forward, so they land at the back of the
    // half in reverse order; ids is appended to, not cleared.
    for (int i = k - 1; i >= 0; --i) {
        CellFlashRecord cell = half.takeAt(i);
        cell.lastFlashMs = nowMs;
        ++cell.flashCount;
        half.append(cell);
        ids.append(cell.cellId);
        --g_GroupPickBudget;
    }
}

void MakeSingleCellOrder(QList<int>& out, int rows, int cols, int repetitions, int avoidFirst)
{
    out.clear();
    // A negative side is an empty matrix, not a huge one.
    const int count = rows > 0 && cols > 0 ? rows * cols : 0;
    // Declared outside the repetitions: only the very first draw of the whole order avoids
    // avoidFirst.
    bool firstPick = true;
    for (int rep = 0; rep < repetitions; ++rep) {
        QList<int> pool;
        pool.reserve(count);
        for (int id = 0; id < count; ++id)
            pool.append(id);

        while (!pool.isEmpty()) {
            const int size = pool.size();
            int d = 0;
            if (firstPick && avoidFirst >= 0 && size >= 3) {
                for (int attempt = 0; attempt < 10; ++attempt) {
                    // Up to ten draws to miss avoidFirst; if all ten hit it, the last one stands.
                    d = randomBelow(size - 1);
                    if (pool.at(d) != avoidFirst)
                        break;
                }
            } else if (size >= 2) {
                // randomBelow(size - 1) gives 0..size - 2, so the pool's last entry, its highest
                // id because removal keeps the order, is taken only when it is the only one left.
                d = randomBelow(size - 1);
            }
            firstPick = false;

            int e = pool.at(d);
            if (!out.isEmpty()) {
                const int last = out.last();
                // A cell equal to the last one out, or one apart or one row apart by id, is
                // swapped for its pool neighbour without a second check. With cols 4 and last 5, e
                // of 4, 6, 1 or 9 is moved; ids one apart count across a row end, and out carries
                // the last cell of the previous repetition.
                if (last == e - 1 || last == e + 1 || last == e - cols || last == e + cols || last == e) {
                    if (d + 1 < size - 1)
                        ++d;
                    else if (d > 0)
                        --d;
                    e = pool.at(d);
                }
            }
            out.append(e);
            pool.removeAt(d);
        }
    }
}

namespace {

// Draws an entry of the pool; the first draw of the avoided value takes a neighbour instead
// and ends the avoidance of both the row and the column.
int drawAvoiding(QList<int>& pool, int& avoided, int& other)
{
    // When the pool holds only the avoided value it is taken all the same, and the avoidance still
    // ends.
    int d = randomBelow(pool.size());
    if (avoided >= 0 && pool.at(d) == avoided) {
        if (d + 1 < pool.size())
            ++d;
        else if (d - 1 >= 0)
            --d;
        avoided = -1;
        other = -1;
    }
    return pool.takeAt(d);
}

} // namespace

void MakeRowColumnOrder(QList<RowColumnPair>& out, int rows, int cols, int repetitions, int avoidCell, int lastRow,
                        int /*lastCol*/)
{
    int avoidRow = -1;
    int avoidCol = -1;
    // Without columns there is no cell to avoid (and nothing to divide by).
    if (avoidCell >= 0 && cols > 0) {
        // avoidCell 9 with cols 4 gives row 2, column 1.
        avoidRow = avoidCell / cols;
        avoidCol = avoidCell % cols;
    }
    // A previous order that ended on a row makes this one open with a column.
    bool lastWasRow = lastRow > -1;

    // out is appended to, not cleared; the avoidance and lastWasRow carry over from one repetition
    // to the next.
    for (int rep = 0; rep < repetitions; ++rep) {
        QList<int> rowPool;
        QList<int> colPool;
        for (int r = 0; r < rows; ++r)
            rowPool.append(r);
        for (int c = 0; c < cols; ++c)
            colPool.append(c);

        // Rows and columns alternate while both pools hold entries, then the rest of the other
        // follows unmixed and without avoidance: 3 rows and 4 columns starting on a row give R C R
        // C R C C.
        while (!rowPool.isEmpty() || !colPool.isEmpty()) {
            if (!lastWasRow && !rowPool.isEmpty()) {
                out.append({drawAvoiding(rowPool, avoidRow, avoidCol), -1});
                lastWasRow = true;
            } else if (lastWasRow && !colPool.isEmpty()) {
                out.append({-1, drawAvoiding(colPool, avoidCol, avoidRow)});
                lastWasRow = false;
            } else if (!rowPool.isEmpty()) {
                out.append({rowPool.takeAt(randomBelow(rowPool.size())), -1});
                lastWasRow = true;
            } else {
                out.append({-1, colPool.takeAt(randomBelow(colPool.size()))});
                lastWasRow = false;
            }
        }
    }
}

void RowColumnToCells(int row, int col, int rows, int cols, QList<int>& ids)
{
    // Row 1 of 4 columns gives 4, 5, 6, 7; a pair with both set gives nothing.
    if (row >= 0) {
        if (col < 0) {
            for (int c = 0; c < cols; ++c)
                ids.append(row * cols + c);
        }
        return;
    }
    // Column 2 of a 3 x 4 matrix gives 2, 6, 10; ids is appended to.
    for (int r = 0; r < rows; ++r)
        ids.append(col + r * cols);
}

void MakeTargetSequence(QList<int>& list, int count, int rows, int cols)
{
    std::srand(unsigned(QTime::currentTime().msecsSinceStartOfDay()));
    list.clear();
    if (rows <= 0 || cols <= 0)
        return;
    const int cells = rows * cols;
    // Each pass deals a fresh pool of all cells; a count of 0 or less gives an empty list.
    while (list.size() < count) {
        QList<int> pool;
        pool.reserve(cells);
        for (int cell = 0; cell < cells; ++cell)
            pool.append(cell);
        while (list.size() < count && !pool.isEmpty()) {
            const int index = std::rand() % pool.size();
            const int value = pool.at(index);
            // A repeat of the previous target is drawn again from the same pool, nothing removed;
            // a last single entry is taken whatever it is.
            if (!list.isEmpty() && value == list.constLast() && pool.size() > 1)
                continue;
            list.append(value);
            pool.removeAt(index);
        }
    }
}
