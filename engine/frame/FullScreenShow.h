#pragma once

class QWidget;

// Shows a top-level window full screen over the whole of its screen. A window manager turns the
// full-screen state into the screen's geometry; where none does (a kiosk session, a bare X
// server) the window would keep its designed size in a corner, so the geometry is set as well.
void showFullScreenCovering(QWidget& window);
