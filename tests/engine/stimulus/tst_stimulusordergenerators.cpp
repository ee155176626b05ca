/*
 * Checks the stimulus order generators: the checkerboard split of a matrix into two halves and
 * group picking from them, the single-cell flash order, the row and column order, the expansion of
 * a row or column to cell ids, and the target sequence. Orders are random, so most cases repeat a
 * draw many times. Each draw is checked for completeness, the position of the last cell, avoided
 * first cells, alternation, balance and no adjacent repeats. Degenerate sizes must yield nothing.
 */
#include "engine/stimulus/StimulusOrderGenerators.h"

#include <QtTest>

#include <algorithm>

namespace {

// Sorted cell ids of a half, so that comparisons ignore the order the split shuffled the cells
// into.
QList<int> cellIds(const QList<CellFlashRecord>& half)
{
    QList<int> ids;
    for (const CellFlashRecord& cell : half)
        ids.append(cell.cellId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<int> sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class tst_StimulusOrderGenerators : public QObject
{
    Q_OBJECT

private slots:
    void checkerboardSplitsByColour_data();
    void checkerboardSplitsByColour();
    void groupsAlternateWithExtraTurnForLargerHalf();
    void groupLargerThanHalfLightsWholeHalf();
    void groupFlashesLeastFlashedCellsFirst();
    void groupOfZeroCellsNeverStalls();
    void singleCellOrderEndsWithLastCell_data();
    void singleCellOrderEndsWithLastCell();
    void singleCellOrderAvoidsFirstCell();
    void singleCellOrderDegenerateSizes_data();
    void singleCellOrderDegenerateSizes();
    void rowColumnOrderAlternates_data();
    void rowColumnOrderAlternates();
    void rowColumnOrderAvoidsCellOnce();
    void rowColumnOrderDegenerateSizes_data();
    void rowColumnOrderDegenerateSizes();
    void rowColumnToCells_data();
    void rowColumnToCells();
    void targetSequenceTakesWholePoolsWithoutRepeats_data();
    void targetSequenceTakesWholePoolsWithoutRepeats();
};

void tst_StimulusOrderGenerators::checkerboardSplitsByColour_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QList<int>>("halfA");
    QTest::addColumn<QList<int>>("halfB");
    // Ids run row by row as row * cols + col; half A holds the cells where row + col is even, so
    // in 2x3 cell 4 at (1, 1) joins A.
    QTest::newRow("2x2") << 2 << 2 << QList<int>{0, 3} << QList<int>{1, 2};
    QTest::newRow("3x3") << 3 << 3 << QList<int>{0, 2, 4, 6, 8} << QList<int>{1, 3, 5, 7};
    // A single cell leaves half B empty; zero rows leave both halves empty.
    QTest::newRow("1x1") << 1 << 1 << QList<int>{0} << QList<int>{};
    QTest::newRow("2x3") << 2 << 3 << QList<int>{0, 2, 4} << QList<int>{1, 3, 5};
    QTest::newRow("empty") << 0 << 4 << QList<int>{} << QList<int>{};
}

void tst_StimulusOrderGenerators::checkerboardSplitsByColour()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QList<int>, halfA);
    QFETCH(QList<int>, halfB);
    // Each list starts with a stale entry whose counters are non-zero, to show that the split
    // replaces the contents and starts every cell at zero.
    QList<CellFlashRecord> a{{99, 5, 5}};
    QList<CellFlashRecord> b{{98, 5, 5}};
    MakeCheckerboardHalves(a, b, rows, cols);
    QCOMPARE(cellIds(a), halfA);
    QCOMPARE(cellIds(b), halfB);
    for (const CellFlashRecord& cell : a + b) {
        QCOMPARE(cell.flashCount, 0);
        QCOMPARE(cell.lastFlashMs, 0);
    }
}

void tst_StimulusOrderGenerators::groupsAlternateWithExtraTurnForLargerHalf()
{
    QList<CellFlashRecord> a;
    QList<CellFlashRecord> b;
    MakeCheckerboardHalves(a, b, 3, 3);
    // The shuffle never draws the last entry before the others: each half still ends with it.
    QCOMPARE(a.last().cellId, 8);
    QCOMPARE(b.last().cellId, 7);
    const QList<int> halfA = cellIds(a);

    QString order;
    for (int pick = 0; pick < 13; ++pick) {
        QList<int> ids;
        // The pick time passed is pick * 200 ms; each pick must take all of its cells from one
        // half.
        PickGroupFromHalves(a, b, ids, 2, pick * 200);
        QCOMPARE(ids.size(), 2);
        const bool fromA = halfA.contains(ids.first());
        for (int id : ids)
            QCOMPARE(halfA.contains(id), fromA);
        order += fromA ? 'A' : 'B';
    }
    // Nine picks form one cycle in which A gets five turns and B four, matching the halves' sizes
    // of 5 and 4; pick 10 starts the cycle again.
    QCOMPARE(order, QStringLiteral("AABABABABAABA"));
}

