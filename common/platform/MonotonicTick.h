#pragma once

#include <QtGlobal>

#include <functional>

// The system's millisecond tick count: a steady clock that never follows the time of day,
// as an unsigned 32-bit value that wraps like the tick count the devices were built for.
class MonotonicTick
{
public:
    using Source = std::function<quint64()>;

    static quint32 Milliseconds();
    // Replaces the clock for the whole process (tests drive it by hand); empty restores it.
    static void SetSource(Source source);
};
