/*
 * Data-driven checks of the colour text helpers. ColorToHexString must write '#' and two
 * upper-case hex digits per channel, dropping alpha. HexStringToColor and HexStringToRgb must
 * parse the text after its first character into an opaque colour, and ColorToRgbString must write
 * decimal channels. Each _data slot fills a table that QtTest runs its paired slot over, once per
 * row.
 */
#include "engine/styling/ColorHelpers.h"

#include <QtTest>

class TestColorHelpers : public QObject
{
    Q_OBJECT

private slots:
    void colorToHexStringWritesTwoUpperCaseDigitsPerChannel_data();
    void colorToHexStringWritesTwoUpperCaseDigitsPerChannel();
    void hexStringToColorReadsAfterTheFirstCharacter_data();
    void hexStringToColorReadsAfterTheFirstCharacter();
    void hexStringToRgbIsOpaque_data();
    void hexStringToRgbIsOpaque();
    void colorToRgbStringWritesDecimalChannels_data();
    void colorToRgbStringWritesDecimalChannels();
};

void TestColorHelpers::colorToHexStringWritesTwoUpperCaseDigitsPerChannel_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    // Channel 5 must pad to '05' and channel 0 to '00', so every channel takes exactly two digits.
    QTest::newRow("small channels padded") << QColor(5, 0, 255) << "#0500FF";
    QTest::newRow("black") << QColor(0, 0, 0) << "#000000";
    QTest::newRow("scheme background") << QColor(0x94, 0xB2, 0xD6) << "#94B2D6";
    // The alpha 0x40 must not appear; the text stays seven characters long.
    QTest::newRow("alpha dropped") << QColor(0x12, 0xAB, 0x0F, 0x40) << "#12AB0F";
}

void TestColorHelpers::colorToHexStringWritesTwoUpperCaseDigitsPerChannel()
{
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(ColorToHexString(color), text);
}

void TestColorHelpers::hexStringToColorReadsAfterTheFirstCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("red") << "#ff0000" << 255 << 0 << 0;
    QTest::newRow("upper case") << "#94B2D6" << 0x94 << 0xB2 << 0xD6;
    // Reading starts after the first character whatever it is, so 'ff0000' is read as 'f0000',
    // that is 0x0F0000, which gives red 15.
    QTest::newRow("no sign loses first digit") << "ff0000" << 15 << 0 << 0;
    // Text that does not parse is expected to give 0 in every channel, though alpha must still be
    // 255.
    QTest::newRow("not hexadecimal") << "#zz00gg" << 0 << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0 << 0;
    // The row with a leading 7F must keep the last six digits, while the row below with a leading
    // FF must give black. The leading byte decides only whether parsing succeeds, never the alpha.
    QTest::newRow("eight digits that fit keep last six") << "#7F123456" << 0x12 << 0x34 << 0x56;
    QTest::newRow("eight digits too large") << "#FF123456" << 0 << 0 << 0;
}

void TestColorHelpers::hexStringToColorReadsAfterTheFirstCharacter()
{
    QFETCH(QString, text);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const QColor color = HexStringToColor(text);
    QCOMPARE(color.red(), red);
    QCOMPARE(color.green(), green);
    QCOMPARE(color.blue(), blue);
    // Every row, failed parses included, must come back fully opaque.
    QCOMPARE(color.alpha(), 255);
}

void TestColorHelpers::hexStringToRgbIsOpaque_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("rgb");
    QTest::newRow("scheme background") << "#94B2D6" << quint32(0xFF94B2D6);
    QTest::newRow("black") << "#000000" << quint32(0xFF000000);
    // '#hello' does not parse and still gives opaque black, 0xFF000000.
    QTest::newRow("garbage") << "#hello" << quint32(0xFF000000);
}

void TestColorHelpers::hexStringToRgbIsOpaque()
{
    QFETCH(QString, text);
    QFETCH(quint32, rgb);
    QCOMPARE(HexStringToRgb(text), rgb);
    // Cross-checks both parse paths: the packed value turned back into a QColor must print the
    // same hex text as the QColor path. toUpper normalises only the left side.
    QCOMPARE(ColorToHexString(QColor::fromRgb(HexStringToRgb(text))).toUpper(),
             ColorToHexString(HexStringToColor(text)));
}

void TestColorHelpers::colorToRgbStringWritesDecimalChannels_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    // The channels 0x94, 0xB2 and 0xD6 must print as 148, 178 and 214, each separated by a comma
    // and a space.
    QTest::newRow("scheme background") << QColor::fromRgb(0xFF94B2D6) << "rgb(148, 178, 214)";
    QTest::newRow("black") << QColor(0, 0, 0) << "rgb(0, 0, 0)";
    QTest::newRow("white") << QColor(255, 255, 255) << "rgb(255, 255, 255)";
    QTest::newRow("alpha dropped") << QColor(1, 20, 255, 0x10) << "rgb(1, 20, 255)";
}

void TestColorHelpers::colorToRgbStringWritesDecimalChannels()
{
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(ColorToRgbString(color), text);
}

QTEST_GUILESS_MAIN(TestColorHelpers)
#include "tst_colorhelpers.moc"