void tst_StimulusOrderGenerators::groupLargerThanHalfLightsWholeHalf()
{
    QList<CellFlashRecord> a;
    QList<CellFlashRecord> b;
    MakeCheckerboardHalves(a, b, 3, 3);
    QList<int> ids;
    // Asking for 8 cells from a half of 5 lights all five, and each gets a flash count of 1 and
    // the pick time as its last flash.
    PickGroupFromHalves(a, b, ids, 8, 100);
    QCOMPARE(sorted(ids), (QList<int>{0, 2, 4, 6, 8}));
    for (const CellFlashRecord& cell : qAsConst(a)) {
        QCOMPARE(cell.flashCount, 1);
        QCOMPARE(cell.lastFlashMs, 100);
    }
    // Half A, the larger, takes its extra turn at the second pick.
    ids.clear();
    PickGroupFromHalves(a, b, ids, 8, 200);
    QCOMPARE(sorted(ids), (QList<int>{0, 2, 4, 6, 8}));
    ids.clear();
    PickGroupFromHalves(a, b, ids, 8, 300);
    // The third pick is B's turn, again the whole half, since 8 exceeds its 4 cells.
    QCOMPARE(sorted(ids), (QList<int>{1, 3, 5, 7}));
}

void tst_StimulusOrderGenerators::groupFlashesLeastFlashedCellsFirst()
{
    // Over a whole budget every cell of a 5x9 matrix is lit equally often.
    QList<CellFlashRecord> a;
    QList<CellFlashRecord> b;
    MakeCheckerboardHalves(a, b, 5, 9);
    QMap<int, int> counts;
    // 300 picks of 4 cells make 1200 flashes over 45 cells, about 26.7 each, so 26 and 27 would be
    // an exact split; the check allows a spread of 2.
    for (int pick = 0; pick < 300; ++pick) {
        QList<int> ids;
        PickGroupFromHalves(a, b, ids, 4, pick * 10);
        for (int id : qAsConst(ids))
            ++counts[id];
    }
    QCOMPARE(counts.size(), 45);
    int low = INT_MAX;
    int high = 0;
    for (int count : qAsConst(counts)) {
        low = qMin(low, count);
        high = qMax(high, count);
    }
    QVERIFY2(high - low <= 2, qPrintable(QStringLiteral("%1..%2").arg(low).arg(high)));
}

void tst_StimulusOrderGenerators::groupOfZeroCellsNeverStalls()
{
    QList<CellFlashRecord> a;
    QList<CellFlashRecord> b;
    MakeCheckerboardHalves(a, b, 3, 3);
    QList<int> ids;
    // A group size of zero or below adds no ids and leaves the halves whole.
    PickGroupFromHalves(a, b, ids, 0, 10);
    PickGroupFromHalves(a, b, ids, -3, 20);
    QVERIFY(ids.isEmpty());
    QCOMPARE(a.size() + b.size(), 9);

    QList<CellFlashRecord> emptyA;
    QList<CellFlashRecord> emptyB;
    MakeCheckerboardHalves(emptyA, emptyB, 0, 0);
    // Empty halves with a positive size return without adding ids.
    PickGroupFromHalves(emptyA, emptyB, ids, 3, 30);
    QVERIFY(ids.isEmpty());
}

void tst_StimulusOrderGenerators::singleCellOrderEndsWithLastCell_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("repetitions");
    QTest::newRow("3x3") << 3 << 3 << 1;
    QTest::newRow("5x9") << 5 << 9 << 1;
    QTest::newRow("1x2") << 1 << 2 << 1;
    QTest::newRow("2x4 twice") << 2 << 4 << 2;
}

void tst_StimulusOrderGenerators::singleCellOrderEndsWithLastCell()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, repetitions);
    const int n = rows * cols;
    // Fifty rounds, since the order is random and every round must keep the properties.
    for (int round = 0; round < 50; ++round) {
        QList<int> out{77};
        // Pre-filled with 77 to show that the list is replaced; -1 as the cell to avoid matches no
        // cell id.
        MakeSingleCellOrder(out, rows, cols, repetitions, -1);
        QCOMPARE(out.size(), n * repetitions);
        for (int rep = 0; rep < repetitions; ++rep) {
            const QList<int> part = out.mid(rep * n, n);
            // Each repetition is a full permutation of 0..n-1 that ends with n - 1: for 2x4 twice,
            // entries 7 and 15 are both 7.
            QCOMPARE(part.last(), n - 1);
            QList<int> all;
            for (int id = 0; id < n; ++id)
                all.append(id);
            QCOMPARE(sorted(part), all);
            if (n >= 3)
                QVERIFY(part.first() != n - 1);
        }
    }
}

