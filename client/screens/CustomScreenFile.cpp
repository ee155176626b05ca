/*
 * Holds a custom screen's frame, its UDP destination and its visible buttons. read seeds a
 * CustomScreenDocument with the current frame and copies the result back, and it succeeds only if
 * at least one visible button remains. writeDefault writes a starter file with a 4x4 frame.
 */
#include "client/screens/CustomScreenFile.h"

#include <QDir>
#include <QIODevice>
#include <QXmlStreamWriter>

// Resets only the frame and opacity. The UDP destination and the buttons are left untouched.
void CustomScreenFile::resetFrame()
{
    singleCell = false;
    rows = 4;
    cols = 4;
    offsetX = 200;
    offsetY = 200;
    buttonWidth = 300;
    buttonHeight = 200;
    imageOpacity = 0.5;
}

bool CustomScreenFile::gridAllowed() const
{
    return CustomScreenDocument::gridAllowed(rows, cols);
}

bool CustomScreenFile::read(QIODevice* device)
{
    problems.clear();
    CustomScreenDocument document;
    // Because the document starts from the current frame, attributes missing from the file keep
    // their present values.
    document.frame.singleFlashing = singleCell;
    document.frame.rows = rows;
    document.frame.cols = cols;
    document.frame.buttonWidth = buttonWidth;
    document.frame.buttonHeight = buttonHeight;
    document.frame.screenOffsetX = offsetX;
    document.frame.screenOffsetY = offsetY;
    // A cell without a target shows its message; the client knows no "no screen" default.
    document.buttonDefaults.load_screen.clear();
    // On a failed parse only problems has changed, and it is now empty.
    if (!document.read(device))
        return false;

    const QXmlStreamAttributes& a = document.dataAttributes;
    // For example, a file with only udp_ip keeps udpPort and replaces the address.
    // udp_port="70000" changes neither. A port that does not parse reads as 0 and is rejected.
    if (a.hasAttribute(QLatin1String("udp_port")) || a.hasAttribute(QLatin1String("udp_ip"))) {
        int port = udpPort;
        if (a.hasAttribute(QLatin1String("udp_port")))
            port = a.value(QLatin1String("udp_port")).toInt();
        // A port no datagram can go to keeps the earlier destination whole rather than send
        // to a half-changed one.
        if (port < 1 || port > 65535) {
            problems << QStringLiteral("Порт udp_port вне 1-65535 (%1): адрес назначения не изменён")
                            .arg(a.value(QLatin1String("udp_port")).toString());
        } else {
            udpPort = port;
            if (a.hasAttribute(QLatin1String("udp_ip")))
                udpAddress = QHostAddress(a.value(QLatin1String("udp_ip")).toString());
        }
    }
    // An opacity that does not parse reads as 0.
    if (a.hasAttribute(QLatin1String("images_opacity")))
        imageOpacity = a.value(QLatin1String("images_opacity")).toFloat();
    singleCell = document.frame.singleFlashing;
    rows = document.frame.rows;
    cols = document.frame.cols;
    buttonWidth = document.frame.buttonWidth;
    buttonHeight = document.frame.buttonHeight;
    offsetX = document.frame.screenOffsetX;
    offsetY = document.frame.screenOffsetY;
    problems << document.problems;
    // The frame is already updated by this point, even if no visible button remains and read
    // returns false.
    buttons.clear();
    for (const CCustomButton& b : qAsConst(document.buttons)) {
        if (b.visible)
            buttons.append(b);
    }
    return !buttons.isEmpty();
}

bool CustomScreenFile::writeDefault(QIODevice* device) const
{
    // Accepts a device that is already open, or opens it for writing as text. It fails on null or
    // when opening fails.
    if (!device || (!device->isOpen() && !device->open(QIODevice::WriteOnly | QIODevice::Text)))
        return false;
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("udp_ip"), udpAddress.toString());
    xml.writeAttribute(QStringLiteral("udp_port"), QString::number(udpPort));
    // The flashing mode, opacity and 4x4 grid are fixed literals. Button size, offsets and the UDP
    // destination come from the current fields.
    xml.writeAttribute(QStringLiteral("single_flashing_mode"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("images_opacity"), QStringLiteral("0.5"));
    xml.writeAttribute(QStringLiteral("row_count"), QStringLiteral("4"));
    xml.writeAttribute(QStringLiteral("col_count"), QStringLiteral("4"));
    xml.writeAttribute(QStringLiteral("button_width"), QString::number(buttonWidth));
    xml.writeAttribute(QStringLiteral("button_height"), QString::number(buttonHeight));
    xml.writeAttribute(QStringLiteral("screen_offset_x"), QString::number(offsetX));
    xml.writeAttribute(QStringLiteral("screen_offset_y"), QString::number(offsetY));
    // Writes 16 buttons to fill the 4x4 grid, with ids 0-15 and names numbered 1-16.
    for (int i = 0; i < 16; ++i) {
        xml.writeEmptyElement(QStringLiteral("button"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Button #") + QString::number(i + 1));
        xml.writeAttribute(QStringLiteral("image"), QString());
        xml.writeAttribute(QStringLiteral("image_flashed"), QString());
        xml.writeAttribute(QStringLiteral("message"), QStringLiteral("The message displayed when the button #")
                                                          + QString::number(i + 1) + QStringLiteral(" is clicked"));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // True unless the writer reported an error.
    return !xml.hasError();
}
