/*
 * Stands in for a PlotCanvas by keeping each draw call as data: each line becomes a Lines record
 * with its vertices, colours, width and the stipple state of that moment, texts pile up in texts,
 * and clearCanvas() empties both and counts the clear. The query helpers pick out a plot's parts
 * by shape and style: dotted grid lines, the height-coloured trace, the solid width-2 zero line
 * and labels by their string.
 */
#pragma once

#include "PlotCanvas.h"

#include <QVector>

#include <vector>

// Records what a plot draws, so that its picture can be checked without an OpenGL context.
class RecordingCanvas : public PlotCanvas
{
public:
    struct Lines
    {
        std::vector<float> positions; // x, y pairs
        std::vector<float> colours;   // empty when coloured by height
        float width = 0;
        bool stippled = false;
        bool heightColoured = false;

        int count() const { return int(positions.size() / 2); }
        float x(int i) const { return positions[size_t(2 * i)]; }
        float y(int i) const { return positions[size_t(2 * i + 1)]; }
        // True only when there is at least one RGB triple and every triple equals (r, g, b), so a
        // height-coloured line, having no colours, never matches.
        bool isColour(float r, float g, float b) const
        {
            for (size_t i = 0; i + 2 < colours.size(); i += 3)
                if (colours[i] != r || colours[i + 1] != g || colours[i + 2] != b)
                    return false;
            return !colours.empty();
        }
        // Exactly two vertices on one row with distinct ends; a longer polyline or a single point
        // counts as neither horizontal nor vertical.
        bool isHorizontal() const { return count() == 2 && y(0) == y(1) && x(0) != x(1); }
        bool isVertical() const { return count() == 2 && x(0) == x(1) && y(0) != y(1); }
    };

    std::vector<Lines> lines;
    QVector<GraphLabel> texts;
    int clears = 0;

    void clearCanvas() override
    {
        ++clears;
        lines.clear();
        texts.clear();
    }
    void setLineStipple(bool on) override { m_stipple = on; }
    // With GL_LINES and more than two vertices, each pair (0-1, 2-3, ...) is recorded as its own
    // two-vertex line, so a grid drawn in one call shows up as separate lines; an odd last vertex
    // is dropped.
    bool drawLines(const float* positions, const float* colours, int count, GLenum mode, float lineWidth) override
    {
        // Separate segments are recorded as the lines they draw.
        if (mode == GL_LINES && count > 2) {
            for (int i = 0; i + 1 < count; i += 2)
                drawLines(positions + 2 * i, colours + 3 * i, 2, GL_LINE_STRIP, lineWidth);
            return true;
        }
        Lines l;
        l.positions.assign(positions, positions + 2 * count);
        l.colours.assign(colours, colours + 3 * count);
        l.width = lineWidth;
        // Takes whatever the last setLineStipple call set, which holds for every later line until
        // changed.
        l.stippled = m_stipple;
        lines.push_back(l);
        return true;
    }
    bool drawHeightColouredLines(const float* positions, int count, GLenum, float lineWidth) override
    {
        Lines l;
        l.positions.assign(positions, positions + 2 * count);
        l.width = lineWidth;
        l.stippled = m_stipple;
        l.heightColoured = true;
        lines.push_back(l);
        return true;
    }
    void drawTexts(const QVector<GraphLabel>& t) override { texts += t; }

    // The lines drawn white and dotted, across the plot (value lines) or down it (time lines).
    std::vector<Lines> dotted(bool horizontal) const
    {
        std::vector<Lines> out;
        for (const Lines& l : lines)
            if (l.stippled && (horizontal ? l.isHorizontal() : l.isVertical()))
                out.push_back(l);
        return out;
    }
    const Lines* trace() const
    {
        for (const Lines& l : lines)
            if (l.heightColoured)
                return &l;
        return nullptr;
    }
    const Lines* zeroLine() const
    {
        for (const Lines& l : lines)
            if (!l.stippled && l.width == 2 && l.isHorizontal())
                return &l;
        return nullptr;
    }
    QStringList textStrings() const
    {
        QStringList out;
        for (const GraphLabel& t : texts)
            out << t.text;
        return out;
    }
    const GraphLabel* text(const QString& s) const
    {
        for (const GraphLabel& t : texts)
            if (t.text == s)
                return &t;
        return nullptr;
    }

private:
    bool m_stipple = false;
};
