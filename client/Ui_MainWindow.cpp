#include "client/Ui_MainWindow.h"

#include "engine/frame/OpenGLVsyncWidget.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QQuickWidget>
#include <QUrl>
#include <QVBoxLayout>

void Ui_MainWindow::setupUi(QMainWindow* mainWindow)
{
    if (mainWindow->objectName().isEmpty())
        mainWindow->setObjectName(QStringLiteral("MainWindow"));
    mainWindow->resize(815, 588);

    centralWidget = new QWidget(mainWindow);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    verticalLayout = new QVBoxLayout(centralWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    quickWidget = new QQuickWidget(centralWidget);
    quickWidget->setObjectName(QStringLiteral("quickWidget"));
    quickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    quickWidget->setSource(QUrl());
    verticalLayout->addWidget(quickWidget);

    openGLWidgetVsync = new OpenGLVsyncWidget(centralWidget);
    openGLWidgetVsync->setObjectName(QStringLiteral("openGLWidgetVsync"));
    // One pixel rather than none: an OpenGL widget of no size gets no framebuffer, and the
    // window that composes it then shows black instead of the screen.
    openGLWidgetVsync->setMinimumSize(1, 1);
    openGLWidgetVsync->setMaximumSize(1, 1);
    verticalLayout->addWidget(openGLWidgetVsync);

    mainWindow->setCentralWidget(centralWidget);
    retranslateUi(mainWindow);
    QMetaObject::connectSlotsByName(mainWindow);
}

void Ui_MainWindow::retranslateUi(QMainWindow* mainWindow)
{
    mainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "Сенновара"));
}