void tst_StimulusOrderGenerators::singleCellOrderAvoidsFirstCell()
{
    for (int round = 0; round < 100; ++round) {
        QList<int> out;
        // Cell 4 of a 3x3 matrix, given as the cell to avoid, is never drawn first in 100 rounds.
        MakeSingleCellOrder(out, 3, 3, 1, 4);
        QVERIFY(out.first() != 4);
    }
}

void tst_StimulusOrderGenerators::singleCellOrderDegenerateSizes_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("repetitions");
    QTest::addColumn<QList<int>>("expected");
    // With a single cell, avoiding cell 0 is impossible, so both repetitions still give 0.
    QTest::newRow("1x1 twice") << 1 << 1 << 2 << QList<int>{0, 0};
    // Zero or negative sides, or no repetitions, give an empty list, and the pre-filled 5 is
    // removed.
    QTest::newRow("no rows") << 0 << 5 << 1 << QList<int>{};
    QTest::newRow("no cols") << 5 << 0 << 1 << QList<int>{};
    QTest::newRow("negative sides") << -2 << -3 << 1 << QList<int>{};
    QTest::newRow("no repetitions") << 3 << 3 << 0 << QList<int>{};
}

void tst_StimulusOrderGenerators::singleCellOrderDegenerateSizes()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, repetitions);
    QFETCH(QList<int>, expected);
    QList<int> out{5};
    MakeSingleCellOrder(out, rows, cols, repetitions, 0);
    QCOMPARE(out, expected);
}

void tst_StimulusOrderGenerators::rowColumnOrderAlternates_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("lastRow");
    QTest::newRow("3x3 after a column") << 3 << 3 << -1;
    QTest::newRow("3x3 after a row") << 3 << 3 << 1;
    QTest::newRow("2x5 after a column") << 2 << 5 << -1;
    QTest::newRow("5x2 after a row") << 5 << 2 << 0;
}

void tst_StimulusOrderGenerators::rowColumnOrderAlternates()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, lastRow);
    QList<RowColumnPair> out{{9, 9}};
    // The sixth argument is the row flashed last, with -1 meaning a column came last; the list is
    // appended to, so the pre-filled pair stays first.
    MakeRowColumnOrder(out, rows, cols, 1, -1, lastRow, -1);
    QCOMPARE(out.size(), 1 + rows + cols);
    QCOMPARE(out.takeFirst(), RowColumnPair(9, 9));

    QList<int> seenRows;
    QList<int> seenCols;
    // After a column the order opens with a row; after a row it opens with a column.
    bool expectRow = lastRow <= -1;
    // Rows and columns alternate while both last; in 2x5 that is four entries, after which the
    // three remaining columns follow.
    const int alternating = 2 * qMin(rows, cols);
    for (int i = 0; i < out.size(); ++i) {
        const RowColumnPair& p = out.at(i);
        // A row entry carries -1 as its column, and a column entry carries -1 as its row.
        const bool isRow = p.second == -1;
        if (i < alternating) {
            QCOMPARE(isRow, expectRow);
            expectRow = !expectRow;
        }
        if (isRow)
            seenRows.append(p.first);
        else
            seenCols.append(p.second);
        QVERIFY(isRow ? p.second == -1 : p.first == -1);
    }
    // Each row and each column appears once per repetition, up to the last index.
    QCOMPARE(sorted(seenRows).size(), rows);
    QCOMPARE(sorted(seenCols).size(), cols);
    QCOMPARE(sorted(seenRows).last(), rows - 1);
    QCOMPARE(sorted(seenCols).last(), cols - 1);
}

void tst_StimulusOrderGenerators::rowColumnOrderAvoidsCellOnce()
{
    // Starting with a row, a draw of row 0 is swapped for its neighbour, so the avoided
    // cell's row never opens the order; without a cell to avoid it does now and then.
    int avoidedOpens = 0;
    int freeOpens = 0;
    for (int round = 0; round < 300; ++round) {
        QList<RowColumnPair> out;
        MakeRowColumnOrder(out, 3, 3, 1, 0, -1, -1);
        QCOMPARE(out.size(), 6);
        QCOMPARE(out.first().second, -1);
        if (out.first().first == 0)
            ++avoidedOpens;
        out.clear();
        MakeRowColumnOrder(out, 3, 3, 1, -1, -1, -1);
        if (out.first().first == 0)
            ++freeOpens;
    }
    // 300 rounds give the free draw many chances to open with row 0, while the avoided row never
    // does.
    QCOMPARE(avoidedOpens, 0);
    QVERIFY(freeOpens > 0);
}

