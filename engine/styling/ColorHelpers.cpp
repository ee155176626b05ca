/*
 * Converts colours between QColor, "#RRGGBB" text, opaque 0xFFRRGGBB values and "rgb(r, g, b)"
 * text.
 */
#include "engine/styling/ColorHelpers.h"

QString ColorToHexString(const QColor& color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QColor HexStringToColor(const QString& text)
{
    bool ok = false;
    // "#1A2B3C" reads 0x1A2B3C: red 26, green 43, blue 60; bits above the lowest 24 are masked
    // off.
    int value = text.mid(1).toInt(&ok, 16);
    if (!ok)
        value = 0;
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, 255);
}

quint32 HexStringToRgb(const QString& text)
{
    const QColor color = HexStringToColor(text);
    // Alpha is forced to 0xFF, so the value is always opaque.
    return 0xFF000000u | (quint32(color.red()) << 16) | (quint32(color.green()) << 8)
           | quint32(color.blue());
}

QString ColorToRgbString(QColor color)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}
