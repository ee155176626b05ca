/*
 * Checks CalibrationPictures::build, which turns a picture family and variant into pairs of
 * resource paths: a normal picture and its flashed form. It also checks shuffle, which reorders
 * those pairs. Each data row gives the expected pair count, the allowed file prefixes and the
 * allowed looks. The test parses every path and requires that the flashed path match the normal
 * one except for a look one higher. shuffleKeepsEveryPair checks that shuffling never splits a
 * pair and that the first sixteen pairs vary from run to run.
 */
#include "admin/console/CalibrationPictures.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TestCalibrationPictures : public QObject
{
    Q_OBJECT

private slots:
    void pairsOfFamilyAndVariant_data();
    void pairsOfFamilyAndVariant();
    void shuffleKeepsEveryPair();
};

void TestCalibrationPictures::pairsOfFamilyAndVariant_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QString>("prefixes");
    QTest::addColumn<QString>("looks");

    // Family 2 has only the 22 "A" pictures. Variant 1 uses looks 3 and 4, so there are 22 pairs.
    QTest::newRow("animals, black and white") << 2 << 1 << 22 << "A" << "34";
    // 22 "A" plus 34 "F" gives 56 pictures. Both variants double that to 112.
    QTest::newRow("both, both variants") << 0 << 2 << 112 << "AF" << "1234";
    QTest::newRow("fruit, colour") << 1 << 0 << 34 << "F" << "12";
    // A damaged scheme acts as family 0 and variant 0.
    QTest::newRow("family out of range") << 7 << 0 << 56 << "AF" << "12";
    // Only the variant falls back to 0 (looks 1 and 2). Family 2 is kept, so there are still 22
    // pairs.
    QTest::newRow("variant out of range") << 2 << -1 << 22 << "A" << "12";
}

void TestCalibrationPictures::pairsOfFamilyAndVariant()
{
    QFETCH(int, family);
    QFETCH(int, variant);
    QFETCH(int, pairs);
    QFETCH(QString, prefixes);
    QFETCH(QString, looks);

    const QVector<CalibrationPicturePair> out = CalibrationPictures::build(family, variant);
    QCOMPARE(out.size(), pairs);
    // Capture 1 is the family prefix, capture 2 the picture number, capture 3 the look digit.
    const QRegularExpression name(QStringLiteral("^qrc:/PICTURES/memory/([AF])_(\\d+)_(\\d)\\.png$"));
    QSet<QString> seen;
    for (const CalibrationPicturePair& pair : out) {
        const QRegularExpressionMatch a = name.match(pair.picture);
        const QRegularExpressionMatch b = name.match(pair.flashPicture);
        QVERIFY2(a.hasMatch() && b.hasMatch(), qPrintable(pair.picture + QLatin1Char(' ') + pair.flashPicture));
        QVERIFY(prefixes.contains(a.captured(1)));
        QCOMPARE(b.captured(1), a.captured(1));
        QCOMPARE(b.captured(2), a.captured(2));
        // The flashed look is the one after the normal look: 1 -> 2, 3 -> 4.
        QVERIFY(looks.contains(a.captured(3)));
        QCOMPARE(b.captured(3).toInt(), a.captured(3).toInt() + 1);
        // A normal picture is always look 1 or 3, so looks 2 and 4 appear only as flashed
        // pictures.
        QVERIFY(a.captured(3) == QLatin1String("1") || a.captured(3) == QLatin1String("3"));
        const int number = a.captured(2).toInt();
        // The number range per prefix matches the family sizes in the data rows: 1 to 34 for "F",
        // 1 to 22 for "A".
        QVERIFY(number >= 1 && number <= (a.captured(1) == QLatin1String("F") ? 34 : 22));
        seen.insert(pair.picture);
    }
    // As many distinct normal pictures as pairs means build repeats none.
    QCOMPARE(seen.size(), pairs);
}

void TestCalibrationPictures::shuffleKeepsEveryPair()
{
    QVector<CalibrationPicturePair> ordered;
    // Each flashed name is its picture plus 'f', so after shuffling it is easy to check that every
    // pair stayed together.
    for (int i = 0; i < 56; ++i)
        ordered.append({QString::number(i), QString::number(i) + QLatin1Char('f')});
    // The 16 that fill the matrix differ from one calibration to the next.
    QSet<QString> firstSixteen;
    for (int run = 0; run < 5; ++run) {
        QVector<CalibrationPicturePair> pairs = ordered;
        CalibrationPictures::shuffle(pairs);
        QSet<QString> all;
        QString head;
        for (int i = 0; i < pairs.size(); ++i) {
            QCOMPARE(pairs.at(i).flashPicture, pairs.at(i).picture + QLatin1Char('f'));
            all.insert(pairs.at(i).picture);
            if (i < 16)
                head += pairs.at(i).picture + QLatin1Char(',');
        }
        QCOMPARE(all.size(), 56);
        firstSixteen.insert(head);
    }
    // The first sixteen of each run are joined into one string. At least two of the five strings
    // must differ.
    QVERIFY(firstSixteen.size() > 1);
}

QTEST_GUILESS_MAIN(TestCalibrationPictures)
#include "tst_calibrationpictures.moc"
