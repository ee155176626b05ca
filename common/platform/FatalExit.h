#pragma once

#include <QString>

#include <functional>

// The end of a program that cannot go on (a driver library or one of its functions is
// missing): the message is shown, then the process exits with a failure status. Programs
// with a window install a handler that shows a message box first; tests install one that
// records the message and returns, so callers must cope with Fail returning.
class FatalExit
{
public:
    using Handler = std::function<void(const QString& title, const QString& text)>;

    static void Fail(const QString& title, const QString& text);
    // Replaces the handler for the whole process; an empty one restores the default, which
    // writes the message to the error stream and exits with status 1.
    static void SetHandler(Handler handler);

    static constexpr int ExitStatus = 1;
};
