/*
 * Checks the smiley recolouring. The tests expect SmileyPictures::recolour to turn every pixel
 * with nonzero alpha into the given colour at full opacity and to leave fully transparent pixels
 * as they were. SmileyPictures::prepare is expected to write the recoloured pictures as
 * temp/smile1.png to temp/smile4.png under a folder, taking its sources either from a path pattern
 * or from the bundled resources. initTestCase loads the client resources first, because the
 * bundled tests read ":/PICTURES/smile_N_black.png" from them. Those tests also check the source
 * pictures themselves: black on transparent, with transparent corners, and no two alike.
 */
#include "client/SmileyPictures.h"
#include "resources/client/ClientResources.h"
#include "support/TempWorkDir.h"

#include <QtTest>

class TestSmileyPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void transparentPixelsKeepTheirValueOthersTakeTheColour();
    void fourPicturesSavedInTemp();
    void missingPictureIsReported();
    void bundledPictureIsBlackOnTransparent_data();
    void bundledPictureIsBlackOnTransparent();
    void bundledPicturesAreFourDifferentSmileys();
    void bundledPicturesPreparedInTextColour();
};

void TestSmileyPictures::initTestCase()
{
    // Runs once before every slot; without the resources, the ":/PICTURES" images load as null and
    // all the bundled tests fail.
    QVERIFY(ClientResources::load());
}

void TestSmileyPictures::transparentPixelsKeepTheirValueOthersTakeTheColour()
{
    QImage picture(3, 1, QImage::Format_ARGB32);
    // Alpha 0 but nonzero colour bits: the expected output keeps 0x00123456 exactly, so recolour
    // must leave the RGB of transparent pixels as it is.
    picture.setPixel(0, 0, 0x00123456u); // fully transparent, with colour bits
    // Alpha 1 out of 255 already counts as visible: the expected result is the colour at alpha
    // 255, not at alpha 1.
    picture.setPixel(1, 0, 0x01000000u); // barely visible black
    picture.setPixel(2, 0, 0xFF000000u);
    // The colour's own alpha of 40 plays no part: both visible pixels expect alpha 255.
    const QImage out = SmileyPictures::recolour(picture, QColor(10, 20, 30, 40));
    QCOMPARE(out.pixel(0, 0), 0x00123456u);
    QCOMPARE(out.pixel(1, 0), qRgba(10, 20, 30, 255));
    QCOMPARE(out.pixel(2, 0), qRgba(10, 20, 30, 255));
}

void TestSmileyPictures::fourPicturesSavedInTemp()
{
    TempWorkDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("src")));
    // Picture i has a single black pixel at (i-1, 0), so each output can be matched to its own
    // source; for example smile3 has it at (2, 0).
    for (int i = 1; i <= 4; ++i) {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        picture.setPixel(i - 1, 0, 0xFF000000u);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("src/smile_%1_black.png").arg(i)), "PNG"));
    }
    // The last argument is a pattern whose %1 takes 1 to 4. Only src was created above, so prepare
    // has to make the temp folder under the first argument itself.
    QVERIFY(SmileyPictures::prepare(dir.path(), QColor(Qt::red), nullptr,
                                    dir.filePath(QStringLiteral("src/smile_%1_black.png"))));
    for (int i = 1; i <= 4; ++i) {
        const QImage out(dir.filePath(QStringLiteral("temp/smile%1.png").arg(i)));
        QVERIFY(!out.isNull());
        QCOMPARE(out.pixel(i - 1, 0), qRgba(255, 0, 0, 255));
        // Row 1 is wholly transparent in every source. The mirrored column 3-(i-1), which is 3 for
        // smile1, checks that transparency survives the save and the reload.
        QCOMPARE(qAlpha(out.pixel(3 - (i - 1), 1)), 0);
    }
}

