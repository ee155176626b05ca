#include "client/SmileyPictures.h"
#include "support/TempWorkDir.h"

#include <QtTest>

class TestSmileyPictures : public QObject
{
    Q_OBJECT

private slots:
    void transparentPixelsKeepTheirValueOthersTakeTheColour();
    void fourPicturesSavedInTemp();
    void missingPictureIsReported();
};

void TestSmileyPictures::transparentPixelsKeepTheirValueOthersTakeTheColour()
{
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0x00123456u); // fully transparent, with colour bits
    picture.setPixel(1, 0, 0x01000000u); // barely visible black
    picture.setPixel(2, 0, 0xFF000000u);
    const QImage out = SmileyPictures::recolour(picture, QColor(10, 20, 30, 40));
    QCOMPARE(out.pixel(0, 0), 0x00123456u);
    QCOMPARE(out.pixel(1, 0), qRgba(10, 20, 30, 255));
    QCOMPARE(out.pixel(2, 0), qRgba(10, 20, 30, 255));
}

void TestSmileyPictures::fourPicturesSavedInTemp()
{
    TempWorkDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("src")));
    for (int i = 1; i <= 4; ++i) {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        picture.setPixel(i - 1, 0, 0xFF000000u);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("src/smile_%1_black.png").arg(i)), "PNG"));
    }
    QVERIFY(SmileyPictures::prepare(dir.path(), QColor(Qt::red), nullptr,
                                    dir.filePath(QStringLiteral("src/smile_%1_black.png"))));
    for (int i = 1; i <= 4; ++i) {
        const QImage out(dir.filePath(QStringLiteral("temp/smile%1.png").arg(i)));
        QVERIFY(!out.isNull());
        QCOMPARE(out.pixel(i - 1, 0), qRgba(255, 0, 0, 255));
        QCOMPARE(qAlpha(out.pixel(3 - (i - 1), 1)), 0);
    }
}

void TestSmileyPictures::missingPictureIsReported()
{
    TempWorkDir dir;
    QVERIFY(!SmileyPictures::prepare(dir.path(), QColor(Qt::red), nullptr, dir.filePath(QStringLiteral("none_%1.png"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("temp/smile1.png"))));
}

QTEST_GUILESS_MAIN(TestSmileyPictures)
#include "tst_smileypictures.moc"
