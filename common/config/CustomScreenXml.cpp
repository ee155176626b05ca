/*
 * Reads and writes the custom screen XML: a data element with the frame attributes, followed by
 * button and invisible_button elements. read() fills the frame, the buttons (each starting from
 * buttonDefaults) and dataAttributes. dataAttributes keeps every unprefixed attribute of data so
 * that write() can give back the ones it does not produce itself. Paths in the file use "/", are
 * turned into the native form on reading and are turned back on writing. resolveCustomScreenName
 * turns a load_screen name into a path inside the screens folder, or into an empty string when it
 * would lead out.
 */
#include "common/config/CustomScreenXml.h"

#include <QDir>
#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

float CustomScreenInfo::opacity() const
{
    // A decimal point whatever the locale, as the files are exchanged between machines.
    bool ok = false;
    // Example: " 0.75 " is trimmed and gives 0.75; text such as "half" gives 0.
    const float value = QLocale::c().toFloat(imagesOpacity.trimmed(), &ok);
    return ok ? value : 0.0f;
}

void RegisterCustomScreenTypes()
{
    qRegisterMetaType<CCustomButton>("CCustomButton");
    qRegisterMetaType<CustomScreenInfo>("CustomScreenInfo");
}

namespace {

// The attributes write() produces from the frame; any copies of them in dataAttributes are left
// out, so each one is written once.
const char* const FrameAttributes[] = {"version",       "single_flashing_mode", "images_opacity",
                                       "row_count",     "col_count",            "button_width",
                                       "button_height", "screen_offset_x",      "screen_offset_y"};

bool isFrameAttribute(const QStringRef& name)
{
    for (const char* known : FrameAttributes) {
        if (name == QLatin1String(known))
            return true;
    }
    return false;
}

// Pictures are named the way the file's machine separates folders; "\" counts as one here too.
QString pictureName(const QStringRef& text)
{
    QString name = text.toString();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: "img\a.png" becomes "img/a.png" and then takes the platform's separators, so it is
    // "img\a.png" again on Windows.
    return QDir::toNativeSeparators(name);
}

} // namespace

bool CustomScreenDocument::read(QIODevice* device)
{
    problems.clear();
    // An open device is used as it is, and a closed one is opened read-only as text. problems is
    // cleared even when the device cannot be opened, but buttons and the kept attributes are
    // cleared only when it can.
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly | QIODevice::Text)))
        return false;
    buttons.clear();
    dataAttributes.clear();

    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        xml.readNext();
        // A parse error stops the reading. What was read before it stays in frame and buttons, the
        // error goes to problems, and read() still returns true.
        if (xml.hasError())
            break;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto has = [&a](const char* key) { return a.hasAttribute(QLatin1String(key)); };
        const auto text = [&a](const char* key) { return a.value(QLatin1String(key)); };
        if (xml.name() == QLatin1String("data")) {
            for (const QXmlStreamAttribute& attribute : a) {
                // A prefixed name would need its namespace declaration written back too; the
                // files of this system have none.
                if (!attribute.prefix().isEmpty())
                    continue;
                bool replaced = false;
                // An attribute that comes again replaces the kept one in place, so it keeps the
                // position of its first appearance.
                for (QXmlStreamAttribute& kept : dataAttributes) {
                    if (kept.qualifiedName() == attribute.qualifiedName()) {
                        kept = attribute;
                        replaced = true;
                        break;
                    }
                }
                if (!replaced)
                    dataAttributes.append(attribute);
            }
            // Attributes missing from the file leave the frame at its earlier value, which is
            // either the default or a value from an earlier read; text that is no number reads as
            // 0.
            const auto number = [&](const char* key, int* out) {
                if (has(key))
                    *out = text(key).toInt();
            };
            // Any number other than 0 turns single flashing on; text that is no number reads as 0
            // and turns it off.
            if (has("single_flashing_mode"))
                frame.singleFlashing = text("single_flashing_mode").toInt() != 0;
            if (has("images_opacity"))
                frame.imagesOpacity = text("images_opacity").toString();
            number("row_count", &frame.rows);
            number("col_count", &frame.cols);
            number("button_width", &frame.buttonWidth);
            number("button_height", &frame.buttonHeight);
            number("screen_offset_x", &frame.screenOffsetX);
            number("screen_offset_y", &frame.screenOffsetY);
        } else if (xml.name() == QLatin1String("button") || xml.name() == QLatin1String("invisible_button")) {
            // Buttons without an id or a message are dropped, not read with defaults.
            if (!has("id") || !has("message"))
                continue;
            // Each button starts from buttonDefaults, so attributes the element lacks keep those
            // values.
            CCustomButton b = buttonDefaults;
            b.visible = xml.name() == QLatin1String("button");
            b.id = text("id").toInt();
            b.message = text("message").toString();
            if (has("name"))
                b.name = text("name").toString();
            // An image sets both pictures, and a separate image_flashed then replaces only the
            // flashed one. An empty or missing name counts as absent.
            const QString image = pictureName(text("image"));
            if (!image.isEmpty()) {
                b.image = image;
                b.image_flashed = image;
            }
            const QString flashed = pictureName(text("image_flashed"));
            if (!flashed.isEmpty())
                b.image_flashed = flashed;
            if (has("load_screen"))
                b.load_screen = text("load_screen").toString();
            if (has("send_messsage_to_contact_id"))
                b.contactId = text("send_messsage_to_contact_id").toLongLong();
            if (has("send_messsage_to_contact_type"))
                b.contactType = text("send_messsage_to_contact_type").toInt();
            buttons.append(b);
        }
    }
    if (xml.hasError())
        problems << QStringLiteral("Ошибка XML в строке %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    // The device is closed even when the caller opened it.
    device->close();
    return true;
}

