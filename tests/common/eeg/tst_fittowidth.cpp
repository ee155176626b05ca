/*
 * Checks that FitToWidth returns text of exactly the given width, padding with spaces on the right
 * or cutting the end. It gives an empty string for zero or negative widths and counts characters
 * rather than UTF-8 bytes.
 */
#include "common/eeg/FitToWidth.h"

#include <QtTest>

class TestFitToWidth : public QObject
{
    Q_OBJECT

private slots:
    void textTakesExactlyTheWidth_data();
    void textTakesExactlyTheWidth();
};

void TestFitToWidth::textTakesExactlyTheWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("padded") << "ab" << 5 << "ab   ";
    QTest::newRow("exact") << "abcde" << 5 << "abcde";
    QTest::newRow("cut") << "abcdefgh" << 5 << "abcde";
    QTest::newRow("empty") << "" << 3 << "   ";
    QTest::newRow("zero width") << "abc" << 0 << "";
    QTest::newRow("negative width") << "abc" << -4 << "";
    // Four Cyrillic letters take eight UTF-8 bytes but only four characters, so two spaces are
    // added.
    QTest::newRow("Cyrillic counts characters") << QString::fromUtf8("Пётр") << 6 << QString::fromUtf8("Пётр  ");
}

void TestFitToWidth::textTakesExactlyTheWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, fitted);
    QCOMPARE(FitToWidth(text, width), fitted);
}

QTEST_GUILESS_MAIN(TestFitToWidth)
#include "tst_fittowidth.moc"
