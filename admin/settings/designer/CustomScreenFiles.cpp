/*
 * Helpers for screen files: a table-driven 32-bit checksum of a file; the import of a picture into
 * an images folder, reusing a byte-identical copy or else copying under the first free ImageN
 * name; and a recursive listing of XML files below a folder. Import uses the checksum as a quick
 * filter before the full byte comparison. The listing is bounded in depth and skips linked
 * folders.
 */
#include "admin/settings/designer/CustomScreenFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// 256 entries, one per byte value, each built from eight shift-and-xor steps; FileCrc32 builds the
// table once, on first use.
std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// Sizes are compared before opening. A chunk that fails to read midway counts as a difference, and
// the second file must end where the first does.
bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd()) {
        const QByteArray x = first.read(64 * 1024);
        if (x.isEmpty() || x != second.read(x.size()))
            return false;
    }
    return second.atEnd();
}

// Symbolic links to folders are not followed and the depth is bounded, so that a loop of
// links cannot hang the dialog.
constexpr int MaxScreenFolderDepth = 16;

// prefix is the relative folder path so far, so entries come out as sub/name.xml, relative to the
// top folder.
void listBelow(const QString& folder, QString prefix, int depth, QStringList* out)
{
    if (!prefix.isEmpty())
        prefix += QLatin1Char('/');
    const QDir dir(folder);
    // Every file, the suffix matched in any letter case, in the order the file system lists.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& name : files) {
        if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            out->append(prefix + name);
    }
    if (depth >= MaxScreenFolderDepth)
        return;
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    for (const QString& sub : folders)
        listBelow(dir.filePath(sub), prefix + sub, depth + 1, out);
}

} // namespace

// Returns 0 when the file cannot be opened, a value a real file can also have. Reading stops at
// the first empty chunk.
quint32 FileCrc32(const QString& path)
{
    static const std::array<quint32, 256> table = makeCrcTable();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    quint32 crc = 0xFFFFFFFFu;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        for (const char byte : chunk)
            crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// An unsupported suffix returns an empty name without setting failure; only a failed copy writes
// it. Example: with Image0.png and Image1.png taken, a new png is copied as Image2.png.
QString ImportScreenPicture(const QString& imagesFolder, const QString& source, QString* failure)
{
    const QString ext = QFileInfo(source).suffix().toLower();
    static const QStringList allowed = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("bmp")};
    if (!allowed.contains(ext))
        return QString();
    const quint32 crc = FileCrc32(source);
    const QDir dir(imagesFolder);
    const QStringList present = dir.entryList(QDir::Files, QDir::NoSort);
    for (const QString& name : present) {
        // Only files with the same suffix, in any letter case, are candidates.
        if (QFileInfo(name).suffix().compare(ext, Qt::CaseInsensitive) != 0)
            continue;
        // The checksum only narrows the choice: a picture is reused when its bytes are equal.
        const QString candidate = dir.filePath(name);
        if (FileCrc32(candidate) == crc && sameBytes(candidate, source))
            return name;
    }
    QDir().mkpath(imagesFolder);
    qint64 n = 0;
    while (QFileInfo::exists(dir.filePath(QStringLiteral("Image%1.%2").arg(n).arg(ext))))
        ++n;
    const QString name = QStringLiteral("Image%1.%2").arg(n).arg(ext);
    QFile in(source);
    if (!in.copy(dir.filePath(name))) {
        if (failure)
            *failure = in.errorString();
        return QString();
    }
    return name;
}

// The top folder is depth 0, so subfolders are searched at most 16 levels below it.
QStringList ListScreenFilesBelow(const QString& folder, const QString& prefix)
{
    QStringList out;
    listBelow(folder, prefix, 0, &out);
    return out;
}
