/*
 * Draws a scrolling plot of one sample stream over a window of sampleRate × windowSeconds slots.
 * Samples keep absolute indices: m_firstIndex is the index of the oldest kept sample, and
 * m_deadSamples is a dropped prefix still held in m_samples. Columns group the samples that fall
 * on one pixel, recording their first, last, lowest and highest indices. This lets the trace and
 * the auto-range search cost one step per pixel rather than per sample. addData appends, trims to
 * capacity(), updates the auto range and paces a repaint to the screen's refresh. paintPlot draws
 * the frame, value grid, time grid, trace and labels in that order. Changing the rate, window or
 * reserved seconds clears the data and reruns updateScale.
 */
#include "DeviceDataGraph.h"

#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
const float White[3] = {1, 1, 1};
} // namespace

DeviceDataGraph::DeviceDataGraph(QWidget* parent) : OpenGLWidgetBase(parent)
{
    setRange(-10000, 10000);
    // updateScale is called again because setRange skips it when the range is unchanged.
    updateScale();
    reserveVertices();
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    // The single-shot timer means at most one frame is pending, however many batches arrive.
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        prepareFrame();
        update();
    });
}

void DeviceDataGraph::reserveVertices()
{
    // Reserves two vertices of two floats per slot, e.g. 250 Hz × 10 s gives 10000 floats; the
    // size is capped below 2^28.
    const long long wanted = 4LL * m_sampleRate * m_windowSeconds;
    if (wanted > 0 && wanted < (1LL << 28))
        m_vertices.reserve(size_t(wanted));
}

int DeviceDataGraph::capacity() const
{
    // The window less the reserved seconds, e.g. (10 − 2) × 250 = 2000 samples; a negative result
    // is clamped to 0.
    return std::max(0, (m_windowSeconds - m_reservedSeconds) * m_sampleRate);
}

qint64 DeviceDataGraph::columnKey(qint64 index) const
{
    // Slot i lies at left + i * width / slots; a column holds the samples of one whole pixel.
    // With a pixel or more per slot, or no width yet, every sample is a column of its own.
    if (m_columnPixels <= 0 || m_columnPixels >= m_columnSlots)
        return index;
    // For example 500 pixels over 2000 slots puts indices 0–3 in key 0 and 4–7 in key 1, so there
    // are four samples per column.
    return index * m_columnPixels / m_columnSlots;
}

void DeviceDataGraph::addToColumns(qint64 index)
{
    const qint64 key = columnKey(index);
    // A new key opens a column whose first, last, lowest and highest indices are all this sample.
    if (m_columns.empty() || m_columns.back().key != key) {
        m_columns.push_back({key, index, index, index, index});
        return;
    }
    Column& column = m_columns.back();
    column.last = index;
    takeExtremes(column, index);
}

void DeviceDataGraph::takeExtremes(Column& column, qint64 index) const
{
    const double value = sampleAt(index);
    // The strict comparisons keep the earliest of equal extremes, which findExtremes relies on.
    if (value > sampleAt(column.highest))
        column.highest = index;
    if (value < sampleAt(column.lowest))
        column.lowest = index;
}

void DeviceDataGraph::rebuildColumns()
{
    m_columns.clear();
    // Costs one step per stored sample; it runs only when the width or the slot count changes.
    const qint64 end = m_firstIndex + storedSamples();
    for (qint64 index = m_firstIndex; index < end; ++index)
        addToColumns(index);
}

