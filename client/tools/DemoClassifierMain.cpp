// The demo classification service of scripts/run-client: answers the chat client's classifier
// link on 127.0.0.1 and chooses a flashed cell every few flash cycles. Prints the port it bound,
// then one line per answer.
#include "client/tools/DemoClassifier.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <cstdio>

namespace {

// Flushes after each line so that a reader on a pipe sees the port and each answer as soon as it
// is printed, not when the buffer fills.
void printLine(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

// Exits with 2 on a bad option value, with 1 when no port can be bound or the port file cannot be
// written, and otherwise runs the event loop.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Answers the chat client's classifier datagrams on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("UDP port to listen on; a free one when it is taken (default 8090)."),
        QStringLiteral("port"), QString::number(DemoClassifier::DefaultPort));
    const QCommandLineOption everyOption(QStringLiteral("choose-every"),
                                         QStringLiteral("Flash cycles before a flashed cell is chosen; 0 never "
                                                        "chooses (default 8)."),
                                         QStringLiteral("cycles"), QString::number(DemoClassifier::DefaultChooseEvery));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                            QStringLiteral("File to write the bound port into."),
                                            QStringLiteral("file"));
    parser.addOptions({portOption, everyOption, portFileOption});
    // process() handles --help itself and stops the program on unknown options before any value is
    // read here.
    parser.process(app);

    bool portOk = false;
    // toUInt refuses negative numbers and text; the 65535 bound is checked separately because a
    // uint holds more.
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool everyOk = false;
    const int every = parser.value(everyOption).toInt(&everyOk);
    if (!portOk || port > 65535 || !everyOk || every < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }

    DemoClassifier classifier(every);
    // listen() falls back to a port the system chooses, so port() below may differ from the one
    // asked for.
    if (!classifier.listen(quint16(port))) {
        std::fprintf(stderr, "cannot bind a UDP port on 127.0.0.1\n");
        return 1;
    }
    if (parser.isSet(portFileOption)) {
        // QSaveFile writes to a temporary file and renames it on commit, so a reader of the port
        // file never sees half a number.
        QSaveFile file(parser.value(portFileOption));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(QByteArray::number(classifier.port()) + '\n') < 0 || !file.commit()) {
            std::fprintf(stderr, "cannot write the port to %s\n", qPrintable(parser.value(portFileOption)));
            return 1;
        }
    }
    printLine(QStringLiteral("demo classifier on 127.0.0.1:%1, choosing %2")
                  .arg(classifier.port())
                  .arg(every > 0 ? QStringLiteral("a flashed cell every %1 cycles").arg(every)
                                 : QStringLiteral("nothing")));
    // From here on, every answered line goes to stdout through printLine while the event loop
    // runs.
    QObject::connect(&classifier, &DemoClassifier::answered, &printLine);
    return app.exec();
}
