#pragma once

#include <QString>

#include <functional>

// A critical message that the program survives (a vendor library lacks a function): shown,
// and the caller goes on. FatalExit shows its message the same way before the process ends.
// Programs with a window install a handler that shows a message box; tests install one that
// records the message.
class CriticalMessage
{
public:
    using Handler = std::function<void(const QString& title, const QString& text)>;

    static void Show(const QString& title, const QString& text);
    // Replaces the handler for the whole process; an empty one restores the default, which
    // writes the message to the error stream.
    static void SetHandler(Handler handler);
};
