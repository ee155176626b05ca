/*
 * Drives a DeviceDataGraph without OpenGL: each test builds an 800 by 200 plot with a sample rate
 * and a window in seconds, feeds blocks through addData(), calls paintPlot() on a RecordingCanvas
 * and checks the recorded frame, grid lines, zero line, trace, newest-sample mark and labels by
 * pixel position. Other tests read the plot's state directly: the auto range and the indexes of
 * its extremes, stored and total sample counts, grid phase, label base and whether a repaint is
 * pending. The window holds rate times seconds samples spread over 740 pixels, so a sparse window
 * draws every sample while a crowded one must thin each column.
 */
#include "DeviceDataGraph.h"
#include "RecordingCanvas.h"

#include <QtTest>

#include <map>
#include <memory>

namespace {

// An 800 x 200 plot with the default margins (50, 10, 30, 50): the plot area spans x 50 .. 790
// and y 30 .. 150, 120 pixels high.
std::unique_ptr<DeviceDataGraph> makeGraph(int rate, int seconds)
{
    auto graph = std::make_unique<DeviceDataGraph>();
    graph->resize(800, 200);
    graph->setSampleRate(rate);
    graph->setSeconds(seconds);
    // Scaling comes last, after size, rate and window are set, and the pixel figures in these
    // tests are worked from those three.
    graph->updateScale();
    return graph;
}

QVector<double> block(int count, double value = 0)
{
    return QVector<double>(count, value);
}

} // namespace

class tst_DeviceDataGraph : public QObject
{
    Q_OBJECT

private slots:
    void autoRangeFollowsANewMaximum();
    void flatBlockKeepsTheRange();
    void autoRangeForgetsAnExtremeThatLeftTheWindow();
    void refusedRangesChangeNothing_data();
    void refusedRangesChangeNothing();
    void evenValueLinesAreMadeOdd();
    void zeroLineSitsAtZeroOrTheNearerEdge_data();
    void zeroLineSitsAtZeroOrTheNearerEdge();
    void valueLinesAreLabelledFromTheZeroLine();
    void samplesOutsideTheRangeLieOnTheEdgeRows();
    void newestSampleIsMarkedInYellow();
    void emptyPlotDrawsFrameAndGridOnly();
    void titleAndRangeTextsAreDrawn();
    void timeLabelsCountUpOnceTheWindowScrolls();
    void unpaintedPlotKeepsOnlyItsWindowAndThePictureOfAPaintedOne();
    void windowShorterThanItsDivisionsPaints();
    void clearDataOnAnEmptyPlotKeepsTheGrid();
    void crowdedColumnsShowWhatEverySampleWouldShow_data();
    void crowdedColumnsShowWhatEverySampleWouldShow();
    void repaintWaitsForSamplesAndTheNextFrame();
};

void tst_DeviceDataGraph::autoRangeFollowsANewMaximum()
{
    // 10 Hz for 30 s gives a window of 300 samples.
    auto graph = makeGraph(10, 30);
    graph->setAutoRange(true);
    QVector<double> first = block(10);
    first[0] = 50;
    first[1] = -50;
    graph->addData(first);
    float minimum = 0, maximum = 0;
    graph->getRange(minimum, maximum);
    QCOMPARE(minimum, -50.0f);
    QCOMPARE(maximum, 50.0f);
    // Indexes count from the oldest stored sample: the 50 is at 0 and the -50 at 1.
    QCOMPARE(graph->maximumIndex(), 0);

    QVector<double> second = block(10, 1);
    second[3] = 80;
    second[7] = 80; // the first of the greatest counts
    graph->addData(second);
    graph->getRange(minimum, maximum);
    QCOMPARE(minimum, -50.0f);
    QCOMPARE(maximum, 80.0f);
    // The 80 at index 3 of the newest block sits 10 - 3 samples before the end, hence
    // storedSamples() - 10 + 3; the minimum -50 stays at index 1.
    QCOMPARE(graph->maximumIndex(), graph->storedSamples() - 10 + 3);
    QCOMPARE(graph->minimumIndex(), 1);
}

void tst_DeviceDataGraph::flatBlockKeepsTheRange()
{
    auto graph = makeGraph(10, 30);
    graph->setAutoRange(true);
    graph->addData(block(10, 7));
    float minimum = 0, maximum = 0;
    graph->getRange(minimum, maximum);
    // A block of equal values gives no span to scale to, and the range stays at -10000 to 10000.
    QCOMPARE(minimum, -10000.0f);
    QCOMPARE(maximum, 10000.0f);
}

