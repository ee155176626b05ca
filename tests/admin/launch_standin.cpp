// Stands in for the chat client or the game in the console's launch tests: writes the
// directory it was started in and its arguments, one a line, to "<its own name>.launched" beside
// itself.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList lines;
    lines << QDir::currentPath();
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i)
        lines << arguments.at(i);
    QSaveFile file(QCoreApplication::applicationFilePath() + QStringLiteral(".launched"));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    return file.commit() ? 0 : 1;
}
