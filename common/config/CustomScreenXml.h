#pragma once

#include "common/config/CustomScreenRecords.h"

#include <QList>
#include <QStringList>
#include <QXmlStreamAttributes>

class QIODevice;

// The one reader and writer of custom-screen files (CustomScreens/<name>.xml), used by the
// console's designer and the chat client's custom screen. Reading and writing take only a
// device, so that a file's bytes can be fed in directly.
struct CustomScreenDocument
{
    // Rows and columns beyond this build no grid: the designer offers at most 6 x 10, and a
    // file asking for more is damaged or hostile.
    static constexpr int MaxGridSide = 20;

    // A frame attribute the file lacks keeps the value held here before the read.
    CustomScreenInfo frame;
    // What a button element starts from before its attributes are read.
    CCustomButton buttonDefaults;
    QList<CCustomButton> buttons;
    // Every attribute of "data" as read, in the order first met: the writer puts back those it
    // does not write from the frame (the chat client's "udp_ip" and "udp_port" among them).
    QXmlStreamAttributes dataAttributes;
    // Why parts of the last file read were refused, one log line each.
    QStringList problems;

    // Replaces the buttons and the kept attributes; false when the device cannot be opened. An
    // XML error ends the reading and keeps what was read before it (noted in problems). Start
    // elements count wherever they stand; a button needs "id" and "message".
    bool read(QIODevice* device);
    // Writes the frame, the kept attributes and the buttons in list order; false when the
    // device cannot be opened or the writer fails. Does not close or commit the device.
    bool write(QIODevice* device) const;

    static bool gridAllowed(int rows, int cols);
};

// The path of a name from a custom-screen file inside folder, "\" read as a separator (files
// come from Windows); empty for an empty, absolute or climbing-out name.
QString resolveCustomScreenName(const QString& folder, const QString& name);