bool CustomScreenDocument::write(QIODevice* device) const
{
    if (!device || (!device->isOpen() && !device->open(QIODevice::WriteOnly | QIODevice::Text)))
        return false;
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("single_flashing_mode"), frame.singleFlashing ? QStringLiteral("1")
                                                                                     : QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("images_opacity"), frame.imagesOpacity);
    xml.writeAttribute(QStringLiteral("row_count"), QString::number(frame.rows));
    xml.writeAttribute(QStringLiteral("col_count"), QString::number(frame.cols));
    xml.writeAttribute(QStringLiteral("button_width"), QString::number(frame.buttonWidth));
    xml.writeAttribute(QStringLiteral("button_height"), QString::number(frame.buttonHeight));
    xml.writeAttribute(QStringLiteral("screen_offset_x"), QString::number(frame.screenOffsetX));
    xml.writeAttribute(QStringLiteral("screen_offset_y"), QString::number(frame.screenOffsetY));
    // What the designer does not edit goes back as it was read, so that saving loses nothing.
    for (const QXmlStreamAttribute& attribute : dataAttributes) {
        if (!isFrameAttribute(attribute.qualifiedName()))
            xml.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    // Every attribute of a button is written, including empty names and a contactType of -1.
    for (const CCustomButton& b : buttons) {
        xml.writeEmptyElement(b.visible ? QStringLiteral("button") : QStringLiteral("invisible_button"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(b.id));
        xml.writeAttribute(QStringLiteral("name"), b.name);
        // Picture and screen paths are written with "/" whatever the machine, which is the form
        // read() expects.
        xml.writeAttribute(QStringLiteral("image"), QDir::fromNativeSeparators(b.image));
        xml.writeAttribute(QStringLiteral("image_flashed"), QDir::fromNativeSeparators(b.image_flashed));
        xml.writeAttribute(QStringLiteral("load_screen"), QDir::fromNativeSeparators(b.load_screen));
        xml.writeAttribute(QStringLiteral("message"), b.message);
        xml.writeAttribute(QStringLiteral("send_messsage_to_contact_id"), QString::number(b.contactId));
        xml.writeAttribute(QStringLiteral("send_messsage_to_contact_type"), QString::number(b.contactType));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

bool CustomScreenDocument::gridAllowed(int rows, int cols)
{
    // Both bounds are included: 0 x 0 and MaxGridSide x MaxGridSide pass, while -1 or MaxGridSide
    // + 1 on either side fails.
    return rows >= 0 && cols >= 0 && rows <= MaxGridSide && cols <= MaxGridSide;
}

// Example: "Sub\a.xml" under folder F gives "F/Sub/a.xml", while "../a.xml", "/a.xml" and
// "C:a.xml" give an empty string, which means refused.
QString resolveCustomScreenName(const QString& folder, const QString& name)
{
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive letter is as absolute as a leading slash in a file written on Windows.
    const bool drive = relative.size() >= 2 && relative.at(1) == QLatin1Char(':') && relative.at(0).isLetter();
    if (relative.isEmpty() || drive || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('/')))
        return QString();
    const QString clean = QDir::cleanPath(relative);
    // Cleaning first catches a climb hidden inside the name: "a/../../b" cleans to "../b" and is
    // refused. "." is refused because it names the folder itself.
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) || clean == QLatin1String("."))
        return QString();
    // Joined as text: QDir::filePath would take a name that cleans to ":..." for a path into
    // the program's own resources, outside the folder.
    return QDir::cleanPath(folder + QLatin1Char('/') + clean);
}
