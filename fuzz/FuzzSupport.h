#pragma once

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share. Qt's messages are silenced, since printing them would spend
// the fuzzer's time; a fatal message still aborts, and the fuzzer reports that.
namespace FuzzSupport {

inline void Quiet()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// One application object for the readers that need Qt's event machinery (timers, sockets).
// It is never destroyed: at exit it would go after Qt's own globals and free them twice.
inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    Q_UNUSED(application);
}

// The input without a copy; valid while the fuzzer's buffer is.
inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
}

} // namespace FuzzSupport
