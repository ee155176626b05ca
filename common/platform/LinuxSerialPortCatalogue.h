#pragma once

#include "common/platform/SerialPortCatalogue.h"

// The ports Qt lists, named as the Windows machines of the headsets name them: each by the
// "COMn" that SerialPortName resolves to it, and an FTDI adapter described as the Windows
// driver describes it, so that the devices' port filters work unchanged.
class LinuxSerialPortCatalogue : public SerialPortCatalogue
{
public:
    explicit LinuxSerialPortCatalogue(const QString& deviceFolder = QStringLiteral("/dev"));

    QList<SerialPortEntry> AvailablePorts() const override;

    // The entry of one port found at `location` (whatever Qt reports for it otherwise).
    SerialPortEntry Describe(const QString& location, const QString& description, const QString& manufacturer) const;

private:
    QString m_DeviceFolder;
};
