/*
 * Draws a plot with OpenGL off the screen and shows the result as an image. The widget keeps its
 * own compatibility context on an offscreen surface and a colour-only framebuffer object of its
 * size. paintEvent calls render, which uses a frame made earlier by prepareFrame or draws one now
 * through submitFrame: prepareFramebuffer, then the subclass's paintGL. render then reads the
 * pixels into m_frame, and present paints that image and the queued labels with QPainter.
 * initializeGL runs once, resizeGL on each framebuffer size change, and a failed context leaves
 * the plot black from then on.
 */
#include "OpenGLWidgetBase.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_1_0>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>

namespace {

// Positions are in pixels and become clip coordinates as the row vector times matrix plus delta.
// With calcColor set, the colour comes from the vertex's row between maxValueY and minValueY;
// otherwise it comes from colAttr.
const char* const VertexShader = R"(#version 130
attribute highp vec4 posAttr;
attribute lowp vec4 colAttr;
varying lowp vec4 col;
uniform highp vec4 delta;
uniform highp mat4 matrix;
uniform bool calcColor = false;
uniform lowp float minValueY = 0.0;
uniform lowp float maxValueY = 1.0;

vec3 hsvToRgb(vec3 c)
{
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}

void main()
{
    gl_Position = posAttr * matrix + delta;
    if (calcColor) {
        float d = minValueY - maxValueY;
        float k = d > 0.0 ? 255.0 / d : 1.0;
        float hue = (255.0 - k * (minValueY - posAttr.y)) * 0.002778;
        col = vec4(hsvToRgb(vec3(hue, 0.95, 0.95)), 1.0);
    } else {
        col = colAttr;
    }
}
)";

const char* const FragmentShader = R"(#version 130
varying lowp vec4 col;
void main()
{
    gl_FragColor = col;
}
)";

// Fixed-function projection, stipple and the GLSL 130 program need a compatibility context.
QSurfaceFormat compatibilityFormat(QSurfaceFormat format)
{
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1); // Mesa then gives its highest compatibility version
    return format;
}

} // namespace

