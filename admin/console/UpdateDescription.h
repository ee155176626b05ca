#pragma once

#include <QByteArray>
#include <QString>

// What the update server publishes about its newest release.
struct UpdateDescription
{
    QString version;
    // Lower-case hexadecimal MD5 of the Windows installer, the one that is downloaded.
    QString md5;
    // Only logged.
    QString ubuntuMd5;
};

// Reads the description: for any element named version, md5_hash or ubuntu_md5_hash, wherever
// it stands, the token right after its start tag is its text (empty when that token is not
// text); a later element of a name overrides an earlier one. Stops at the end or the first error.
UpdateDescription ParseUpdateDescription(const QByteArray& xml);

// Four dot-separated decimal numbers: the only versions that may become part of a file name.
bool IsPlainVersion(const QString& version);
