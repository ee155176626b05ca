#include "client/screens/CustomScreenFile.h"

#include <QDir>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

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
    return rows >= 0 && cols >= 0 && rows <= MaxGridSide && cols <= MaxGridSide;
}

bool CustomScreenFile::read(QIODevice* device)
{
    problems.clear();
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly | QIODevice::Text)))
        return false;
    buttons.clear();

    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.hasError())
            break;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("data")) {
            const auto number = [&a](const char* key, int* out) {
                if (a.hasAttribute(QLatin1String(key)))
                    *out = a.value(QLatin1String(key)).toInt();
            };
            bool addressGiven = a.hasAttribute(QLatin1String("udp_ip"));
            const QHostAddress address(a.value(QLatin1String("udp_ip")).toString());
            int port = udpPort;
            number("udp_port", &port);
            // A port no datagram can go to keeps the earlier destination whole rather than
            // send to a half-changed one.
            if (port < 1 || port > 65535) {
                problems << QStringLiteral("Порт udp_port вне 1-65535 (%1): адрес назначения не изменён")
                                .arg(a.value(QLatin1String("udp_port")).toString());
            } else {
                udpPort = port;
                if (addressGiven)
                    udpAddress = address;
            }
            if (a.hasAttribute(QLatin1String("single_flashing_mode")))
                singleCell = a.value(QLatin1String("single_flashing_mode")).toInt() != 0;
            if (a.hasAttribute(QLatin1String("images_opacity")))
                imageOpacity = a.value(QLatin1String("images_opacity")).toFloat();
            number("row_count", &rows);
            number("col_count", &cols);
            number("button_width", &buttonWidth);
            number("button_height", &buttonHeight);
            number("screen_offset_x", &offsetX);
            number("screen_offset_y", &offsetY);
        } else if (xml.name() == QLatin1String("button")) {
            if (!a.hasAttribute(QLatin1String("id")) || !a.hasAttribute(QLatin1String("message")))
                continue;
            CCustomButton b;
            b.id = a.value(QLatin1String("id")).toInt();
            b.message = a.value(QLatin1String("message")).toString();
            if (a.hasAttribute(QLatin1String("name")))
                b.name = a.value(QLatin1String("name")).toString();
            const QString image = QDir::toNativeSeparators(a.value(QLatin1String("image")).toString());
            if (!image.isEmpty()) {
                b.image = image;
                b.image_flashed = image;
            }
            const QString flashed = QDir::toNativeSeparators(a.value(QLatin1String("image_flashed")).toString());
            if (!flashed.isEmpty())
                b.image_flashed = flashed;
            if (a.hasAttribute(QLatin1String("load_screen")))
                b.load_screen = a.value(QLatin1String("load_screen")).toString();
            if (a.hasAttribute(QLatin1String("send_messsage_to_contact_id")))
                b.contactId = a.value(QLatin1String("send_messsage_to_contact_id")).toLongLong();
            if (a.hasAttribute(QLatin1String("send_messsage_to_contact_type")))
                b.contactType = a.value(QLatin1String("send_messsage_to_contact_type")).toInt();
            buttons.append(b);
        }
    }
    if (xml.hasError())
        problems << QStringLiteral("Ошибка XML в строке %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    device->close();
    return !buttons.isEmpty();
}

bool CustomScreenFile::writeDefault(QIODevice* device) const
{
    if (!device || (!device->isOpen() && !device->open(QIODevice::WriteOnly | QIODevice::Text)))
        return false;
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("udp_ip"), udpAddress.toString());
    xml.writeAttribute(QStringLiteral("udp_port"), QString::number(udpPort));
    xml.writeAttribute(QStringLiteral("single_flashing_mode"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("images_opacity"), QStringLiteral("0.5"));
    xml.writeAttribute(QStringLiteral("row_count"), QStringLiteral("4"));
    xml.writeAttribute(QStringLiteral("col_count"), QStringLiteral("4"));
    xml.writeAttribute(QStringLiteral("button_width"), QString::number(buttonWidth));
    xml.writeAttribute(QStringLiteral("button_height"), QString::number(buttonHeight));
    xml.writeAttribute(QStringLiteral("screen_offset_x"), QString::number(offsetX));
    xml.writeAttribute(QStringLiteral("screen_offset_y"), QString::number(offsetY));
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
    return !xml.hasError();
}

QString resolveCustomScreenName(const QString& folder, const QString& name)
{
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive letter is as absolute as a leading slash in a file written on Windows.
    const bool drive = relative.size() >= 2 && relative.at(1) == QLatin1Char(':') && relative.at(0).isLetter();
    if (relative.isEmpty() || drive || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('/')))
        return QString();
    const QString clean = QDir::cleanPath(relative);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) || clean == QLatin1String("."))
        return QString();
    // Joined as text: QDir::filePath would take a name that cleans to ":..." for a path into
    // the program's own resources, outside the folder.
    return QDir::cleanPath(folder + QLatin1Char('/') + clean);
}