void DeviceDataGraph::dropOldest(int count)
{
    m_deadSamples += size_t(count);
    m_firstIndex += count;
    // Erasing only once the dropped part outgrows the window keeps a batch's cost to its size.
    if (m_deadSamples >= m_samples.size() - m_deadSamples) {
        m_samples.erase(m_samples.begin(), m_samples.begin() + long(m_deadSamples));
        m_deadSamples = 0;
    }
    // Whole columns that are older than the window are discarded first.
    while (!m_columns.empty() && m_columns.front().last < m_firstIndex)
        m_columns.pop_front();
    if (m_columns.empty() || m_columns.front().first >= m_firstIndex)
        return;
    // The oldest column lost part of its samples: it is summed again, in place, from what is
    // left of it, so that a batch costs no more than its own samples.
    Column& oldest = m_columns.front();
    oldest.first = m_firstIndex;
    oldest.lowest = m_firstIndex;
    oldest.highest = m_firstIndex;
    for (qint64 index = m_firstIndex + 1; index <= oldest.last; ++index)
        takeExtremes(oldest, index);
}

void DeviceDataGraph::findExtremes(bool maximum, bool minimum, double& highest, double& lowest)
{
    // Each column holds the first of its greatest and of its smallest samples, so the first
    // column with the greatest holds the first greatest of the window.
    bool first = true;
    for (const Column& column : m_columns) {
        const double high = sampleAt(column.highest);
        const double low = sampleAt(column.lowest);
        // first makes the first column overwrite the caller's values, so the range can shrink to
        // the window. The stored indices are relative to the window.
        if (maximum && (first || high > highest)) {
            highest = high;
            m_maximumIndex = int(column.highest - m_firstIndex);
        }
        if (minimum && (first || low < lowest)) {
            lowest = low;
            m_minimumIndex = int(column.lowest - m_firstIndex);
        }
        first = false;
    }
}

void DeviceDataGraph::scheduleRepaint()
{
    // A frame that is already pending will show this batch as well.
    if (m_frameTimer.isActive())
        return;
    const QScreen* shown = screen();
    // Falls back to 60 Hz when there is no screen or the reported rate is 1 or below. At 60 Hz the
    // frame is 17 ms, so 5 ms after a paint the timer is set to 12 ms, and after 17 ms or more to
    // 0.
    const qreal hz = shown && shown->refreshRate() > 1 ? shown->refreshRate() : 60.0;
    const qint64 frame = qint64(std::ceil(1000.0 / hz));
    const qint64 since = m_sinceLastPaint.isValid() ? m_sinceLastPaint.elapsed() : frame;
    m_frameTimer.start(int(std::max<qint64>(0, frame - since)));
}

void DeviceDataGraph::addData(const QVector<double>& samples)
{
    const int k = samples.size();
    if (k == 0)
        return;
    m_totalSamples += k;
    // The absolute index of the first new sample, taken before the insert.
    const qint64 firstNew = m_firstIndex + storedSamples();
    m_samples.insert(m_samples.end(), samples.begin(), samples.end());
    for (qint64 index = firstNew; index < firstNew + k; ++index)
        addToColumns(index);

    // The window is trimmed here rather than at the next paint, so that a plot that is not
    // painted (covered, minimised) keeps only its window and its extreme indices stay true. The
    // grid moves by what was dropped, as it would have at the paint.
    const int stored = storedSamples();
    // With capacity 2000 and 2050 stored, 50 are dropped; a capacity of 0 drops everything.
    const int excess = std::min(stored, std::max(0, stored - capacity()));
    if (excess > 0) {
        dropOldest(excess);
        // The phase grows by the pixels dropped, and drawTimeGrid consumes it a whole division at
        // a time.
        m_gridPhase += float(excess) * m_xStep;
    }

    if (m_autoRange) {
        // The indices are relative to the window, so they shift by what was dropped. A negative
        // index means the extreme has left the window and must be searched again through the
        // columns.
        m_maximumIndex -= excess;
        m_minimumIndex -= excess;
        double candidateMaximum = m_maximum;
        double candidateMinimum = m_minimum;
        const int count = storedSamples();
        const bool searchMaximum = m_maximumIndex < 0;
        const bool searchMinimum = m_minimumIndex < 0;
        if ((searchMaximum || searchMinimum) && count > 0)
            findExtremes(searchMaximum, searchMinimum, candidateMaximum, candidateMinimum);
        // Of the new samples only those still in the window count.
        const int fresh = std::min(k, count);
        const auto end = m_samples.end();
        const auto freshBegin = end - fresh;
        // m_deadSamples is the offset of the oldest live sample within m_samples; it is 0 right
        // after an erase.
        const auto windowBegin = m_samples.begin() + long(m_deadSamples);
        if (!searchMaximum && fresh > 0) {
            const auto it = std::max_element(freshBegin, end);
            // Only a strictly greater value replaces the old one, so without a rescan the range
            // only widens.
            if (*it > m_maximum) {
                candidateMaximum = *it;
                m_maximumIndex = int(it - windowBegin);
            }
        }
        if (!searchMinimum && fresh > 0) {
            const auto it = std::min_element(freshBegin, end);
            if (*it < m_minimum) {
                candidateMinimum = *it;
                m_minimumIndex = int(it - windowBegin);
            }
        }
        // setRange ignores an equal minimum and maximum, so a flat signal keeps the previous
        // range.
        setRange(float(candidateMinimum), float(candidateMaximum));
    }
    scheduleRepaint();
}

