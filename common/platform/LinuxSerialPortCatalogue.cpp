/*
 * Builds the port list from QSerialPortInfo, passing each port through Describe. Describe replaces
 * FTDI descriptions and gives ttyUSB, ttyACM and ttyS devices their COM name when SerialPortName
 * resolves that name in the device folder to the same canonical file.
 */
#include "common/platform/LinuxSerialPortCatalogue.h"

#include "common/platform/SerialPortName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>

// On this build the system catalogue is the Linux one, reading the default /dev folder.
std::shared_ptr<SerialPortCatalogue> SerialPortCatalogue::System()
{
    return std::make_shared<LinuxSerialPortCatalogue>();
}

LinuxSerialPortCatalogue::LinuxSerialPortCatalogue(const QString& deviceFolder)
    : m_DeviceFolder(deviceFolder)
{
}

QList<SerialPortEntry> LinuxSerialPortCatalogue::AvailablePorts() const
{
    QList<SerialPortEntry> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        SerialPortEntry entry = Describe(info.systemLocation(), info.description(), info.manufacturer());
        entry.serialNumber = info.serialNumber();
        entry.busy = info.isBusy();
        ports.append(entry);
    }
    return ports;
}

SerialPortEntry LinuxSerialPortCatalogue::Describe(const QString& location, const QString& description,
                                                   const QString& manufacturer) const
{
    SerialPortEntry entry;
    entry.location = location;
    entry.description = description;
    entry.manufacturer = manufacturer;
    if (manufacturer == QLatin1String("FTDI"))
        entry.description = QStringLiteral("USB Serial Port");

    // ttyUSBk, ttyACMk and ttySk can only be COM(k+1); it is their name when that name leads
    // back to them, otherwise (a ttyS hidden by an adapter) the port keeps its own name.
    entry.name = QFileInfo(location).fileName();
    // Capping at four digits keeps toInt() in range; static, so the pattern is compiled once.
    static const QRegularExpression tty(QStringLiteral("^tty(?:USB|ACM|S)([0-9]{1,4})$"));
    const auto match = tty.match(entry.name);
    if (match.hasMatch()) {
        // For example, ttyUSB0 gives COM1 and ttyS3 gives COM4.
        const QString com = SerialPortName::ComName(match.captured(1).toInt() + 1);
        const QString resolved = SerialPortName::Resolve(com, m_DeviceFolder);
        const QString target = QFileInfo(location).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, so the empty checks stop two
        // missing files from counting as a match.
        if (!resolved.isEmpty() && !target.isEmpty() && QFileInfo(resolved).canonicalFilePath() == target)
            entry.name = com;
    }
    return entry;
}
