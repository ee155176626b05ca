#pragma once

#include <QString>

// Turns the serial port named in the configuration into the device path to open: "COMn"
// (the Windows name the configuration keeps) becomes the n-th serial device of this
// machine, an absolute path is taken as it is.
class SerialPortName
{
public:
    // Empty when the name is neither "COMn" with n >= 1 nor an absolute path, so a bad
    // configuration never opens a file it did not name.
    static QString Resolve(const QString& configured, const QString& deviceFolder = QStringLiteral("/dev"));
    // "COM" followed by the number, as the device classes build it.
    static QString ComName(int number);
};
