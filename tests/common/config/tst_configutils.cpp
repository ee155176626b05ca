/*
 * Checks ConfigUtils's binary forms for integers and strings. A UTF-16 string is written as a
 * big-endian 32-bit count of 16-bit units, the terminating zero included, followed by the units in
 * big-endian order. A Base64 string is written as a big-endian byte count followed by the Base64
 * of the UTF-8 text. The readers report through their int out-parameter how many bytes they used.
 * The hostile rows check that cut, negative or huge counts yield only the readable part, and that
 * the bytes reported never go past the data.
 */
#include "common/config/ConfigUtils.h"

#include <QtTest>

class TestConfigUtils : public QObject
{
    Q_OBJECT

private slots:
    void utf16FormBytes_data();
    void utf16FormBytes();
    void utf16ReadsCutAndHostileData_data();
    void utf16ReadsCutAndHostileData();
    void base64RoundTripAndEmpty();
    void base64ReadsCutAndHostileData_data();
    void base64ReadsCutAndHostileData();
    void readIntIsBigEndian();
};

void TestConfigUtils::utf16FormBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // "ab" is a count of 3 (two units and the zero), then 0061 0062 0000: ten bytes in all.
    QTest::newRow("ab") << QStringLiteral("ab") << QByteArray::fromHex("00000003006100620000");
    // An empty string still writes a count of 1 and the zero unit.
    QTest::newRow("empty") << QString() << QByteArray::fromHex("000000010000");
    QTest::newRow("a with diaeresis") << QStringLiteral("\u00e4") << QByteArray::fromHex("0000000200e40000");
    QTest::newRow("cyrillic") << QStringLiteral("\u0416") << QByteArray::fromHex("0000000204160000");
}

void TestConfigUtils::utf16FormBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QByteArray out;
    ConfigUtils::WriteUtf16String(&out, text);
    QCOMPARE(out, bytes);
    int consumed = -1;
    // The appended tail must be left unread: consumed equals the written size, not the buffer's
    // size.
    QCOMPARE(ConfigUtils::ReadUtf16String(out + "tail", &consumed), text);
    QCOMPARE(consumed, bytes.size());
}

void TestConfigUtils::utf16ReadsCutAndHostileData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("consumed");
    // Three bytes cannot hold the count, so nothing is used.
    QTest::newRow("no count") << QByteArray::fromHex("000000") << QString() << 0;
    QTest::newRow("zero count") << QByteArray::fromHex("00000000ffff") << QString() << 4;
    // A count of -1 uses only the four count bytes.
    QTest::newRow("negative count") << QByteArray::fromHex("ffffffff0041") << QString() << 4;
    // A count of 4 covers 0061 0000 0062 0000, so 4+8 = 12 bytes are used although the text stops
    // at the first zero; the final 00ff is not read.
    QTest::newRow("nul in the middle keeps the full count")
        << QByteArray::fromHex("00000004006100000062000000ff") << QStringLiteral("a") << 12;
    // A count of 10 asks for 20 bytes but only four follow; both whole units are read, 8 bytes in
    // all.
    QTest::newRow("units cut short") << QByteArray::fromHex("0000000a00610062") << QStringLiteral("ab") << 8;
    // The lone 00 after 0061 is half a unit: it is counted as used (7 bytes) but adds no
    // character.
    QTest::newRow("odd trailing byte") << QByteArray::fromHex("00000005006100") << QStringLiteral("a") << 7;
    // 0x7fffffff units times 2 bytes exceeds an int; reading stops at the end of the data, after 8
    // bytes.
    QTest::newRow("count whose bytes overflow an int")
        << QByteArray::fromHex("7fffffff00610062") << QStringLiteral("ab") << 8;
}

void TestConfigUtils::utf16ReadsCutAndHostileData()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QFETCH(int, consumed);
    int got = -1;
    QCOMPARE(ConfigUtils::ReadUtf16String(data, &got), text);
    QCOMPARE(got, consumed);
}

void TestConfigUtils::base64RoundTripAndEmpty()
{
    QByteArray out;
    ConfigUtils::WriteBase64String(&out, QString());
    // An empty string writes a zero count and no bytes.
    QCOMPARE(out, QByteArray::fromHex("00000000"));
    out.clear();
    const QString login = QStringLiteral("Jürgen Пётр");
    ConfigUtils::WriteBase64String(&out, login);
    const QByteArray encoded = login.toUtf8().toBase64();
    QCOMPARE(out.mid(4), encoded);
    // The count is the Base64 length, not the UTF-8 length or the character count.
    QCOMPARE(ConfigUtils::ReadInt(out), encoded.size());
    int consumed = 0;
    QCOMPARE(ConfigUtils::ReadBase64String(out, &consumed), login);
    QCOMPARE(consumed, out.size());
}

void TestConfigUtils::base64ReadsCutAndHostileData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("consumed");
    QTest::newRow("no count") << QByteArray("\0\0", 2) << QString() << 0;
    // 0x80000000 is negative as a signed count: the text is empty and only the count is used.
    QTest::newRow("negative count") << QByteArray::fromHex("80000000") + "YWJj" << QString() << 4;
    // The count is 16, but only "YWJj" follows; the four bytes present decode to "abc".
    QTest::newRow("bytes cut short") << QByteArray::fromHex("00000010") + "YWJj" << QStringLiteral("abc") << 8;
    QTest::newRow("huge count") << QByteArray::fromHex("7fffffff") + "YWJj" << QStringLiteral("abc") << 8;
}

void TestConfigUtils::base64ReadsCutAndHostileData()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QFETCH(int, consumed);
    int got = -1;
    QCOMPARE(ConfigUtils::ReadBase64String(data, &got), text);
    QCOMPARE(got, consumed);
}

void TestConfigUtils::readIntIsBigEndian()
{
    QCOMPARE(ConfigUtils::ReadInt(QByteArray::fromHex("00000013")), 19);
    QCOMPARE(ConfigUtils::ReadInt(QByteArray::fromHex("fffffffe")), -2);
    // Fewer than four bytes read as 0.
    QCOMPARE(ConfigUtils::ReadInt(QByteArray::fromHex("0102")), 0);
    QByteArray out;
    ConfigUtils::WriteInt(&out, 0x01020304);
    QCOMPARE(out, QByteArray::fromHex("01020304"));
}

QTEST_GUILESS_MAIN(TestConfigUtils)
#include "tst_configutils.moc"
