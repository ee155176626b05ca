/*
 * Checks CalibrationTargets, which picks a layout from the scheme, draws a number of targets and
 * builds for each one an order of flashes, each flash a group of cells. The time comes from an
 * injected clock instead of the real one. layoutByScheme checks the layout and grid size.
 * flashesPerTarget checks the flash count per target for the checkerboard, sector and row/column
 * modes, in the call order takeNextTarget, buildFlashOrder, nextFlash. The last two tests check
 * that a cycle covers the whole grid and that restart keeps the checkerboard halves while drawing
 * new targets.
 */
#include "admin/console/CalibrationTargets.h"

#include <QtTest>

#include <algorithm>

// Without this declaration the enum could not be a QTest data column or be read with QFETCH.
Q_DECLARE_METATYPE(CalibrationTargets::Layout)

class TestCalibrationTargets : public QObject
{
    Q_OBJECT

private slots:
    void layoutByScheme_data();
    void layoutByScheme();
    void flashesPerTarget_data();
    void flashesPerTarget();
    void everyCycleLightsEveryCell_data();
    void everyCycleLightsEveryCell();
    void restartKeepsHalvesAndRedrawsTargets();
};

void TestCalibrationTargets::layoutByScheme_data()
{
    QTest::addColumn<int>("keyboardType");
    QTest::addColumn<int>("pictureKeyboard");
    QTest::addColumn<CalibrationTargets::Layout>("layout");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");

    // The chat layout is 5 by 9, which gives 45 cells.
    QTest::newRow("chat keyboard") << 0 << 0 << CalibrationTargets::Chat << 5 << 9;
    QTest::newRow("pictures") << 0 << 1 << CalibrationTargets::Pictures << 4 << 4;
    // Keyboard type 4 selects sectors (1 by 8) even when the picture flag is set.
    QTest::newRow("sectors win over pictures") << 4 << 1 << CalibrationTargets::Sectors << 1 << 8;
}

void TestCalibrationTargets::layoutByScheme()
{
    QFETCH(int, keyboardType);
    QFETCH(int, pictureKeyboard);
    QFETCH(CalibrationTargets::Layout, layout);
    QFETCH(int, rows);
    QFETCH(int, cols);

    CalibrationTargets::Settings settings;
    settings.layout = CalibrationTargets::layoutFor(keyboardType, pictureKeyboard);
    QCOMPARE(settings.layout, layout);
    CalibrationTargets targets(settings);
    QCOMPARE(targets.rows(), rows);
    QCOMPARE(targets.cols(), cols);
    // The target count equals the default letters setting.
    QCOMPARE(targets.targets().size(), settings.letters);
}

void TestCalibrationTargets::flashesPerTarget_data()
{
    QTest::addColumn<CalibrationTargets::Layout>("layout");
    QTest::addColumn<bool>("checkerboard");
    QTest::addColumn<int>("cellsPerFlash");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("flashes");

    // 45 cells in groups of 10 gives 5 flashes per cycle (4 full groups and one of 5). Three
    // cycles give 15.
    QTest::newRow("checkerboard, 10 of 45 cells") << CalibrationTargets::Chat << true << 10 << 3 << 15;
    // Fewer than one cell per flash counts as one: a finite order all the same.
    QTest::newRow("checkerboard, 0 cells per flash") << CalibrationTargets::Chat << true << 0 << 1 << 45;
    // The 16 picture cells, one per flash because -3 becomes 1, over 2 cycles give 32.
    QTest::newRow("checkerboard, negative cells") << CalibrationTargets::Pictures << true << -3 << 2 << 32;
    // 8 sectors, one flash each, over 5 cycles give 40.
    QTest::newRow("sectors, one cell each") << CalibrationTargets::Sectors << false << 1 << 5 << 40;
    // The checkerboard flag and the count of 3 have no effect: 8 flashes times 2 cycles is still
    // 16.
    QTest::newRow("sectors ignore the checkerboard") << CalibrationTargets::Sectors << true << 3 << 2 << 16;
    // Without the checkerboard, each of 5 rows and 9 columns flashes once per cycle: 14 times 2
    // gives 28.
    QTest::newRow("rows and columns") << CalibrationTargets::Chat << false << 1 << 2 << 28;
    QTest::newRow("no cycles") << CalibrationTargets::Chat << true << 10 << 0 << 0;
}

