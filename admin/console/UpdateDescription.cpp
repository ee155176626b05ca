/*
 * Reads the update description from XML and checks that a version string is plain enough to become
 * part of a file name. ParseUpdateDescription scans every element regardless of nesting and keeps
 * the text of the last version, md5_hash and ubuntu_md5_hash it meets; a missing element leaves
 * its field empty.
 */
#include "admin/console/UpdateDescription.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

UpdateDescription ParseUpdateDescription(const QByteArray& xml)
{
    UpdateDescription description;
    QXmlStreamReader reader(xml);
    // Stops at the first XML error and keeps the fields read before it.
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        QString* target = nullptr;
        if (reader.name() == QLatin1String("version"))
            target = &description.version;
        else if (reader.name() == QLatin1String("md5_hash"))
            target = &description.md5;
        else if (reader.name() == QLatin1String("ubuntu_md5_hash"))
            target = &description.ubuntuMd5;
        if (!target)
            continue;
        // Only text directly after the start tag counts: an empty element, or one whose first
        // child is not text, yields an empty string.
        reader.readNext();
        *target = reader.isCharacters() ? reader.text().toString() : QString();
    }
    return description;
}

bool IsPlainVersion(const QString& version)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){3}$"));
    return pattern.match(version).hasMatch();
}