void tst_StimulusOrderGenerators::rowColumnOrderDegenerateSizes_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("repetitions");
    QTest::addColumn<int>("avoidCell");
    QTest::addColumn<int>("expectedSize");
    // With no columns only the three rows are ordered, and the cell to avoid does not stall the
    // draw.
    QTest::newRow("no columns, cell to avoid") << 3 << 0 << 1 << 0 << 3;
    QTest::newRow("empty matrix") << 0 << 0 << 1 << 0 << 0;
    QTest::newRow("no repetitions") << 3 << 3 << 0 << 0 << 0;
    QTest::newRow("negative repetitions") << 3 << 3 << -2 << 0 << 0;
}

void tst_StimulusOrderGenerators::rowColumnOrderDegenerateSizes()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, repetitions);
    QFETCH(int, avoidCell);
    QFETCH(int, expectedSize);
    QList<RowColumnPair> out;
    MakeRowColumnOrder(out, rows, cols, repetitions, avoidCell, -1, -1);
    QCOMPARE(out.size(), expectedSize);
}

void tst_StimulusOrderGenerators::rowColumnToCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QList<int>>("expected");
    // A row expands to row * cols + c for each column, so row 1 of 3x4 gives 4..7; a column
    // expands to r * cols + col for each row, so column 2 gives 2, 6, 10.
    QTest::newRow("row 1 of 3x4") << 1 << -1 << 3 << 4 << QList<int>{4, 5, 6, 7};
    QTest::newRow("column 2 of 3x4") << -1 << 2 << 3 << 4 << QList<int>{2, 6, 10};
    // With both a row and a column set, nothing is added.
    QTest::newRow("both set") << 1 << 2 << 3 << 4 << QList<int>{};
}

void tst_StimulusOrderGenerators::rowColumnToCells()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QList<int>, expected);
    QList<int> ids{-5};
    RowColumnToCells(row, col, rows, cols, ids);
    // Ids are appended after the pre-filled -5.
    QCOMPARE(ids, QList<int>{-5} + expected);
}

void tst_StimulusOrderGenerators::targetSequenceTakesWholePoolsWithoutRepeats_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("count");

    QTest::newRow("sectors, 18 targets") << 1 << 8 << 18;
    QTest::newRow("chat keyboard, 100 targets") << 5 << 9 << 100;
    QTest::newRow("pictures, exactly one pool") << 4 << 4 << 16;
    QTest::newRow("two cells alternate") << 1 << 2 << 7;
    QTest::newRow("one cell repeats") << 1 << 1 << 3;
    QTest::newRow("no targets") << 5 << 9 << 0;
    QTest::newRow("no cells") << 0 << 9 << 5;
    QTest::newRow("negative size") << -2 << 4 << 5;
}

void tst_StimulusOrderGenerators::targetSequenceTakesWholePoolsWithoutRepeats()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, count);

    // Zero or negative sides count as no cells, which must give an empty list whatever count is.
    const int cells = rows > 0 && cols > 0 ? rows * cols : 0;
    // Several draws, since each one is seeded afresh from the clock.
    for (int run = 0; run < 20; ++run) {
        QList<int> list = {99};
        MakeTargetSequence(list, count, rows, cols);
        // The list is replaced rather than appended to: the pre-filled 99 is gone and exactly
        // count entries remain.
        QCOMPARE(list.size(), cells == 0 ? 0 : count);
        // Pools are consecutive runs of cells entries: 1x8 with 18 targets gives pools of 8, 8 and
        // 2.
        for (int start = 0; start < list.size(); start += cells) {
            // Each pool is a full permutation (the last one a part of one, without repeats).
            QList<int> pool = list.mid(start, cells);
            std::sort(pool.begin(), pool.end());
            QVERIFY2(std::adjacent_find(pool.begin(), pool.end()) == pool.end(), "a cell came twice in one pool");
            QVERIFY(pool.constFirst() >= 0 && pool.constLast() < cells);
            if (start + cells <= list.size())
                QCOMPARE(pool.size(), cells);
        }
        // No entry repeats the one before it, also across a pool boundary; a single cell can only
        // repeat 0.
        for (int i = 1; i < list.size(); ++i) {
            if (cells > 1)
                QVERIFY2(list.at(i) != list.at(i - 1), qPrintable(QStringLiteral("repeat at %1").arg(i)));
            else
                QCOMPARE(list.at(i), 0);
        }
    }
}

QTEST_GUILESS_MAIN(tst_StimulusOrderGenerators)
#include "tst_stimulusordergenerators.moc"