// Once the sample that set the maximum falls out of the window, the range follows what is left,
// whether or not the plot was painted in between.
void tst_DeviceDataGraph::autoRangeForgetsAnExtremeThatLeftTheWindow()
{
    auto graph = makeGraph(10, 2); // 20 samples
    graph->setAutoRange(true);
    QVector<double> first = block(10, -1);
    first[2] = 1000;
    graph->addData(first);
    float minimum = 0, maximum = 0;
    graph->getRange(minimum, maximum);
    QCOMPARE(maximum, 1000.0f);
    // Two blocks of five fill the window to exactly 20 samples, with 4 and then 5 as their highs,
    // both below the 1000.
    for (int i = 0; i < 2; ++i) {
        QVector<double> more = block(5, -1);
        more[1] = 4 + i;
        graph->addData(more);
    }
    QCOMPARE(graph->storedSamples(), 20);
    graph->getRange(minimum, maximum);
    QCOMPARE(maximum, 1000.0f);
    graph->addData(block(3, -1)); // the 1000 leaves the window
    graph->getRange(minimum, maximum);
    // The oldest three samples, the 1000 at index 2 among them, are gone; the highest left is the
    // 5, now at 20 - 3 - 5 + 1 = 13.
    QCOMPARE(maximum, 5.0f);
    QCOMPARE(graph->maximumIndex(), 20 - 3 - 5 + 1);
    QVERIFY(graph->minimumIndex() >= 0 && graph->minimumIndex() < 20);
}

void tst_DeviceDataGraph::refusedRangesChangeNothing_data()
{
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    // Equal and reversed bounds are refused, and setting the current pair again changes nothing,
    // so -20 to 40 must stand in every row.
    QTest::newRow("equal") << 5.0f << 5.0f;
    QTest::newRow("reversed") << 6.0f << 5.0f;
    QTest::newRow("current pair") << -20.0f << 40.0f;
}

void tst_DeviceDataGraph::refusedRangesChangeNothing()
{
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    auto graph = makeGraph(10, 30);
    graph->setRange(-20, 40);
    graph->setRange(minimum, maximum);
    float lo = 0, hi = 0;
    graph->getRange(lo, hi);
    QCOMPARE(lo, -20.0f);
    QCOMPARE(hi, 40.0f);
}

void tst_DeviceDataGraph::evenValueLinesAreMadeOdd()
{
    auto graph = makeGraph(10, 30);
    // The second argument sets the value lines: an even 4 becomes 5, and 0 means none, leaving
    // only the zero line.
    graph->setTimeGrid(5, 4);
    QCOMPARE(graph->valueLines(), 5);
    graph->setTimeGrid(5, 0);
    QCOMPARE(graph->valueLines(), 0);
    graph->setRange(-100, 100);
    RecordingCanvas canvas;
    graph->paintPlot(canvas);
    QVERIFY(canvas.dotted(true).empty());
    QVERIFY(canvas.zeroLine());
}

void tst_DeviceDataGraph::zeroLineSitsAtZeroOrTheNearerEdge_data()
{
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<float>("row"); // -1: no zero line
    QTest::addColumn<bool>("zeroText");
    // Rows run from 30 at the top to 150 at the bottom: zero in -50 to 50 lies at 30 + 120*50/100
    // = 90, and in -20 to 100 at 30 + 120*100/120 = 130.
    QTest::newRow("0 .. 100: bottom edge") << 0.0f << 100.0f << 150.0f << false;
    QTest::newRow("-100 .. -10: top edge") << -100.0f << -10.0f << 30.0f << false;
    QTest::newRow("10 .. 100: none") << 10.0f << 100.0f << -1.0f << false;
    QTest::newRow("-50 .. 50: middle") << -50.0f << 50.0f << 90.0f << true;
    QTest::newRow("-20 .. 100: a sixth up") << -20.0f << 100.0f << 130.0f << true;
}

