#pragma once

#include "common/config/CustomScreenXml.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// What the chat client keeps of custom-screen files: the frame of the screen shown, the
// destination of its datagrams (kept from file to file) and its cells. Reading and writing
// take only a device, so that a file's bytes can be fed in directly.
struct CustomScreenFile
{
    static constexpr int MaxGridSide = CustomScreenDocument::MaxGridSide;

    QHostAddress udpAddress = QHostAddress(QHostAddress::LocalHost);
    int udpPort = 9085;
    bool singleCell = false;
    double imageOpacity = 0.5;
    int rows = 4;
    int cols = 4;
    int buttonWidth = 300;
    int buttonHeight = 200;
    int offsetX = 200;
    int offsetY = 200;
    QList<CCustomButton> buttons;
    // Why parts of the last file read were refused, one log line each.
    QStringList problems;

    // The frame every showing starts from; the destination and the cells stay.
    void resetFrame();
    bool gridAllowed() const;

    // Reads one file with the shared reader; false when the device cannot be opened or no cell
    // was read. The cells are replaced (hidden ones are left out: they never become cells
    // here), the frame and destination only where the file names them.
    bool read(QIODevice* device);
    // The file the client offers as a start: the current destination and cell size, 4 x 4
    // cells with captions and messages. False when the device cannot be opened.
    bool writeDefault(QIODevice* device) const;
};
