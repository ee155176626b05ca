/*
 * Checks how LinuxSerialPortCatalogue names a device file. Each row writes empty device files into
 * a temporary directory. Describe is then given one file's path, the description "adapter" and a
 * manufacturer, and every field of the returned entry is compared. The rows show the rule: ttyUSB
 * and ttyACM devices take the COM name of their number plus one. A ttyS port takes its COM name
 * only when no adapter already holds that number, and other terminals keep their file name.
 */
#include "common/platform/LinuxSerialPortCatalogue.h"
#include "support/TempWorkDir.h"

#include <QtTest>

class TestLinuxSerialPortCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void portsAreNamedAsTheConfigurationNamesThem_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");

        // Worked case: ttyUSB0 holds COM1 and ttyACM1 holds COM2. So ttyS0 and ttyS1 keep their
        // file names, while ttyS2 becomes COM3.
        const QStringList some = {"ttyUSB0", "ttyACM1", "ttyS0", "ttyS1", "ttyS2"};
        QTest::newRow("first adapter") << some << "ttyUSB0" << "FTDI" << "COM1" << "USB Serial Port";
        // Only one manufacturer value turns the description into "USB Serial Port"; another keeps
        // the "adapter" passed in.
        QTest::newRow("other maker keeps its description") << some << "ttyUSB0" << "Prolific" << "COM1" << "adapter";
        // ttyACM1 takes COM2 even though no ttyUSB1 exists.
        QTest::newRow("ACM without an adapter of its number") << some << "ttyACM1" << "" << "COM2" << "adapter";
        QTest::newRow("built-in port hidden by an adapter") << some << "ttyS0" << "" << "ttyS0" << "adapter";
        QTest::newRow("built-in port hidden by an ACM port") << some << "ttyS1" << "" << "ttyS1" << "adapter";
        QTest::newRow("built-in port") << some << "ttyS2" << "" << "COM3" << "adapter";
        // A device that is neither ttyUSB, ttyACM nor ttyS keeps its file name as its name, yet
        // its description still changes with the manufacturer.
        QTest::newRow("other kind of terminal") << QStringList{"rfcomm0"} << "rfcomm0" << "FTDI" << "rfcomm0" << "USB Serial Port";
    }

    void portsAreNamedAsTheConfigurationNamesThem()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, port);
        QFETCH(QString, manufacturer);
        QFETCH(QString, name);
        QFETCH(QString, description);
        TempWorkDir dir;
        for (const QString& device : devices)
            QVERIFY(dir.write(device, QByteArray()));
        // The catalogue reads the temporary directory, so each row sees only the files just
        // written.
        const SerialPortEntry entry = LinuxSerialPortCatalogue(dir.path()).Describe(dir.filePath(port), "adapter", manufacturer);
        QCOMPARE(entry.name, name);
        // location is always the full path passed in, whatever name is chosen.
        QCOMPARE(entry.location, dir.filePath(port));
        QCOMPARE(entry.description, description);
        QCOMPARE(entry.manufacturer, manufacturer);
    }

    // What this machine lists is named the same way; a machine without ports lists none.
    void systemPortsAreListed()
    {
        // Only checks that fields are filled, since the real list differs from machine to machine.
        const QList<SerialPortEntry> ports = SerialPortCatalogue::System()->AvailablePorts();
        for (const SerialPortEntry& port : ports) {
            QVERIFY(!port.location.isEmpty());
            QVERIFY(!port.name.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestLinuxSerialPortCatalogue)
#include "tst_linuxserialportcatalogue.moc"
