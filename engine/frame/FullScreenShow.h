#pragma once

class QStringList;
class QWidget;

// Shows a top-level window full screen over the whole of its screen. A window manager turns the
// full-screen state into the screen's geometry; where none does (a kiosk session, a bare X
// server) the window would keep its designed size in a corner, so the geometry is set as well.
void showFullScreenCovering(QWidget& window);

// Shows a program's main window as its command line asks: full screen and frameless, or
// maximised when an argument (the program path included), trimmed and in any case, is
// "-maximized" and there is more than the program path. framedWhenMaximized keeps the window's
// frame when maximised (the game); the chat client stays frameless either way.
void showMainWindow(QWidget& window, const QStringList& arguments, bool framedWhenMaximized);
