/*
 * Checks SerialPortName::Resolve, which maps a configured port name to a device path inside a
 * given directory, and ComName, which builds a COM name from a number. Each row writes empty
 * device files into a temporary directory. A relative expected name is joined to that directory
 * before comparing, an absolute one is compared as it stands, and an empty one means the name is
 * refused.
 */
#include "common/platform/SerialPortName.h"
#include "support/TempWorkDir.h"

#include <QtTest>

class TestSerialPortName : public QObject
{
    Q_OBJECT

private slots:
    void configuredNamesResolve_data();
    void configuredNamesResolve();
    void comNameOfANumber();
};

void TestSerialPortName::configuredNamesResolve_data()
{
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("resolved");
    // COMn looks for number n-1: with both ttyUSB2 and ttyS2 present, COM3 prefers the USB
    // adapter.
    QTest::newRow("USB adapter first") << QStringList{"ttyUSB2", "ttyS2"} << "COM3" << "ttyUSB2";
    QTest::newRow("ACM adapter") << QStringList{"ttyACM0"} << "COM1" << "ttyACM0";
    // Lower-case "com" is accepted.
    QTest::newRow("built-in port") << QStringList{"ttyS0"} << "com1" << "ttyS0";
    // With no device present, COM12 still resolves to the built-in ttyS11.
    QTest::newRow("nothing there yet") << QStringList{} << "COM12" << "ttyS11";
    QTest::newRow("absolute path as it is") << QStringList{} << "/dev/pts/7" << "/dev/pts/7";
    // Blanks around the name are trimmed.
    QTest::newRow("surrounding blanks") << QStringList{"ttyUSB0"} << " COM1 " << "ttyUSB0";
    // COM0, a bare number, a relative path, a COM name with a path part and an empty name all
    // resolve to an empty string.
    QTest::newRow("COM0") << QStringList{} << "COM0" << "";
    QTest::newRow("bare number") << QStringList{} << "3" << "";
    QTest::newRow("relative path") << QStringList{} << "../etc/passwd" << "";
    QTest::newRow("COM with path") << QStringList{} << "COM1/../x" << "";
    QTest::newRow("empty") << QStringList{} << "" << "";
}

void TestSerialPortName::configuredNamesResolve()
{
    QFETCH(QStringList, devices);
    QFETCH(QString, configured);
    QFETCH(QString, resolved);
    TempWorkDir dir;
    for (const QString& device : devices)
        QVERIFY(dir.write(device, QByteArray()));

    QString expected = resolved;
    if (!resolved.isEmpty() && !resolved.startsWith(QLatin1Char('/')))
        expected = dir.filePath(resolved);
    QCOMPARE(SerialPortName::Resolve(configured, dir.path()), expected);
}

void TestSerialPortName::comNameOfANumber()
{
    QCOMPARE(SerialPortName::ComName(4), QStringLiteral("COM4"));
}

QTEST_GUILESS_MAIN(TestSerialPortName)
#include "tst_serialportname.moc"