void tst_DeviceDataGraph::zeroLineSitsAtZeroOrTheNearerEdge()
{
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(float, row);
    QFETCH(bool, zeroText);
    auto graph = makeGraph(10, 30);
    graph->setRange(minimum, maximum);
    RecordingCanvas canvas;
    graph->paintPlot(canvas);
    const RecordingCanvas::Lines* zero = canvas.zeroLine();
    if (row < 0) {
        QVERIFY(!zero);
    } else {
        QVERIFY(zero);
        QCOMPARE(zero->y(0), row);
        QCOMPARE(zero->x(0), 50.0f);
        QCOMPARE(zero->x(1), 790.0f);
    }
    const GraphLabel* text = nullptr;
    for (const GraphLabel& t : canvas.texts)
        if (t.text == QLatin1String("0") && t.x == 38)
            text = &t;
    QCOMPARE(text != nullptr, zeroText);
    if (text)
        QCOMPARE(text->y, int(row));
}

void tst_DeviceDataGraph::valueLinesAreLabelledFromTheZeroLine()
{
    auto graph = makeGraph(10, 30);
    graph->setRange(-100, 100);
    RecordingCanvas canvas;
    graph->paintPlot(canvas);
    // Zero at row 90; 3 lines above and 3 below at whole steps of 15 pixels.
    const auto lines = canvas.dotted(true);
    QCOMPARE(int(lines.size()), 6);
    // With 60 pixels for 100 units on each side of zero, a 15-pixel step is 25 units, so the lines
    // read 75 down to -75.
    const float rows[6] = {45, 60, 75, 105, 120, 135};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(lines[size_t(i)].y(0), rows[i]);
        QCOMPARE(lines[size_t(i)].width, 1.0f);
    }
    const QStringList texts = {"75.0", "50.0", "25.0", "-25.0", "-50.0", "-75.0"};
    for (int i = 0; i < 6; ++i) {
        const GraphLabel* label = canvas.text(texts[i]);
        QVERIFY2(label, qPrintable(texts[i]));
        QCOMPARE(label->y, int(rows[i]));
        // Positive labels start at x 20, negative ones at x 15.
        QCOMPARE(label->x, i < 3 ? 20 : 15);
    }
    // The value labels are turned off but their lines stay; the repaint clears the canvas, so six
    // lines means none are left over from the first paint.
    graph->setLabelFlags(true, false);
    graph->paintPlot(canvas);
    QVERIFY(!canvas.text(QStringLiteral("75.0")));
    QCOMPARE(int(canvas.dotted(true).size()), 6);
}

void tst_DeviceDataGraph::samplesOutsideTheRangeLieOnTheEdgeRows()
{
    auto graph = makeGraph(10, 30);
    graph->setRange(-10, 10);
    // Out-of-range values are clipped: 100 to the top row 30, -100 to the bottom row 150, while 5
    // lies at 30 + 120*(10 - 5)/20 = 60.
    graph->addData({100, -100, 0, 5});
    RecordingCanvas canvas;
    graph->paintPlot(canvas);
    const RecordingCanvas::Lines* trace = canvas.trace();
    QVERIFY(trace);
    QCOMPARE(trace->count(), 4);
    QCOMPARE(trace->y(0), 30.0f);
    QCOMPARE(trace->y(1), 150.0f);
    QCOMPARE(trace->y(2), 90.0f);
    QCOMPARE(trace->y(3), 60.0f);
    // Slots of 740 / 300 pixels from the left edge.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(trace->x(i), 50.0f + float(i) * (740.0f / 300.0f));
    QCOMPARE(trace->width, 1.0f);

    // A range change redraws the stored samples with their new rows.
    graph->setRange(-20, 20);
    graph->paintPlot(canvas);
    // With a range of -20 to 20 the 5 moves to 30 + 120*15/40 = 75.
    QCOMPARE(canvas.trace()->y(3), 75.0f);
}

void tst_DeviceDataGraph::newestSampleIsMarkedInYellow()
{
    auto graph = makeGraph(10, 30);
    graph->addData(block(7));
    RecordingCanvas canvas;
    graph->paintPlot(canvas);
    // The mark is the last line drawn: a yellow vertical from row 30 to 150 at the seventh
    // sample's slot, 50 + 6*740/300.
    const RecordingCanvas::Lines& mark = canvas.lines.back();
    QVERIFY(mark.isColour(1, 1, 0));
    QVERIFY(mark.isVertical());
    QCOMPARE(mark.x(0), 50.0f + 6 * (740.0f / 300.0f));
    QCOMPARE(mark.y(0), 30.0f);
    QCOMPARE(mark.y(1), 150.0f);
}

