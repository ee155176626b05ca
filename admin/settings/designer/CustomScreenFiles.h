#pragma once

#include <QString>
#include <QStringList>

// The files around custom screens that the designer's dialogs handle: the pictures of
// CustomScreens/Images and the screen files below CustomScreens.

// CRC-32 (zlib's and PNG's) of a file's bytes; 0 when it cannot be read.
quint32 FileCrc32(const QString& path);

// Copies a picture into imagesFolder as "Image<N>.<ext>" (first free N, lower-case suffix) and
// returns that name, or the name of a picture already there with the same bytes. Empty for a
// suffix other than png, jpg, jpeg or bmp, and for a failed copy (failure then says why).
QString ImportScreenPicture(const QString& imagesFolder, const QString& source, QString* failure = nullptr);

// The screen files (*.xml, any letter case) below folder, named prefix + relative path with
// "/": the files of a folder first, then those of each sub-folder.
QStringList ListScreenFilesBelow(const QString& folder, const QString& prefix);
