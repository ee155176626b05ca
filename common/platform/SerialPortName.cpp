#include "common/platform/SerialPortName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString SerialPortName::Resolve(const QString& configured, const QString& deviceFolder)
{
    const QString name = configured.trimmed();
    if (QDir::isAbsolutePath(name))
        return name;

    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]{0,3})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(name);
    if (!match.hasMatch())
        return {};

    // COM1 is the first port: USB adapters (the headsets) come first, then built-in ports,
    // which keep Wine's COMn = ttyS(n-1) when nothing else is there.
    const int index = match.captured(1).toInt() - 1;
    const QDir folder(deviceFolder);
    for (const char* prefix : {"ttyUSB", "ttyACM"}) {
        const QString path = folder.filePath(QLatin1String(prefix) + QString::number(index));
        if (QFileInfo::exists(path))
            return path;
    }
    return folder.filePath(QStringLiteral("ttyS") + QString::number(index));
}

QString SerialPortName::ComName(int number)
{
    return QStringLiteral("COM") + QString::number(number);
}
