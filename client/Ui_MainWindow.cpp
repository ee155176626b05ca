/*
 * Builds the main window's form: a central widget whose vertical layout, with no spacing or
 * margins, holds the QML screen view above the v-sync surface, both made by QmlScreenWindow.
 * setupUi then sets the window title and connects slots by name; the widget pointers stay null
 * until setupUi has run.
 */
#include "client/Ui_MainWindow.h"

#include "engine/frame/OpenGLVsyncWidget.h"
#include "engine/frame/QmlScreenWindow.h"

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

    quickWidget = QmlScreenWindow::createScreenView(centralWidget);
    // The view starts with an empty source URL, so no QML is loaded here.
    quickWidget->setSource(QUrl());
    verticalLayout->addWidget(quickWidget);

    openGLWidgetVsync = QmlScreenWindow::createVsyncSurface(centralWidget);
    verticalLayout->addWidget(openGLWidgetVsync);

    mainWindow->setCentralWidget(centralWidget);
    retranslateUi(mainWindow);
    // Connects the window's slots named after its children's object names and signals, so renaming
    // an object also breaks any such connection.
    QMetaObject::connectSlotsByName(mainWindow);
}

void Ui_MainWindow::retranslateUi(QMainWindow* mainWindow)
{
    mainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "Сенновара"));
}
