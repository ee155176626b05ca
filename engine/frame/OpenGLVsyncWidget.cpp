#include "engine/frame/OpenGLVsyncWidget.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

namespace {

const char* const VertexShader = "#version 130\n"
                                 "attribute highp vec4 posAttr;\n"
                                 "attribute lowp vec4 colAttr;\n"
                                 "varying lowp vec4 col;\n"
                                 "void main() {\n"
                                 "   gl_Position = posAttr;\n"
                                 "   col = colAttr;\n"
                                 "}\n";

const char* const FragmentShader = "#version 130\n"
                                   "varying lowp vec4 col;\n"
                                   "void main() {\n"
                                   "   gl_FragColor = col;\n"
                                   "}\n";

} // namespace

OpenGLVsyncWidget::OpenGLVsyncWidget(QWidget* parent)
    : QOpenGLWidget(parent)
{
}

OpenGLVsyncWidget::~OpenGLVsyncWidget() = default;

void OpenGLVsyncWidget::initializeGL()
{
    initializeOpenGLFunctions();
    glClearColor(0, 0, 0, 0);
    // The fixed-function matrix and lighting calls of older set-ups are not part of the core
    // functions; the widget draws nothing, so only the state that core OpenGL knows is set.
    glViewport(0, 0, width(), height());
    glDepthFunc(GL_NEVER);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);

    program = new QOpenGLShaderProgram(this);
    program->addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader);
    program->addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader);
    program->link();
    posAttr = program->attributeLocation("posAttr");
    colAttr = program->attributeLocation("colAttr");
    initialized = true;
}

void OpenGLVsyncWidget::paintGL()
{
}

void OpenGLVsyncWidget::swapVsync()
{
    if (!initialized)
        return;
    QOpenGLContext* ctx = context();
    if (!ctx || !ctx->surface())
        return;
    ctx->makeCurrent(ctx->surface());
    ctx->swapBuffers(ctx->surface());
    // Returns only once the swap has really been carried out, not merely queued.
    glFinish();
}
