#include "resources/client/ClientResources.h"

#include <QImageReader>
#include <QtTest>

#include <cmath>

// The memory game's card pictures as the board shows them: every picture of a set must stand
// apart from every other at card size, in colour and in black and white alike, or the patient
// cannot tell a pair from two different cards.
class TestMemoryPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesOfASetDifferClearly_data();
    void picturesOfASetDifferClearly();
};

namespace {

// Mean difference per pixel and channel, 0 (same) to 1; grey compares lightness only.
double difference(const QImage& a, const QImage& b, bool grey)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (grey)
                sum += std::abs(qGray(p[x]) - qGray(q[x]));
            else
                sum += (std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x]))
                        + std::abs(qBlue(p[x]) - qBlue(q[x]))) / 3.0;
        }
    }
    return sum / (a.width() * a.height() * 255.0);
}

} // namespace

void TestMemoryPictures::initTestCase()
{
    QVERIFY(ClientResources::load());
}

void TestMemoryPictures::picturesOfASetDifferClearly_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("variant");
    QTest::newRow("fruit in colour") << QStringLiteral("F") << 34 << 1;
    QTest::newRow("fruit in black and white") << QStringLiteral("F") << 34 << 3;
    QTest::newRow("animals in colour") << QStringLiteral("A") << 22 << 1;
    QTest::newRow("animals in black and white") << QStringLiteral("A") << 22 << 3;
}

void TestMemoryPictures::picturesOfASetDifferClearly()
{
    QFETCH(QString, set);
    QFETCH(int, count);
    QFETCH(int, variant);
    QVector<QImage> images;
    for (int i = 1; i <= count; ++i) {
        QImageReader reader(QStringLiteral(":/PICTURES/memory/%1_%2_%3.svg").arg(set).arg(i).arg(variant));
        reader.setScaledSize(QSize(150, 150));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.fileName()));
        images << image.convertToFormat(QImage::Format_RGB32);
        if (variant == 3) {
            // Black and white means no colour at all.
            for (int y = 0; y < 150; y += 5)
                for (int x = 0; x < 150; x += 5) {
                    const QRgb px = images.last().pixel(x, y);
                    QVERIFY(qRed(px) == qGreen(px) && qGreen(px) == qBlue(px));
                }
        }
    }
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const double d = difference(images[i], images[j], variant == 3);
            QVERIFY2(d > 0.025, qPrintable(QStringLiteral("%1 %2 and %3: %4").arg(set).arg(i + 1).arg(j + 1).arg(d)));
        }
}

QTEST_MAIN(TestMemoryPictures)
#include "tst_memorypictures.moc"
