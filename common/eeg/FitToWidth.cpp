/*
 * Shapes text into one fixed-width header field.
 */
#include "common/eeg/FitToWidth.h"

QString FitToWidth(QString text, const int& width)
{
    if (width <= 0)
        return {};
    // For example, "ABCDEFGHIJ" at width 8 becomes "ABCDEFGH", and "EDF" becomes "EDF" plus five
    // spaces.
    if (text.size() > width)
        text.truncate(width);
    return text.leftJustified(width, QLatin1Char(' '));
}