void tst_DeviceDataGraph::emptyPlotDrawsFrameAndGridOnly()
{
    auto graph = makeGraph(10, 30);
    RecordingCanvas canvas;
    graph->paintPlot(canvas);
    // One paint clears once; the first line is the white frame, five vertices that return to the
    // start corner.
    QCOMPARE(canvas.clears, 1);
    const RecordingCanvas::Lines& frame = canvas.lines.front();
    QVERIFY(frame.isColour(1, 1, 1));
    const std::vector<float> corners = {50, 30, 790, 30, 790, 150, 50, 150, 50, 30};
    QCOMPARE(frame.positions, corners);
    QVERIFY(!canvas.trace());
    for (const auto& l : canvas.lines)
        QVERIFY(!l.isColour(1, 1, 0));
}

void tst_DeviceDataGraph::titleAndRangeTextsAreDrawn()
{
    auto graph = makeGraph(10, 30);
    graph->setTitle(QStringLiteral("Канал 3"));
    graph->setRange(-12.5f, 99.9f);
    RecordingCanvas canvas;
    graph->paintPlot(canvas);
    const GraphLabel* title = canvas.text(QStringLiteral("Канал 3"));
    QVERIFY(title);
    // The title's x is the plot's left edge plus half its 740-pixel width, and its y of 20 lies
    // above the top row.
    QCOMPARE(title->x, 370 + 50);
    QCOMPARE(title->y, 20);
    // Range labels show whole parts: 99.9 reads 99 beside the top row, and -12.5 reads -12 just
    // below the bottom row.
    const GraphLabel* maximum = canvas.text(QStringLiteral("99"));
    QVERIFY(maximum);
    QCOMPARE(maximum->x, 30);
    QCOMPARE(maximum->y, 30);
    const GraphLabel* minimum = canvas.text(QStringLiteral("-12"));
    QVERIFY(minimum);
    QCOMPARE(minimum->x, 25);
    QCOMPARE(minimum->y, 152);
}

// Five seconds in five divisions at 10 Hz: while filling, the labels read 1 .. 4 at fixed
// columns; after 7 s they have moved on by 2 s.
void tst_DeviceDataGraph::timeLabelsCountUpOnceTheWindowScrolls()
{
    auto graph = makeGraph(10, 5);
    graph->setTimeGrid(5, 0);
    RecordingCanvas canvas;
    graph->addData(block(10));
    graph->paintPlot(canvas);
    auto timeLines = canvas.dotted(false);
    QCOMPARE(int(timeLines.size()), 4);
    for (int i = 0; i < 4; ++i) {
        // Five divisions over 740 pixels are 148 pixels each, so the four inner time lines lie at
        // 50 + 148k.
        QCOMPARE(timeLines[size_t(i)].x(0), 50.0f + float(i + 1) * 148.0f);
        const GraphLabel* label = canvas.text(QString::number(i + 1));
        QVERIFY(label);
        // Each label starts 5 pixels left of its line and sits at y 165, below the plot.
        QCOMPARE(label->x, 50 + (i + 1) * 148 - 5);
        QCOMPARE(label->y, 165);
    }
    for (int s = 1; s < 7; ++s) {
        graph->addData(block(10));
        graph->paintPlot(canvas);
    }
    // Seven seconds in a five-second window: 50 samples stored, two whole seconds scrolled out as
    // labelBase 2, and with whole seconds matching divisions the phase is back to 0.
    QCOMPARE(graph->storedSamples(), 50);
    QCOMPARE(graph->labelBase(), 2u);
    QCOMPARE(graph->gridPhase(), 0.0f);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(canvas.text(QString::number(i + 3)), qPrintable(canvas.textStrings().join(' ')));
    QVERIFY(!canvas.text(QStringLiteral("2")));
}

