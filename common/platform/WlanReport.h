#pragma once

#include <QString>

// The state of this machine's wireless link as a text for the server's event log. The chat
// client asks for it whenever the network headset has been (re)connected.
class WlanReport
{
public:
    virtual ~WlanReport() = default;

    // False when no report can be had; text is then left empty. May run on a worker thread.
    virtual bool read(QString* text) = 0;
    // Ends a read running on another thread at once (it fails) and every later one; for a
    // program that is closing. Safe from any thread.
    virtual void cancel() {}
};
