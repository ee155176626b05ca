#pragma once

#include "PlotCanvas.h"

#include <QColor>
#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QPointF>
#include <QWidget>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;
class QOpenGLFunctions_1_0;

// Base of the console's OpenGL plots: the GL state, a pixel projection and one shader program
// that draws line primitives given in widget pixels, coloured per vertex or by height. It draws
// nothing by itself.
// The plot is drawn with OpenGL into a framebuffer of its own and shown by the window's ordinary
// backing store: a widget that the window composes with OpenGL makes the whole window be
// composed again for every frame, which a software renderer cannot do within a frame.
class OpenGLWidgetBase : public QWidget, protected QOpenGLFunctions, public PlotCanvas
{
    Q_OBJECT

public:
    explicit OpenGLWidgetBase(QWidget* parent = nullptr);
    ~OpenGLWidgetBase() override;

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
    // Draws a frame now and returns it as the screen shows it: the lines on black, the texts over them.
    QImage grabFramebuffer();
    // The plot's own context, null until the first paint or without OpenGL.
    QOpenGLContext* context() const { return m_context.get(); }
    // Draws the next frame now for the coming paint to read back and show: the renderer's
    // threads then draw it while the window's other plots prepare theirs.
    void prepareFrame();
    // Makes the plot's context current on its surface, as the three GL operations have it.
    bool makeCurrent();
    void doneCurrent();

    // The matrix and offset that the vertex stage applies, and what they make of a pixel.
    static QMatrix4x4 viewMatrix(int width, int height);
    static QPointF pixelToClip(QPointF pixel, int width, int height);
    // The colour the vertex stage gives a vertex at row y when colouring by height.
    static QColor heightColour(float y, float minValueY, float maxValueY);

protected:
    virtual void initializeGL();
    virtual void resizeGL(int w, int h);
    virtual void paintGL();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setPixelProjection(int width, int height);
    bool createContext();
    bool prepareFramebuffer();
    bool submitFrame();
    bool render();
    void readFrame();
    void present(QPainter& painter);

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
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    bool m_openGlFailed = false;
    bool m_initialized = false;
    bool m_framePrepared = false;
    // The last frame read back and the texts that its paint asked for.
    QImage m_frame;
    QVector<GraphLabel> m_texts;
};
