// Writes a configuration for trying the chat client on one machine: EEG and server emulated,
// the classifier on 127.0.0.1 at the given port (the demo classifier). A configuration already
// in the folder keeps its other settings. Used by scripts/run-client.
#include "common/config/ProgramConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUdpSocket>
#include <cstdio>

namespace {

// The client's own UDP port for the classifier's replies: the configured one, or a free one
// when another program holds it, since a client that cannot bind it never hears a reply.
int freeLocalPort(const QString& host, int port)
{
    const QHostAddress address(host);
    QUdpSocket probe;
    if (port > 0 && port <= 65535 && probe.bind(address, quint16(port), QUdpSocket::DontShareAddress))
        return port;
    QUdpSocket other;
    if (!other.bind(address, 0, QUdpSocket::DontShareAddress))
        return port;
    std::printf("UDP port %d is taken: the client listens on %d\n", port, int(other.localPort()));
    return other.localPort();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool portOk = true;
    const int port = args.size() == 3 ? args.at(2).toInt(&portOk) : 8090;
    if (args.size() < 2 || args.size() > 3 || !portOk || port < 1 || port > 65535) {
        std::fprintf(stderr, "usage: %s WORKING_FOLDER [CLASSIFIER_PORT]\n", qPrintable(args.value(0)));
        return 2;
    }
    if (!QDir().mkpath(args.at(1)) || !QDir::setCurrent(args.at(1))) {
        std::fprintf(stderr, "cannot use the folder %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString file = QStringLiteral("config.cfg");
    ProgramConfig config;
    if (!QFileInfo::exists(file) || !config.Load(file)) {
        config.ResetToDefaults(true);
        config.m_EegEmulator = 1;
        config.m_WebEmulator = 1;
        config.m_ClassificationEmulator = 1;
        config.m_EegAddress = QStringLiteral("127.0.0.1");
    }
    config.m_UseHTTP = 0;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ClassificatorPort = port;
    config.m_ChatPort = freeLocalPort(config.m_ChatIp, config.m_ChatPort);
    if (!config.Save(file)) {
        std::fprintf(stderr, "cannot write the configuration in %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
