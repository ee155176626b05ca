#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

// Colours travel to QML and into the scheme defaults as "#RRGGBB" texts; these turn them
// to and from QColor and the schemes' opaque 0xFFRRGGBB values. Shared by all programs.
// The settings editor shows a scheme colour as "rgb(r, g, b)".

// "#" and red, green, blue as two upper-case hexadecimal digits each; alpha is dropped.
QString ColorToHexString(const QColor& color);

// Drops the first character whatever it is and reads the rest as a base-16 number; a text
// that is no valid number (or does not fit a signed 32-bit value) gives opaque black.
QColor HexStringToColor(const QString& text);

// HexStringToColor as an opaque 0xFFRRGGBB value.
quint32 HexStringToRgb(const QString& text);

// "rgb(r, g, b)" with the three channels in decimal; alpha is dropped.
QString ColorToRgbString(QColor color);
