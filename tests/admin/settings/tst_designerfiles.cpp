/*
 * Tests the free functions behind custom-screen files, each in its own TempWorkDir. FileCrc32
 * gives a file's CRC-32 checksum, or 0 for a missing file. ImportScreenPicture copies a .png,
 * .jpg, .jpeg or .bmp picture into an Images folder as ImageN with a lower-case suffix, reuses an
 * existing copy with identical bytes, and returns an empty name on a refused suffix or a failed
 * copy. ListScreenFilesBelow gathers .xml screen files with paths relative to the given folder,
 * folder by folder.
 */
#include "admin/settings/designer/CustomScreenFiles.h"
#include "support/TempWorkDir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The files around custom screens: picture import into Images and the go-to list of screens.
class TestDesignerFiles : public QObject
{
    Q_OBJECT

private slots:
    void crcIsTheZlibOne_data();
    void crcIsTheZlibOne();
    void samePictureIsImportedOnce();
    void newPictureTakesTheFirstFreeNumber();
    void equalChecksumWithOtherBytesIsANewPicture();
    void suffixDecidesAndIsStoredLowerCase_data();
    void suffixDecidesAndIsStoredLowerCase();
    void failedCopyGivesNoName();
    void screenFilesAreListedWithTheirFolders();
};

namespace {

// Creates the parent folders, then writes. Returns true only if every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Empty input gives 0. The 128 KiB row checks that reading the file in pieces gives the same
// checksum as one pass.
void TestDesignerFiles::crcIsTheZlibOne_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("crc");
    QTest::newRow("check value") << QByteArray("123456789") << quint32(0xCBF43926u);
    QTest::newRow("empty") << QByteArray() << quint32(0);
    QTest::newRow("one zero byte") << QByteArray(1, '\0') << quint32(0xD202EF8Du);
    QTest::newRow("128 KiB of ones spans chunks") << QByteArray(128 * 1024, '\xff') << quint32(0x154803CCu);
}

void TestDesignerFiles::crcIsTheZlibOne()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, crc);
    TempWorkDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("f.bin")), bytes));
    QCOMPARE(FileCrc32(dir.filePath(QStringLiteral("f.bin"))), crc);
    // A missing file also gives 0, the same as an empty one.
    QCOMPARE(FileCrc32(dir.filePath(QStringLiteral("missing.bin"))), quint32(0));
}

// Importing the same source twice returns the same name and leaves one file with the source's
// bytes.
void TestDesignerFiles::samePictureIsImportedOnce()
{
    TempWorkDir dir;
    const QString images = dir.filePath(QStringLiteral("CustomScreens/Images"));
    const QString source = dir.filePath(QStringLiteral("pics/tea.png"));
    QVERIFY(writeFile(source, "tea picture"));
    QCOMPARE(ImportScreenPicture(images, source), QStringLiteral("Image0.png"));
    QCOMPARE(ImportScreenPicture(images, source), QStringLiteral("Image0.png"));
    QCOMPARE(QDir(images).entryList(QDir::Files), QStringList{QStringLiteral("Image0.png")});
    QCOMPARE(readFile(images + QStringLiteral("/Image0.png")), QByteArray("tea picture"));
}

// Numbers 0, 1 and 3 are taken, so the new picture fills the gap at 2 instead of going past the
// highest.
void TestDesignerFiles::newPictureTakesTheFirstFreeNumber()
{
    TempWorkDir dir;
    const QString images = dir.filePath(QStringLiteral("Images"));
    QVERIFY(writeFile(images + QStringLiteral("/Image0.png"), "zero"));
    QVERIFY(writeFile(images + QStringLiteral("/Image1.png"), "one"));
    QVERIFY(writeFile(images + QStringLiteral("/Image3.png"), "three"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("new.png")), "new"));
    QCOMPARE(ImportScreenPicture(images, dir.filePath(QStringLiteral("new.png"))), QStringLiteral("Image2.png"));
    QCOMPARE(readFile(images + QStringLiteral("/Image2.png")), QByteArray("new"));
}