void DeviceDataGraph::clearData()
{
    // Returns early when already empty, which leaves the grid phase and label base as they are.
    if (storedSamples() == 0)
        return;
    m_samples.clear();
    m_deadSamples = 0;
    m_firstIndex = 0;
    m_columns.clear();
    m_vertices.clear();
    m_totalSamples = 0;
    m_gridPhase = 0;
    m_labelBase = 0;
    m_maximumIndex = -1;
    m_minimumIndex = -1;
}

void DeviceDataGraph::setTimeGrid(int divisions, int valueLines)
{
    m_timeDivisions = divisions;
    // An even count is made odd, e.g. 4 becomes 5; 0 stays 0.
    m_valueLines = (valueLines != 0 && valueLines % 2 == 0) ? valueLines + 1 : valueLines;
}

void DeviceDataGraph::setRange(float minimum, float maximum)
{
    // Refuses inverted, empty or unchanged ranges, so the scale is recomputed only on a real
    // change.
    if (minimum > maximum || minimum == maximum || (minimum == m_minimum && maximum == m_maximum))
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    updateScale();
}

void DeviceDataGraph::getRange(float& minimum, float& maximum) const
{
    minimum = m_minimum;
    maximum = m_maximum;
}

void DeviceDataGraph::setReservedSeconds(int seconds)
{
    // Clears the data because the change alters capacity().
    clearData();
    m_reservedSeconds = seconds;
    updateScale();
}

void DeviceDataGraph::setMargins(int left, int right, int bottom, int top)
{
    m_leftMargin = left;
    m_rightMargin = right;
    m_bottomMargin = bottom;
    m_topMargin = top;
}

void DeviceDataGraph::setSampleRate(int rate)
{
    // A rate of 0 is ignored and keeps the current data.
    if (rate == 0)
        return;
    clearData();
    m_sampleRate = rate;
    updateScale();
}

void DeviceDataGraph::setSeconds(int seconds)
{
    if (seconds != 0) {
        clearData();
        m_windowSeconds = seconds;
        updateScale();
    }
    // Runs even when seconds is 0, for the current rate and window.
    reserveVertices();
}

void DeviceDataGraph::setLabelFlags(bool timeLabels, bool valueLabels)
{
    m_timeLabels = timeLabels;
    m_valueLabels = valueLabels;
}

