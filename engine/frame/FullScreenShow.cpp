#include "engine/frame/FullScreenShow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void showFullScreenCovering(QWidget& window)
{
    QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window.setGeometry(screen->geometry());
    window.showFullScreen();
}
