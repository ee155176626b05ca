#pragma once

#include <QString>

// The programs' FatalExit handler: a missing driver library or function as a critical box,
// then the exit. On a platform without a screen nobody could answer the box, so the text goes
// to the error stream only.
void showFatalAndExit(const QString& title, const QString& text);
