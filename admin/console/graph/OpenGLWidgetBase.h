#pragma once

#include "PlotCanvas.h"

#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPointF>

class QOpenGLShaderProgram;
class QOpenGLFunctions_1_0;

// Base of the console's OpenGL plots: the GL state, a pixel projection and one shader program
// that draws line primitives given in widget pixels, coloured per vertex or by height. It draws
// nothing by itself.
class OpenGLWidgetBase : public QOpenGLWidget, protected QOpenGLFunctions, public PlotCanvas
{
    Q_OBJECT

public:
    explicit OpenGLWidgetBase(QWidget* parent = nullptr);

    // Derived plots recompute their scales here; called after every resize.
    virtual void updateScale();

    // With the program bound: the pixel-to-clip matrix for a widget of that size.
    void setViewMatrix(int width, int height);
    bool drawLines(const float* positions, const float* colours, int count, GLenum mode, float lineWidth) override;
    bool drawHeightColouredLines(const float* positions, int count, GLenum mode, float lineWidth) override;
    void clearCanvas() override;
    void setLineStipple(bool on) override;
    void drawTexts(const QVector<GraphLabel>& texts) override;

    // The rows of the height colouring: red at maxValueY, blue-violet at minValueY. Only once
    // the program exists; kept for it otherwise.
    void setHeightRows(float maxValueY, float minValueY);
    bool hasProgram() const { return m_program != nullptr; }

    // The matrix and offset that the vertex stage applies, and what they make of a pixel.
    static QMatrix4x4 viewMatrix(int width, int height);
    static QPointF pixelToClip(QPointF pixel, int width, int height);
    // The colour the vertex stage gives a vertex at row y when colouring by height.
    static QColor heightColour(float y, float minValueY, float maxValueY);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void setPixelProjection(int width, int height);

    int m_colourAttribute = -1;
    int m_offsetUniform = -1;
    int m_matrixUniform = -1;
    QOpenGLShaderProgram* m_program = nullptr;
    int m_positionAttribute = -1;
    int m_heightColouringUniform = -1;
    int m_lowerRowUniform = -1;
    int m_upperRowUniform = -1;
    // The fixed-function calls (projection, stipple); null without a compatibility context.
    QOpenGLFunctions_1_0* m_fixedFunctions = nullptr;
    float m_upperRow = 0;
    float m_lowerRow = 1;
};