OpenGLWidgetBase::OpenGLWidgetBase(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted from the frame: nothing below needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

OpenGLWidgetBase::~OpenGLWidgetBase()
{
    // The program and the framebuffer free their GL objects in the plot's context.
    if (m_context && makeCurrent()) {
        delete m_program;
        m_program = nullptr;
        m_framebuffer.reset();
        doneCurrent();
    }
}

bool OpenGLWidgetBase::createContext()
{
    // One context serves the widget's whole life. After one failure no new attempt is made.
    if (m_context)
        return true;
    if (m_openGlFailed)
        return false;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(compatibilityFormat(QSurfaceFormat::defaultFormat()));
    auto surface = std::make_unique<QOffscreenSurface>(screen());
    // Before create(), format() returns the requested compatibility format, and the surface copies
    // it.
    surface->setFormat(context->format());
    surface->create();
    // All three must succeed. On failure the new objects are freed on return and m_context stays
    // empty.
    if (!context->create() || !surface->isValid() || !context->makeCurrent(surface.get())) {
        m_openGlFailed = true;
        return false;
    }
    m_context = std::move(context);
    m_surface = std::move(surface);
    return true;
}

bool OpenGLWidgetBase::makeCurrent()
{
    if (!m_context || !m_context->makeCurrent(m_surface.get()))
        return false;
    // Binding the framebuffer again sends drawing to it rather than to the surface's own buffer.
    if (m_framebuffer)
        m_framebuffer->bind();
    return true;
}

void OpenGLWidgetBase::doneCurrent()
{
    if (m_context)
        m_context->doneCurrent();
}

bool OpenGLWidgetBase::prepareFramebuffer()
{
    // As a GL widget does: initializeGL once with the context current, resizeGL for every size.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (!createContext() || !makeCurrent())
        return false;
    // An unchanged size keeps the framebuffer and skips resizeGL.
    if (m_framebuffer && m_framebuffer->size() == size)
        return true;
    // A frame prepared for the old size must not be shown.
    m_framePrepared = false;
    // Colour only: nothing is depth-tested, and a depth buffer would be cleared every frame.
    m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(size);
    if (!m_framebuffer->isValid() || !m_framebuffer->bind()) {
        m_framebuffer.reset();
        return false;
    }
    if (!m_initialized) {
        // A later resize builds a new framebuffer but keeps the program and the settings made
        // here.
        initializeGL();
        m_initialized = true;
    }
    // resizeGL gets the widget's own size, which can be 0 where the framebuffer was enlarged to 1.
    resizeGL(width(), height());
    return true;
}

bool OpenGLWidgetBase::submitFrame()
{
    if (!prepareFramebuffer())
        return false;
    // Labels from the previous frame are dropped, so m_texts holds only this frame's.
    m_texts.clear();
    paintGL();
    return true;
}

void OpenGLWidgetBase::prepareFrame()
{
    // A hidden widget prepares nothing, and render then draws on demand.
    if (!isVisible() || !submitFrame())
        return;
    glFlush();
    m_framePrepared = true;
}

bool OpenGLWidgetBase::render()
{
    // A prepared frame is used at most once: the flag clears either way. Without a usable one, the
    // frame is drawn now.
    const bool prepared = m_framePrepared && makeCurrent();
    m_framePrepared = false;
    if (!prepared && !submitFrame())
        return false;
    // Reading the pixels back waits for them; the window then shows them without composing
    // itself with OpenGL.
    readFrame();
    m_framebuffer->release();
    return true;
}

void OpenGLWidgetBase::readFrame()
{
    const QSize size = m_framebuffer->size();
    // The same image every frame: a fresh one would cost the page faults of its memory. Every
    // pixel is opaque (an opaque clear, opaque lines), so the image is shown by a plain copy.
    if (m_frame.size() != size)
        m_frame = QImage(size, QImage::Format_RGB32);
    // GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV lays each pixel out in memory as Format_RGB32
    // stores it, so the bytes go straight into the image.
    glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, m_frame.bits());
    // OpenGL gives the bottom row first.
    const int rowBytes = int(m_frame.bytesPerLine());
    // The swaps meet in the middle. For height 5, rows 0 and 4, then rows 1 and 3, are exchanged,
    // and row 2 stays.
    for (int top = 0, bottom = size.height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(m_frame.scanLine(top), m_frame.scanLine(top) + rowBytes, m_frame.scanLine(bottom));
}

void OpenGLWidgetBase::present(QPainter& painter)
{
    // A frame of another size, such as the 1 x 1 frame of a zero-sized widget, leaves part of the
    // widget uncovered, so the widget is blacked first.
    if (m_frame.size() != size())
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
    painter.drawImage(0, 0, m_frame);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Helvetica"), 10));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Each label's x, y is the baseline start of its text.
    for (const GraphLabel& label : qAsConst(m_texts))
        painter.drawText(label.x, label.y, label.text);
}

void OpenGLWidgetBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // On any GL failure the widget is filled black instead.
    if (render())
        present(painter);
    else
        painter.fillRect(rect(), Qt::black);
}

void OpenGLWidgetBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // As in a GL widget, resizeGL (and with it the plot's scales) follows every resize, not the next paint.
    if (m_initialized)
        prepareFramebuffer();
}

QImage OpenGLWidgetBase::grabFramebuffer()
{
    if (!render())
        return {};
    // The image is composed at widget size with the labels, exactly as on screen.
    QImage shown(size(), QImage::Format_RGB32);
    // The texts take their size in pixels from the device's resolution: the screen's here too.
    shown.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    shown.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter painter(&shown);
    present(painter);
    return shown;
}

// The base does nothing. resizeGL calls it after each size change so a subclass can rescale.
void OpenGLWidgetBase::updateScale() {}

QMatrix4x4 OpenGLWidgetBase::viewMatrix(int width, int height)
{
    QMatrix4x4 m;
    // A zero size gives a zero scale instead of a division by zero. The negative y scale puts row
    // 0 at the top. With delta (-1, 1), pixel (0, 0) maps to clip (-1, 1) and (w, h) maps to (1,
    // -1).
    m(0, 0) = width == 0 ? 0.0f : 2.0f / width;
    m(1, 1) = height == 0 ? 0.0f : -2.0f / height;
    return m;
}

