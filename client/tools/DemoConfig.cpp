// Writes a configuration for trying the chat client on one machine: EEG, server and
// classifier emulated, so cells are chosen by click. Used by scripts/run-client.
#include "common/config/ProgramConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s WORKING_FOLDER\n", qPrintable(args.value(0)));
        return 2;
    }
    if (!QDir().mkpath(args.at(1)) || !QDir::setCurrent(args.at(1))) {
        std::fprintf(stderr, "cannot use the folder %s\n", qPrintable(args.at(1)));
        return 1;
    }
    ProgramConfig config;
    config.ResetToDefaults(true);
    config.m_EegEmulator = 1;
    config.m_WebEmulator = 1;
    config.m_ClassificationEmulator = 1;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    if (!config.Save(QStringLiteral("config.cfg"))) {
        std::fprintf(stderr, "cannot write the configuration in %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
