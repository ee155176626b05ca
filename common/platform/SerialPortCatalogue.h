#pragma once

#include <QList>
#include <QString>

#include <memory>

// One serial port as the port search sees it.
struct SerialPortEntry
{
    QString name;          // "COMn", the name the configuration uses
    QString location;      // what to open
    QString description;
    QString manufacturer;
    QString serialNumber;
    bool busy = false;
};

// The serial ports of this machine, for the devices that look for their headset's adapter.
class SerialPortCatalogue
{
public:
    virtual ~SerialPortCatalogue() = default;
    virtual QList<SerialPortEntry> AvailablePorts() const = 0;

    // The catalogue of this machine's real ports.
    static std::shared_ptr<SerialPortCatalogue> System();
};
