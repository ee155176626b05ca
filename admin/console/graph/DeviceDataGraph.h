#pragma once

#include "OpenGLWidgetBase.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <deque>
#include <vector>

// One scrolling plot of one EEG channel: keeps the samples of a time window and draws them as a
// height-coloured line strip in a frame with a zero line, value lines, a scrolling time grid, a
// mark at the newest sample and labels. Owned by its frame in the graph window. A pixel column
// shows no more than its lowest and highest sample, so the trace is drawn from a per-column
// summary kept as samples arrive, and the plot repaints at most once per screen frame.
class DeviceDataGraph : public OpenGLWidgetBase
{
public:
    explicit DeviceDataGraph(QWidget* parent = nullptr);

    // Appends samples (dropping what falls out of the window), follows them with the range when
    // auto-range is on, and asks for a repaint at the next screen frame when any came.
    void addData(const QVector<double>& samples);
    void clearData();
    void setAutoRange(bool on) { m_autoRange = on; }
    void setTitle(const QString& title) { m_title = title; }
    void setTimeGrid(int divisions, int valueLines);
    void setRange(float minimum, float maximum);
    void getRange(float& minimum, float& maximum) const;
    void setReservedSeconds(int seconds);
    void setMargins(int left, int right, int bottom, int top);
    void setSampleRate(int rate);
    void setSeconds(int seconds);
    void setLabelFlags(bool timeLabels, bool valueLabels);
    void updateScale() override;

    // Draws the current picture; paintGL hands it the widget itself.
    void paintPlot(PlotCanvas& canvas);

    int storedSamples() const { return int(m_samples.size() - m_deadSamples); }
    std::vector<double> samples() const { return {m_samples.begin() + long(m_deadSamples), m_samples.end()}; }
    // Whether a repaint waits for the next screen frame.
    bool repaintPending() const { return m_frameTimer.isActive(); }
    qint64 totalSamples() const { return m_totalSamples; }
    int maximumIndex() const { return m_maximumIndex; }
    int minimumIndex() const { return m_minimumIndex; }
    float maximumRow() const { return m_maximumRow; }
    float minimumRow() const { return m_minimumRow; }
    float gridPhase() const { return m_gridPhase; }
    unsigned labelBase() const { return m_labelBase; }
    int valueLines() const { return m_valueLines; }

protected:
    void paintGL() override;

private:
    // The samples of one pixel column, by index among all received since the last clear: the
    // first, the last and the first lowest and highest. Drawn in their order, they are all that
    // a line through every sample of the column shows.
    struct Column
    {
        qint64 key = 0;
        qint64 first = 0;
        qint64 last = 0;
        qint64 lowest = 0;
        qint64 highest = 0;
    };

    int capacity() const;
    double sampleAt(qint64 index) const { return m_samples[size_t(index - m_firstIndex) + m_deadSamples]; }
    qint64 columnKey(qint64 index) const;
    void addToColumns(qint64 index);
    // Makes the sample the column's lowest or highest when it is lower or higher than those.
    void takeExtremes(Column& column, qint64 index) const;
    void rebuildColumns();
    void dropOldest(int count);
    void findExtremes(bool maximum, bool minimum, double& highest, double& lowest);
    void scheduleRepaint();
    float rowOf(double value) const;
    float zeroRow() const;
    float slotX(int i) const;
    void drawValueGrid(PlotCanvas& canvas);
    void drawTimeGrid(PlotCanvas& canvas);
    void drawTrace(PlotCanvas& canvas);
    void drawTexts(PlotCanvas& canvas);
    void drawWhiteLine(PlotCanvas& canvas, float x1, float y1, float x2, float y2, float width);
    void reserveVertices();

    int m_leftMargin = 50;
    int m_rightMargin = 10;
    int m_topMargin = 30;
    int m_bottomMargin = 50;
    int m_sampleRate = 1;
    int m_timeDivisions = 15;
    int m_valueLines = 5;
    int m_windowSeconds = 30;
    int m_reservedSeconds = 0;
    qint64 m_totalSamples = 0;
    bool m_autoRange = false;
    float m_maximum = 10000;
    float m_minimum = -10000;
    int m_maximumIndex = -1;
    int m_minimumIndex = -1;
    float m_maximumRow = 0;
    float m_minimumRow = 0;
    // The window's samples follow m_deadSamples dropped ones, which are erased in bulk now and then.
    std::vector<double> m_samples;
    size_t m_deadSamples = 0;
    qint64 m_firstIndex = 0; // index of the oldest stored sample among all received
    std::deque<Column> m_columns;
    // The columns' width in pixels and the window's slots they were made for.
    int m_columnPixels = -1;
    int m_columnSlots = -1;
    QTimer m_frameTimer;
    QElapsedTimer m_sinceLastPaint;
    std::vector<float> m_xPositions;
    float m_xStep = 0;
    float m_yScale = 0;
    float m_gridPhase = 0;
    unsigned m_labelBase = 0;
    std::vector<float> m_vertices;
    std::vector<float> m_gridVertices;
    std::vector<float> m_gridColours;
    QString m_title;
    QVector<GraphLabel> m_labels;
    bool m_timeLabels = true;
    bool m_valueLabels = true;
};