QPointF OpenGLWidgetBase::pixelToClip(QPointF pixel, int width, int height)
{
    // The vertex stage multiplies the row vector by the (diagonal) matrix and adds the offset.
    const QVector4D v = QVector4D(float(pixel.x()), float(pixel.y()), 0, 1) * viewMatrix(width, height)
                        + QVector4D(-1, 1, 0, 0);
    return QPointF(v.x(), v.y());
}

QColor OpenGLWidgetBase::heightColour(float y, float minValueY, float maxValueY)
{
    // This is the vertex shader's height colour, computed on the CPU. The hue falls linearly from
    // 255 times the shader's factor at minValueY to 0 at maxValueY. Each channel is 0.95 × mix(1,
    // c, 0.95). When minValueY is not greater than maxValueY, k falls back to 1.
    const float d = minValueY - maxValueY;
    const float k = d > 0 ? 255.0f / d : 1.0f;
    const float hue = (255.0f - k * (minValueY - y)) * 0.002778f;
    const float offsets[3] = {1.0f, 2.0f / 3.0f, 1.0f / 3.0f};
    float rgb[3];
    for (int i = 0; i < 3; ++i) {
        const float shifted = hue + offsets[i];
        const float p = std::abs((shifted - std::floor(shifted)) * 6.0f - 3.0f);
        const float c = std::min(std::max(p - 1.0f, 0.0f), 1.0f);
        rgb[i] = 0.95f * (1.0f + (c - 1.0f) * 0.95f);
    }
    return QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0);
}

void OpenGLWidgetBase::setPixelProjection(int width, int height)
{
    if (!m_fixedFunctions)
        return;
    m_fixedFunctions->glViewport(0, 0, width, height);
    m_fixedFunctions->glMatrixMode(GL_PROJECTION);
    m_fixedFunctions->glLoadIdentity();
    // These are fixed-function pixel coordinates with row 0 at the top, the same mapping the
    // shader gets from viewMatrix.
    m_fixedFunctions->glOrtho(0, width, height, 0, -100, 100);
    m_fixedFunctions->glMatrixMode(GL_MODELVIEW);
    m_fixedFunctions->glLoadIdentity();
}

void OpenGLWidgetBase::initializeGL()
{
    const int w = width();
    const int h = height();
    initializeOpenGLFunctions();
    m_fixedFunctions = QOpenGLContext::currentContext()->versionFunctions<QOpenGLFunctions_1_0>();
    // Without the 1.0 functions, setPixelProjection and setLineStipple become no-ops.
    if (m_fixedFunctions && !m_fixedFunctions->initializeOpenGLFunctions())
        m_fixedFunctions = nullptr;

    glClearColor(0, 0, 0, 1);
    setPixelProjection(w, h);
    if (m_fixedFunctions)
        m_fixedFunctions->glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // Every colour drawn is opaque, so blending would change no pixel; a software renderer
    // would still read the framebuffer back for every fragment.
    glDisable(GL_BLEND);

    m_program = new QOpenGLShaderProgram(this);
    m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader);
    m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader);
    m_program->link();
    m_positionAttribute = m_program->attributeLocation("posAttr");
    m_colourAttribute = m_program->attributeLocation("colAttr");
    m_offsetUniform = m_program->uniformLocation("delta");
    m_matrixUniform = m_program->uniformLocation("matrix");
    m_heightColouringUniform = m_program->uniformLocation("calcColor");
    m_lowerRowUniform = m_program->uniformLocation("minValueY");
    m_upperRowUniform = m_program->uniformLocation("maxValueY");

    m_program->bind();
    // Rows stored by setHeightRows before initialisation take effect here.
    m_program->setUniformValue(m_offsetUniform, QVector4D(-1, 1, 0, 0));
    m_program->setUniformValue(m_heightColouringUniform, 0);
    m_program->setUniformValue(m_upperRowUniform, m_upperRow);
    m_program->setUniformValue(m_lowerRowUniform, m_lowerRow);
    m_program->release();
    setViewMatrix(w, h);
}

