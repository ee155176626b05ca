#pragma once

#include <QString>

// The text cut to width characters, or padded on the right with spaces up to it: the shape
// of a fixed-width header field.
QString FitToWidth(QString text, const int& width);