void DeviceDataGraph::updateScale()
{
    const int w = width();
    const int h = height();
    m_vertices.clear();
    const int plotHeight = h - m_topMargin - m_bottomMargin;
    // Pixels per value unit: a plot 200 pixels high over −10000..10000 gives 0.01.
    m_yScale = float(plotHeight) / (m_maximum - m_minimum);
    m_maximumRow = float(m_topMargin);
    m_minimumRow = float(h - m_bottomMargin);
    setHeightRows(m_maximumRow, m_minimumRow);

    const int slotCount = std::max(0, m_sampleRate * m_windowSeconds);
    const float step = slotCount == 0 ? 0.0f : float(w - m_leftMargin - m_rightMargin) / float(slotCount);
    const int columnPixels = w - m_leftMargin - m_rightMargin;
    // A new width or slot count changes every column key, so the columns are rebuilt.
    if (columnPixels != m_columnPixels || slotCount != m_columnSlots) {
        m_columnPixels = columnPixels;
        m_columnSlots = slotCount;
        rebuildColumns();
    }
    // The cached x positions are rebuilt only when the step or the slot count changes.
    if (step == m_xStep && m_xPositions.size() == size_t(slotCount))
        return;
    m_xStep = step;
    m_xPositions.resize(size_t(slotCount));
    for (int i = 0; i < slotCount; ++i)
        m_xPositions[size_t(i)] = float(m_leftMargin) + float(i) * m_xStep;
}

float DeviceDataGraph::slotX(int i) const
{
    // Indices beyond the cache are computed directly.
    return size_t(i) < m_xPositions.size() ? m_xPositions[size_t(i)] : float(m_leftMargin) + float(i) * m_xStep;
}

float DeviceDataGraph::rowOf(double value) const
{
    // With maximum 10000, top margin 10 and scale 0.01, the value 0 lands on row 10 + 100 = 110.
    return float(m_topMargin) + (m_maximum - float(value)) * m_yScale;
}

float DeviceDataGraph::zeroRow() const
{
    // When zero is outside the range, it is pinned to the top edge (all values negative) or the
    // bottom edge.
    if (m_minimum < 0 && 0 <= m_maximum)
        return rowOf(0);
    if (m_maximum < 0)
        return float(m_topMargin);
    return float(height() - m_bottomMargin);
}

void DeviceDataGraph::paintGL()
{
    // Restarting the timer here lets scheduleRepaint measure the time since the last paint.
    m_sinceLastPaint.start();
    paintPlot(*this);
}

void DeviceDataGraph::drawWhiteLine(PlotCanvas& canvas, float x1, float y1, float x2, float y2, float width)
{
    const float positions[4] = {x1, y1, x2, y2};
    const float colours[6] = {White[0], White[1], White[2], White[0], White[1], White[2]};
    canvas.drawLines(positions, colours, 2, GL_LINE_STRIP, width);
}

void DeviceDataGraph::paintPlot(PlotCanvas& canvas)
{
    m_labels.clear();
    canvas.clearCanvas();

    const float left = float(m_leftMargin);
    const float right = float(width() - m_rightMargin);
    const float top = float(m_topMargin);
    const float bottom = float(height() - m_bottomMargin);
    const float frame[10] = {left, top, right, top, right, bottom, left, bottom, left, top};
    float frameColours[15];
    for (int i = 0; i < 15; ++i)
        frameColours[i] = 1;
    // Draws five points that close the rectangle, with three colour floats per point.
    canvas.drawLines(frame, frameColours, 5, GL_LINE_STRIP, 1);

    drawValueGrid(canvas);
    drawTimeGrid(canvas);
    drawTrace(canvas);
    drawTexts(canvas);
}