void OpenGLWidgetBase::resizeGL(int w, int h)
{
    setPixelProjection(w, h);
    setViewMatrix(w, h);
    // The subclass's updateScale runs after the projection and the matrix fit the new size.
    updateScale();
}

void OpenGLWidgetBase::paintGL()
{
    if (!m_program)
        return;
    m_program->bind();
    m_program->release();
}

void OpenGLWidgetBase::setViewMatrix(int width, int height)
{
    if (!m_program)
        return;
    m_program->bind();
    m_program->setUniformValue(m_matrixUniform, viewMatrix(width, height));
    m_program->release();
}

void OpenGLWidgetBase::setHeightRows(float maxValueY, float minValueY)
{
    // The rows are stored first so that initializeGL can apply them if the program does not exist
    // yet.
    m_upperRow = maxValueY;
    m_lowerRow = minValueY;
    if (!m_program || !context())
        return;
    // Outside the GL callbacks the widget's context is not current.
    const bool current = QOpenGLContext::currentContext() == context();
    if (!current)
        makeCurrent();
    m_program->bind();
    m_program->setUniformValue(m_upperRowUniform, maxValueY);
    m_program->setUniformValue(m_lowerRowUniform, minValueY);
    m_program->release();
    // If this call made the context current, it leaves no context current afterwards.
    if (!current)
        doneCurrent();
}

// Positions are 2 floats and colours 3 floats per vertex, read from client memory; count is the
// number of vertices. The result is false if GL holds any error flag, which may come from an
// earlier call.
bool OpenGLWidgetBase::drawLines(const float* positions, const float* colours, int count, GLenum mode, float lineWidth)
{
    if (!m_program)
        return false;
    m_program->bind();
    glLineWidth(lineWidth);
    glVertexAttribPointer(GLuint(m_positionAttribute), 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(GLuint(m_colourAttribute), 3, GL_FLOAT, GL_FALSE, 0, colours);
    glEnableVertexAttribArray(GLuint(m_positionAttribute));
    glEnableVertexAttribArray(GLuint(m_colourAttribute));
    glDrawArrays(mode, 0, count);
    glDisableVertexAttribArray(GLuint(m_colourAttribute));
    glDisableVertexAttribArray(GLuint(m_positionAttribute));
    m_program->release();
    return glGetError() == GL_NO_ERROR;
}

bool OpenGLWidgetBase::drawHeightColouredLines(const float* positions, int count, GLenum mode, float lineWidth)
{
    if (!m_program)
        return false;
    m_program->bind();
    glLineWidth(lineWidth);
    glVertexAttribPointer(GLuint(m_positionAttribute), 2, GL_FLOAT, GL_FALSE, 0, positions);
    glEnableVertexAttribArray(GLuint(m_positionAttribute));
    // Only positions are given, and the shader computes each vertex's colour from its row. The
    // flag is put back to 0 so later drawLines calls use their own colours.
    m_program->setUniformValue(m_heightColouringUniform, 1);
    glDrawArrays(mode, 0, count);
    m_program->setUniformValue(m_heightColouringUniform, 0);
    glDisableVertexAttribArray(GLuint(m_positionAttribute));
    m_program->release();
    return glGetError() == GL_NO_ERROR;
}

void OpenGLWidgetBase::clearCanvas()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OpenGLWidgetBase::setLineStipple(bool on)
{
    if (!m_fixedFunctions)
        return;
    if (on) {
        // Stippling uses repeat factor 1 with this pattern. Without the 1.0 functions it is never
        // turned on.
        m_fixedFunctions->glLineStipple(1, 0x0101);
        m_fixedFunctions->glEnable(GL_LINE_STIPPLE);
    } else {
        m_fixedFunctions->glDisable(GL_LINE_STIPPLE);
    }
}

// Labels build up over one frame and are cleared in submitFrame, so paintGL must queue them again
// on every frame.
void OpenGLWidgetBase::drawTexts(const QVector<GraphLabel>& texts)
{
    // Written over the frame when it is shown, with the widget's own painter.
    m_texts += texts;
}