void TestSmileyPictures::missingPictureIsReported()
{
    TempWorkDir dir;
    // No none_N.png exists, so prepare must return false, and the test expects it to leave no
    // smile1.png behind.
    QVERIFY(!SmileyPictures::prepare(dir.path(), QColor(Qt::red), nullptr, dir.filePath(QStringLiteral("none_%1.png"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("temp/smile1.png"))));
}

void TestSmileyPictures::bundledPictureIsBlackOnTransparent_data()
{
    QTest::addColumn<int>("number");
    // One row per bundled picture, from 1 to SmileyPictures::Count inclusive, because the file
    // numbers start at 1.
    for (int i = 1; i <= SmileyPictures::Count; ++i)
        QTest::addRow("smile %d", i) << i;
}

void TestSmileyPictures::bundledPictureIsBlackOnTransparent()
{
    QFETCH(int, number);
    const QImage picture(QStringLiteral(":/PICTURES/smile_%1_black.png").arg(number));
    QVERIFY(!picture.isNull());
    QVERIFY(picture.hasAlphaChannel());
    // After the conversion to ARGB32, pixel() gives unpremultiplied values whatever format the PNG
    // loaded in, so alpha and colour can be compared directly.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // The corners lie outside the round face, so they show the background.
    for (const QPoint corner : {QPoint(0, 0), QPoint(argb.width() - 1, 0), QPoint(0, argb.height() - 1),
                                QPoint(argb.width() - 1, argb.height() - 1)})
        QCOMPARE(qAlpha(argb.pixel(corner)), 0);
    int opaque = 0;
    int transparent = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++transparent;
            } else {
                // Every visible pixel must be fully opaque black. The pictures have no
                // half-transparent edges, which recolour would otherwise turn fully opaque.
                QCOMPARE(qAlpha(pixel), 255);
                QCOMPARE(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)), qRgb(0, 0, 0));
                ++opaque;
            }
        }
    }
    QVERIFY(opaque > 0);
    // There must be more transparent pixels than opaque ones: a face on a background, not a filled
    // square.
    QVERIFY(transparent > opaque);
}

void TestSmileyPictures::bundledPicturesAreFourDifferentSmileys()
{
    QList<QImage> pictures;
    for (int i = 1; i <= SmileyPictures::Count; ++i)
        pictures << QImage(QStringLiteral(":/PICTURES/smile_%1_black.png").arg(i)).convertToFormat(QImage::Format_ARGB32);
    // Each pair a<b is compared once, which makes six comparisons for four pictures; the message
    // numbers both pictures from 1.
    for (int a = 0; a < pictures.size(); ++a)
        for (int b = a + 1; b < pictures.size(); ++b)
            QVERIFY2(pictures[a] != pictures[b], qPrintable(QStringLiteral("smile %1 == smile %2").arg(a + 1).arg(b + 1)));
}

void TestSmileyPictures::bundledPicturesPreparedInTextColour()
{
    TempWorkDir dir;
    // A half-transparent scheme colour: the smileys still come out opaque.
    const QColor colour(200, 30, 90, 128);
    // No pattern is passed, so prepare reads the bundled pictures, and each output must match its
    // source's shape pixel for pixel.
    QVERIFY(SmileyPictures::prepare(dir.path(), colour, nullptr));
    for (int i = 1; i <= SmileyPictures::Count; ++i) {
        const QImage source = QImage(QStringLiteral(":/PICTURES/smile_%1_black.png").arg(i)).convertToFormat(QImage::Format_ARGB32);
        const QImage out = QImage(dir.filePath(QStringLiteral("temp/smile%1.png").arg(i))).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!out.isNull(), qPrintable(QStringLiteral("temp/smile%1.png").arg(i)));
        // The output must have the source's size, so the per-pixel comparison below lines up.
        QCOMPARE(out.size(), source.size());
        int coloured = 0;
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                if (qAlpha(source.pixel(x, y)) == 0) {
                    QCOMPARE(qAlpha(out.pixel(x, y)), 0);
                } else {
                    // The colour's alpha of 128 is not kept: every opaque source pixel expects
                    // (200, 30, 90, 255).
                    QCOMPARE(out.pixel(x, y), qRgba(200, 30, 90, 255));
                    ++coloured;
                }
            }
        }
        QVERIFY(coloured > 0);
    }
}

QTEST_MAIN(TestSmileyPictures)
#include "tst_smileypictures.moc"
