#pragma once

#include <QString>

// The state of this machine's wireless link as a text for the server's event log. The chat
// client asks for it whenever the network headset has been (re)connected.
class WlanReport
{
public:
    virtual ~WlanReport() = default;

    // False when no report can be had; text is then left empty.
    virtual bool read(QString* text) = 0;
};