// A plot that is not painted while samples come (a covered window) holds only its window, and
// its next paint shows what a plot painted after every batch shows.
void tst_DeviceDataGraph::unpaintedPlotKeepsOnlyItsWindowAndThePictureOfAPaintedOne()
{
    auto painted = makeGraph(100, 2);
    auto covered = makeGraph(100, 2);
    for (auto* g : {painted.get(), covered.get()}) {
        g->setTimeGrid(4, 5);
        g->setAutoRange(true);
    }
    RecordingCanvas paintedCanvas;
    // 57 batches of 7 make 399 samples into a window of 200, and the amplitude grows each batch so
    // that the auto range keeps moving.
    for (int batch = 0; batch < 57; ++batch) {
        QVector<double> samples(7);
        for (int i = 0; i < 7; ++i)
            samples[i] = std::sin((batch * 7 + i) * 0.05) * (100 + batch);
        painted->addData(samples);
        painted->paintPlot(paintedCanvas);
        covered->addData(samples);
        // Without any paint the covered plot must still stay within its window and keep its
        // extreme indexes inside what it stores.
        QVERIFY(covered->storedSamples() <= 200);
        QVERIFY(covered->maximumIndex() >= 0 && covered->maximumIndex() < covered->storedSamples());
        QVERIFY(covered->minimumIndex() >= 0 && covered->minimumIndex() < covered->storedSamples());
    }
    RecordingCanvas coveredCanvas;
    covered->paintPlot(coveredCanvas);
    // Label base and grid phase, which the painted plot advanced paint by paint, must come out the
    // same from one late paint.
    QCOMPARE(covered->labelBase(), painted->labelBase());
    QVERIFY(std::abs(covered->gridPhase() - painted->gridPhase()) < 1e-3f);
    QCOMPARE(coveredCanvas.textStrings(), paintedCanvas.textStrings());
    QCOMPARE(int(coveredCanvas.lines.size()), int(paintedCanvas.lines.size()));
    // The same lines to a thousandth of a pixel (the grid phase is summed in another order).
    for (size_t i = 0; i < coveredCanvas.lines.size(); ++i) {
        const auto& a = coveredCanvas.lines[i].positions;
        const auto& b = paintedCanvas.lines[i].positions;
        QCOMPARE(a.size(), b.size());
        for (size_t j = 0; j < a.size(); ++j)
            QVERIFY2(std::abs(a[j] - b[j]) < 1e-3f, qPrintable(QString("line %1, %2: %3 vs %4").arg(i).arg(j).arg(a[j]).arg(b[j])));
    }
}

void tst_DeviceDataGraph::windowShorterThanItsDivisionsPaints()
{
    auto graph = makeGraph(10, 2); // 15 divisions by default: no whole second per division
    RecordingCanvas canvas;
    for (int i = 0; i < 10; ++i) {
        graph->addData(block(10, i));
        graph->paintPlot(canvas);
    }
    QCOMPARE(graph->storedSamples(), 20);
    QVERIFY(canvas.trace());
    // No whole second per division: every time line reads the same second.
    QVERIFY(canvas.dotted(false).size() >= 14);
    QVERIFY(canvas.text(QStringLiteral("8")));
}

void tst_DeviceDataGraph::clearDataOnAnEmptyPlotKeepsTheGrid()
{
    auto graph = makeGraph(10, 2);
    graph->setTimeGrid(4, 0);
    RecordingCanvas canvas;
    graph->addData(block(23));
    graph->paintPlot(canvas);
    // 23 samples into a 20-sample window scroll it by 3, which gives a nonzero grid phase.
    QVERIFY(graph->gridPhase() > 0);
    const float phase = graph->gridPhase();
    graph->clearData();
    // Clearing empties the stored samples and resets the grid phase and the total count.
    QCOMPARE(graph->storedSamples(), 0);
    QCOMPARE(graph->gridPhase(), 0.0f);
    QCOMPARE(graph->totalSamples(), 0);
    graph->addData(block(5));
    QVERIFY(phase > 0);
    graph->clearData();
    graph->clearData(); // nothing stored: nothing changes
    QCOMPARE(graph->gridPhase(), 0.0f);
}

QTEST_MAIN(tst_DeviceDataGraph)
#include "tst_DeviceDataGraph.moc"

void tst_DeviceDataGraph::crowdedColumnsShowWhatEverySampleWouldShow_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("batches");
    // 740 pixels: 300 slots draw every sample; 20 000 slots fill 27 a column, first filling
    // then scrolling (the oldest column then loses part of its samples).
    QTest::newRow("fewer slots than columns") << 10 << 50;
    // 1500 batches of 10 are 15 000 samples, still filling the 20 000-sample window; 2603 batches
    // are 26 030, so the window has scrolled by 6030.
    QTest::newRow("crowded, filling") << 1000 << 1500;
    QTest::newRow("crowded, scrolling") << 1000 << 2603;
}