void DeviceDataGraph::drawValueGrid(PlotCanvas& canvas)
{
    const int top = m_topMargin;
    const int plotHeight = height() - m_topMargin - m_bottomMargin;
    const float left = float(m_leftMargin);
    const float right = float(width() - m_rightMargin);
    const float z = zeroRow();
    if (m_minimum <= 0)
        drawWhiteLine(canvas, left, z, right, z, 2);

    const float fraction = plotHeight == 0 ? 1.0f : (z - float(top)) / float(plotHeight);
    const int n = m_valueLines;
    int above = 0;
    int below = 0;
    if (n != 0) {
        // For example n = 5 with zero halfway gives int(5.5 × 0.5) = 2 lines above and 3 below.
        above = std::min(n, int((float(n) + 0.5f) * fraction));
        below = n - above;
    }
    // A symmetric range gets the larger count on both sides, e.g. 3 and 3.
    if (std::abs(m_minimum) == std::abs(m_maximum)) {
        above = std::max(above, below);
        below = above;
    }
    // The steps are whole pixels, so the last line on each side can fall short of its edge.
    const int stepAbove = above == 0 ? 0 : int((z - float(top)) / float(above + 1));
    const int stepBelow = below == 0 ? 0 : int((float(plotHeight) - (z - float(top))) / float(below + 1));
    // Lines above are labelled downward from the maximum, lines below from 0 toward the minimum.
    const float valueAbove = m_maximum / float(above + 1);
    const float valueBelow = m_minimum / float(below + 1);

    canvas.setLineStipple(true);
    int labelled = 0;
    for (int i = 1; i <= above; ++i) {
        const int row = top + i * stepAbove;
        drawWhiteLine(canvas, left, float(row), right, float(row), 1);
        // At most n + 3 lines are counted for labels across both loops.
        if (valueAbove > 0 && labelled < n + 3) {
            ++labelled;
            if (m_valueLabels)
                m_labels.push_back({m_leftMargin - 30, row,
                                    QString::asprintf("%.1f", double(m_maximum - float(i) * valueAbove))});
        }
    }
    for (int i = 1; i <= below; ++i) {
        const float row = z + float(i * stepBelow);
        drawWhiteLine(canvas, left, row, right, row, 1);
        if (valueBelow < 0 && labelled < n + 3) {
            ++labelled;
            if (m_valueLabels)
                m_labels.push_back({m_leftMargin - 35, int(row), QString::asprintf("%.1f", double(float(i) * valueBelow))});
        }
    }
    canvas.setLineStipple(false);
}

void DeviceDataGraph::drawTimeGrid(PlotCanvas& canvas)
{
    const int d = m_timeDivisions;
    const int plotWidth = width() - m_leftMargin - m_rightMargin;
    const int secondsPerDivision = d == 0 ? 0 : m_windowSeconds / d;
    const float pixelsPerDivision = d == 0 ? 0.0f : float(plotWidth) / float(d);
    canvas.setLineStipple(true);

    // The window was trimmed as samples came; the grid has moved by what was dropped.
    while (pixelsPerDivision > 0 && m_gridPhase >= pixelsPerDivision) {
        m_labelBase += unsigned(secondsPerDivision);
        m_gridPhase -= pixelsPerDivision;
    }

    const float t = float(m_totalSamples) / float(m_sampleRate);
    unsigned base = 0;
    if (m_windowSeconds > 0 && t > float(m_windowSeconds)) {
        const float window = float(m_windowSeconds);
        // r is the whole seconds into the current window cycle, and r2 is the part past the last
        // division. With window 10, 2 s per division and t = 23.5, r = 3, r2 = 1 and c =
        // trunc(12.5) = 12.
        const float r = std::trunc(t - std::trunc(t / window) * window);
        // A window shorter than its divisions has no whole seconds per division.
        const float r2 = secondsPerDivision == 0
                             ? 0.0f
                             : r - std::trunc(r / float(secondsPerDivision)) * float(secondsPerDivision);
        // Clamped to [0, 4e9] before the unsigned conversion.
        const unsigned c = unsigned(std::min(4.0e9f, std::max(0.0f, std::trunc(t - window - r2))));
        // Taking the maximum keeps the time labels from moving backwards.
        m_labelBase = std::max(m_labelBase, c);
        base = m_labelBase;
    }

    const float left = float(m_leftMargin);
    const float right = float(width() - m_rightMargin);
    const float top = float(m_topMargin);
    const float bottom = float(height() - m_bottomMargin);
    // All time lines in one draw: separate segments restart the dotted pattern as separate
    // strips do, and a software renderer pays for every draw.
    m_gridVertices.clear();
    // The phase shifts the lines left, so up to d + 2 candidates are tried to fill the right edge.
    // Only lines strictly inside the margins are drawn.
    for (int i = 1; i <= d + 2; ++i) {
        const float x = left + float(i) * pixelsPerDivision - m_gridPhase;
        if (left < x && x < right) {
            m_gridVertices.insert(m_gridVertices.end(), {x, top, x, bottom});
            if (m_timeLabels)
                m_labels.push_back({int(x - 5), height() - m_bottomMargin + 15,
                                    QString::asprintf("%i", int(base + unsigned(i * secondsPerDivision)))});
        }
    }
    const int count = int(m_gridVertices.size() / 2);
    if (count > 0) {
        // Three colour floats per point.
        m_gridColours.assign(size_t(3 * count), 1.0f);
        canvas.drawLines(m_gridVertices.data(), m_gridColours.data(), count, GL_LINES, 1);
    }
    canvas.setLineStipple(false);
}

