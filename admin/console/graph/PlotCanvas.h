#pragma once

#include <QString>
#include <QVector>
#include <qopengl.h>

// A text drawn with its baseline start at (x, y), in widget pixels.
struct GraphLabel
{
    int x = 0;
    int y = 0;
    QString text;
};

// What a plot draws on: line primitives in widget pixels (origin top-left, y downwards) and texts
// over them. The OpenGL widget base draws them; tests record them.
class PlotCanvas
{
public:
    virtual ~PlotCanvas() = default;

    // Clears colour and depth to black.
    virtual void clearCanvas() = 0;
    // Dotted lines (factor 1, pattern 0x0101) while on.
    virtual void setLineStipple(bool on) = 0;
    // count vertices of 2 floats each, with 3 colour floats (red, green, blue) each.
    virtual bool drawLines(const float* positions, const float* colours, int count, GLenum mode, float lineWidth) = 0;
    // count vertices coloured by their height between the plot's upper and lower row.
    virtual bool drawHeightColouredLines(const float* positions, int count, GLenum mode, float lineWidth) = 0;
    // White "Helvetica" at 10 points, antialiased.
    virtual void drawTexts(const QVector<GraphLabel>& texts) = 0;
};