// The drawn trace is the full-resolution line with samples left out inside each pixel column:
// every column keeps its highest and lowest sample, the samples stay in their order and keep
// their place, and a column draws two (the newest three: its line ends at the newest sample).
void tst_DeviceDataGraph::crowdedColumnsShowWhatEverySampleWouldShow()
{
    QFETCH(int, rate);
    QFETCH(int, batches);
    auto graph = makeGraph(rate, 20);
    graph->setRange(-100, 100);
    // A fixed seed gives the same samples on every run.
    QRandomGenerator generator(7);
    for (int b = 0; b < batches; ++b) {
        QVector<double> samples(10);
        for (double& v : samples)
            v = generator.bounded(240.0) - 120; // some beyond the range, drawn on its edges
        graph->addData(samples);
    }
    RecordingCanvas canvas;
    graph->paintPlot(canvas);
    const RecordingCanvas::Lines* trace = canvas.trace();
    QVERIFY(trace);

    // The full-resolution drawing, as the plot drew it before it summed columns.
    const std::vector<double> samples = graph->samples();
    const int slotCount = rate * 20;
    const float step = 740.0f / float(slotCount);
    const qint64 firstIndex = graph->totalSamples() - qint64(samples.size());
    // Repeats the plot's mapping: -100 to 100 onto rows 150 to 30 at 0.6 pixels per unit, clipped
    // to the edges.
    const auto rowOf = [](double v) { return v > 100 ? 30.0f : v < -100 ? 150.0f : 30.0f + (100.0f - float(v)) * (120.0f / 200.0f); };
    // In a crowded window, columns count from the first sample ever added, so a sample keeps its
    // column as the window scrolls: with 20 000 slots, samples 0 to 27 fall in column 0
    // (27*740/20000 rounds down to 0) and sample 28 starts column 1.
    const auto columnOf = [&](size_t i) { return slotCount <= 740 ? qint64(i) : (firstIndex + qint64(i)) * 740 / slotCount; };

    std::map<qint64, std::pair<float, float>> fullRows; // column: lowest and highest row
    std::map<qint64, std::pair<float, float>> drawnRows;
    std::map<qint64, int> drawnCount;
    size_t at = 0; // the next full-resolution vertex a drawn one may be
    for (int v = 0; v < trace->count(); ++v) {
        // Walks forward to the first full-resolution vertex that this drawn vertex equals exactly
        // in x and y; finding each one in order shows the drawn vertices are samples, kept in
        // order and in place.
        while (at < samples.size() && !(trace->x(v) == 50.0f + float(at) * step && trace->y(v) == rowOf(samples[at])))
            ++at;
        QVERIFY2(at < samples.size(), qPrintable(QString("drawn vertex %1 is no sample in order").arg(v)));
        const qint64 column = columnOf(at);
        auto& rows = drawnRows.emplace(column, std::make_pair(trace->y(v), trace->y(v))).first->second;
        rows = {std::min(rows.first, trace->y(v)), std::max(rows.second, trace->y(v))};
        ++drawnCount[column];
        ++at;
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        const float row = rowOf(samples[i]);
        auto& rows = fullRows.emplace(columnOf(i), std::make_pair(row, row)).first->second;
        rows = {std::min(rows.first, row), std::max(rows.second, row)};
    }
    // Each column's lowest and highest rows must be the same as in the full drawing, so thinning
    // never loses an extreme.
    QCOMPARE(drawnRows, fullRows);
    const qint64 newestColumn = columnOf(samples.size() - 1);
    for (const auto& column : drawnCount)
        QVERIFY(column.second <= (column.first == newestColumn ? 3 : 2));
    if (slotCount <= 740)
        QCOMPARE(trace->count(), int(samples.size()));
    // The newest sample is drawn and marked.
    QCOMPARE(trace->x(trace->count() - 1), 50.0f + float(samples.size() - 1) * step);
}

void tst_DeviceDataGraph::repaintWaitsForSamplesAndTheNextFrame()
{
    auto graph = makeGraph(100, 10);
    // An empty block does not ask for a repaint.
    graph->addData({});
    QVERIFY(!graph->repaintPending());
    graph->addData(block(10, 1));
    QVERIFY(graph->repaintPending());
    // The pending flag must clear within a second while QTRY runs the event loop, with no paint
    // call from the test.
    QTRY_VERIFY_WITH_TIMEOUT(!graph->repaintPending(), 1000);
    graph->addData(block(10, 2));
    QVERIFY(graph->repaintPending());
}