void DeviceDataGraph::drawTrace(PlotCanvas& canvas)
{
    const int count = storedSamples();
    if (count == 0)
        return;
    m_vertices.clear();
    // Values outside the range are drawn on the top or bottom edge row.
    const auto append = [this](qint64 index) {
        const double v = sampleAt(index);
        float row;
        if (v > double(m_maximum))
            row = m_maximumRow;
        else if (v < double(m_minimum))
            row = m_minimumRow;
        else
            row = rowOf(v);
        m_vertices.push_back(slotX(int(index - m_firstIndex)));
        m_vertices.push_back(row);
    };
    // What a pixel column can show is the span between its lowest and highest sample, in the
    // order they came; the newest sample ends the line where its mark stands.
    qint64 previous = -1;
    for (const Column& column : m_columns) {
        // Each column adds its lower and then its higher extreme index, in time order. A repeat of
        // the previous index is skipped.
        for (qint64 index : {std::min(column.lowest, column.highest), std::max(column.lowest, column.highest)}) {
            if (index != previous)
                append(index);
            previous = index;
        }
    }
    // The newest sample ends the line even when it is not an extreme of its column.
    if (previous != m_columns.back().last)
        append(m_columns.back().last);
    canvas.drawHeightColouredLines(m_vertices.data(), int(m_vertices.size() / 2), GL_LINE_STRIP, 1);

    // The yellow full-height mark sits at the slot of the newest sample.
    const float x = slotX(count - 1);
    const float mark[4] = {x, m_maximumRow, x, m_minimumRow};
    const float yellow[6] = {1, 1, 0, 1, 1, 0};
    canvas.drawLines(mark, yellow, 2, GL_LINE_STRIP, 1);
}

void DeviceDataGraph::drawTexts(PlotCanvas& canvas)
{
    QVector<GraphLabel> texts;
    texts.reserve(m_labels.size() + 4);
    const int bottom = height() - m_bottomMargin;
    // The 0 label appears only when zero lies strictly inside the range; the maximum and minimum
    // labels are truncated to integers.
    if (m_minimum < 0 && 0 < m_maximum)
        texts.push_back({m_leftMargin - 12, int(zeroRow()), QStringLiteral("0")});
    texts.push_back({m_leftMargin - 20, m_topMargin, QString::asprintf("%i", int(m_maximum))});
    texts.push_back({m_leftMargin - 25, bottom + 2, QString::asprintf("%i", int(m_minimum))});
    if (!m_title.isEmpty())
        texts.push_back({(width() - m_leftMargin - m_rightMargin) / 2 + m_leftMargin, m_topMargin - 10, m_title});
    // The grid labels collected earlier in paintPlot follow the fixed texts, so the grids must be
    // drawn before this call.
    texts += m_labels;
    canvas.drawTexts(texts);
}