void TestCalibrationTargets::flashesPerTarget()
{
    QFETCH(CalibrationTargets::Layout, layout);
    QFETCH(bool, checkerboard);
    QFETCH(int, cellsPerFlash);
    QFETCH(int, cycles);
    QFETCH(int, flashes);

    // The fields are, in order: layout, checkerboard, cells per flash, cycles and letters, here 3
    // targets. Each call to the clock moves it on by 200, so time always rises without real
    // waiting.
    CalibrationTargets::Settings settings{layout, checkerboard, cellsPerFlash, cycles, 3};
    int clock = 0;
    CalibrationTargets targets(settings, [&clock] { return clock += 200; });
    for (int target = 0; target < 3; ++target) {
        QVERIFY(targets.takeNextTarget());
        // Only targets after the first need an explicit buildFlashOrder. For the first,
        // flashesLeft already matches right after takeNextTarget.
        if (target > 0)
            targets.buildFlashOrder();
        QCOMPARE(targets.flashesLeft(), flashes);
        QList<int> cells;
        int taken = 0;
        while (targets.nextFlash(cells)) {
            QVERIFY(!cells.isEmpty());
            for (int cell : qAsConst(cells))
                QVERIFY(cell >= 0 && cell < targets.rows() * targets.cols());
            ++taken;
        }
        QCOMPARE(taken, flashes);
        // When nextFlash returns false it has left cells empty.
        QVERIFY(cells.isEmpty());
    }
    // With 3 letters, a fourth takeNextTarget fails.
    QVERIFY(!targets.takeNextTarget());
}

void TestCalibrationTargets::everyCycleLightsEveryCell_data()
{
    QTest::addColumn<CalibrationTargets::Layout>("layout");
    QTest::addColumn<bool>("checkerboard");
    QTest::addColumn<int>("cellsPerFlash");

    QTest::newRow("sectors") << CalibrationTargets::Sectors << false << 1;
    QTest::newRow("rows and columns") << CalibrationTargets::Chat << false << 1;
    QTest::newRow("checkerboard groups") << CalibrationTargets::Pictures << true << 4;
}

void TestCalibrationTargets::everyCycleLightsEveryCell()
{
    QFETCH(CalibrationTargets::Layout, layout);
    QFETCH(bool, checkerboard);
    QFETCH(int, cellsPerFlash);

    int clock = 0;
    // One cycle and one target. nextFlash is called without takeNextTarget, straight after
    // construction.
    CalibrationTargets targets({layout, checkerboard, cellsPerFlash, 1, 1}, [&clock] { return clock += 200; });
    QSet<int> lit;
    QList<int> cells;
    while (targets.nextFlash(cells))
        for (int cell : qAsConst(cells))
            lit.insert(cell);
    // Every cell of the grid must be lit at least once in the cycle.
    QCOMPARE(lit.size(), targets.rows() * targets.cols());
}

void TestCalibrationTargets::restartKeepsHalvesAndRedrawsTargets()
{
    int clock = 0;
    // 23 cells per flash light a whole checkerboard half each time (the larger half now and
    // then twice in a row).
    CalibrationTargets targets({CalibrationTargets::Chat, true, 23, 4, 18}, [&clock] { return clock += 200; });
    auto groups = [&] {
        QSet<QList<int>> seen;
        QList<int> cells;
        while (targets.nextFlash(cells)) {
            // Sorting makes the same half compare equal whatever order its cells came in.
            std::sort(cells.begin(), cells.end());
            seen.insert(cells);
        }
        return seen;
    };
    const QSet<QList<int>> halves = groups();
    // Only the two halves ever appear as groups, so 23 cells per flash always light one whole
    // half.
    QCOMPARE(halves.size(), 2);

    targets.restart();
    // restart draws the 18 targets again.
    QCOMPARE(targets.targets().size(), 18);
    // 45 cells in groups of 23 need 2 flashes per cycle. Four cycles give 8.
    QCOMPARE(targets.flashesLeft(), 8);
    // QSet::contains with a set checks for a subset: every group after restart is one of the
    // earlier halves.
    QVERIFY(halves.contains(groups()));
}

QTEST_GUILESS_MAIN(TestCalibrationTargets)
#include "tst_calibrationtargets.moc"
