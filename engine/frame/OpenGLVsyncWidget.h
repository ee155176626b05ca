#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

class QOpenGLShaderProgram;

// An invisible OpenGL surface in the main window whose buffer swap a flash waits for, so the
// flash is stamped when the display really took it. Created by the main window's form.
class OpenGLVsyncWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit OpenGLVsyncWidget(QWidget* parent = nullptr);
    ~OpenGLVsyncWidget() override;

    // Blocks until the swap is done when the driver ties swaps to the refresh; does nothing
    // until OpenGL was set up (no context on this platform, or not shown yet).
    void swapVsync();
    bool isInitialized() const { return initialized; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    QOpenGLShaderProgram* program = nullptr;
    int posAttr = -1;
    int colAttr = -1;
    bool initialized = false;
};
