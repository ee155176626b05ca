#pragma once

class OpenGLVsyncWidget;
class QMainWindow;
class QQuickWidget;
class QVBoxLayout;
class QWidget;

// The chat client's main-window form: the QML host filling the window and the invisible
// v-sync surface below it. Owned by MainWindow; the widgets are the window's Qt children.
class Ui_MainWindow
{
public:
    void setupUi(QMainWindow* mainWindow);
    void retranslateUi(QMainWindow* mainWindow);

    QWidget* centralWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QQuickWidget* quickWidget = nullptr;
    OpenGLVsyncWidget* openGLWidgetVsync = nullptr;
};