void TestDesignerFiles::equalChecksumWithOtherBytesIsANewPicture()
{
    // Two different byte strings with the same CRC-32.
    const QByteArray a = QByteArray::fromHex("0000000000000000");
    const QByteArray b = QByteArray::fromHex("4242424223c49e18");
    TempWorkDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.png")), a));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("b.png")), b));
    // With equal checksums, import must compare the bytes themselves, so b becomes a second
    // picture.
    QCOMPARE(FileCrc32(dir.filePath(QStringLiteral("a.png"))), FileCrc32(dir.filePath(QStringLiteral("b.png"))));
    const QString images = dir.filePath(QStringLiteral("Images"));
    QCOMPARE(ImportScreenPicture(images, dir.filePath(QStringLiteral("a.png"))), QStringLiteral("Image0.png"));
    QCOMPARE(ImportScreenPicture(images, dir.filePath(QStringLiteral("b.png"))), QStringLiteral("Image1.png"));
    QCOMPARE(readFile(images + QStringLiteral("/Image1.png")), b);
}

// Only the file's own suffix counts, in any case, and it is stored lower-case. A gif, no suffix,
// or ".png" only in a folder name gives an empty name and no copy.
void TestDesignerFiles::suffixDecidesAndIsStoredLowerCase_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << "Photo.PNG" << "Image0.png";
    QTest::newRow("jpeg") << "photo.JpEg" << "Image0.jpeg";
    QTest::newRow("bmp") << "photo.bmp" << "Image0.bmp";
    QTest::newRow("gif refused") << "photo.gif" << "";
    QTest::newRow("no suffix") << "photo" << "";
    QTest::newRow("png in the folder name only") << "a.png/photo" << "";
}

void TestDesignerFiles::suffixDecidesAndIsStoredLowerCase()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    TempWorkDir dir;
    QVERIFY(writeFile(dir.filePath(source), "bytes"));
    const QString images = dir.filePath(QStringLiteral("Images"));
    QCOMPARE(ImportScreenPicture(images, dir.filePath(source)), name);
    if (!name.isEmpty())
        QCOMPARE(readFile(images + QLatin1Char('/') + name), QByteArray("bytes"));
    else
        QVERIFY(QDir(images).entryList(QDir::Files).isEmpty());
}

// On a failed copy, the failure text is filled in, the name is empty, and no ImageN file is left
// behind.
void TestDesignerFiles::failedCopyGivesNoName()
{
    TempWorkDir dir;
    QString failure;
    // The source is missing, so nothing can be copied.
    QCOMPARE(ImportScreenPicture(dir.filePath(QStringLiteral("Images")), dir.filePath(QStringLiteral("gone.png")),
                                 &failure),
             QString());
    QVERIFY(!failure.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Images/Image0.png"))));
}

// Only .xml files are listed, in any case, with paths relative to screens. notes.txt, the picture
// under Images and a folder named folder.xml are left out. The link back to the root must not make
// the listing loop.
void TestDesignerFiles::screenFilesAreListedWithTheirFolders()
{
    TempWorkDir dir;
    const QString screens = dir.filePath(QStringLiteral("CustomScreens"));
    QVERIFY(writeFile(screens + QStringLiteral("/CustomScreen.xml"), "x"));
    QVERIFY(writeFile(screens + QStringLiteral("/Upper.XML"), "x"));
    QVERIFY(writeFile(screens + QStringLiteral("/notes.txt"), "x"));
    QVERIFY(writeFile(screens + QStringLiteral("/rooms/Kitchen.xml"), "x"));
    QVERIFY(writeFile(screens + QStringLiteral("/rooms/upstairs/Bath.xml"), "x"));
    QVERIFY(writeFile(screens + QStringLiteral("/Images/Image0.png"), "x"));
    QVERIFY(QDir(screens).mkpath(QStringLiteral("folder.xml")));
    // A link back up must not send the listing round in circles.
    QVERIFY(QFile::link(screens, screens + QStringLiteral("/rooms/loop")));

    QStringList names = ListScreenFilesBelow(screens, QString());
    // Files of a folder come before those of its sub-folders.
    QVERIFY(names.indexOf(QStringLiteral("CustomScreen.xml")) < names.indexOf(QStringLiteral("rooms/Kitchen.xml")));
    QVERIFY(names.indexOf(QStringLiteral("rooms/Kitchen.xml"))
            < names.indexOf(QStringLiteral("rooms/upstairs/Bath.xml")));
    // Order inside one folder is not checked, so the names are sorted before the whole list is
    // compared.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("CustomScreen.xml"), QStringLiteral("Upper.XML"),
                                 QStringLiteral("rooms/Kitchen.xml"), QStringLiteral("rooms/upstairs/Bath.xml")}));
}

QTEST_GUILESS_MAIN(TestDesignerFiles)
#include "tst_designerfiles.moc"
