#pragma once

#include "engine/styling/ColorHelpers.h"

#include <QColor>
#include <QLineEdit>
#include <QtGlobal>

// A scheme colour as the colour tabs show it: "rgb(r, g, b)" of the stored 0xAARRGGBB value
// taken as opaque, so a translucent colour reads the same as its opaque twin.
inline void showSchemeColor(QLineEdit* edit, quint32 argb)
{
    edit->setText(ColorToRgbString(QColor::fromRgb(argb)));
}
