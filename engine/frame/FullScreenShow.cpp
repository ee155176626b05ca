/*
 * Shows a main window either full screen over its screen's whole geometry or maximised, setting
 * its window flags before it is shown.
 */
#include "engine/frame/FullScreenShow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

void showFullScreenCovering(QWidget& window)
{
    QScreen* screen = window.screen();
    // A window not yet on a screen falls back to the primary one. With no screen at all, only
    // showFullScreen is called.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window.setGeometry(screen->geometry());
    window.showFullScreen();
}

void showMainWindow(QWidget& window, const QStringList& arguments, bool framedWhenMaximized)
{
    bool maximized = false;
    // With arguments holding only the program path, the loop is skipped and the window goes full
    // screen.
    if (arguments.size() >= 2) {
        for (const QString& arg : arguments)
            maximized = maximized || arg.trimmed().toLower() == QLatin1String("-maximized");
    }
    if (!maximized || !framedWhenMaximized)
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    if (maximized)
        window.showMaximized();
    else
        showFullScreenCovering(window);
}
