// Renders the memory game's drawn pictures as the PNG files the console's picture calibration
// shows: <set>_<n>_1 and _3 as drawn, _2 and _4 their flashed looks (lightened, with a bright
// frame). Run at build time: render_memory_pictures <folder of the SVG files> <output folder>;
// also writes memory.qrc there, listing every file under PICTURES/memory/.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Every picture is read as a Side by Side square, and the flashed frame is sized to fit that
// square.
constexpr int Side = 150;

QImage flashedLook(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    // Lighter where the picture is drawn, the transparent parts stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(out.rect(), QColor(255, 255, 255, 110));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // An 8-pixel pen centred on a rectangle inset by 4 pixels keeps the whole frame inside the
    // 150-pixel square.
    painter.setPen(QPen(QColor(255, 215, 0), 8));
    painter.drawRoundedRect(QRectF(4, 4, Side - 8, Side - 8), 15, 15);
    return out;
}

bool savePng(const QImage& image, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no half-written PNG.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong usage, and 1 means any read or write failure, after which the
    // remaining pictures are not rendered.
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_memory_pictures <svg folder> <output folder>\n");
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }

    QString qrc;
    QTextStream list(&qrc);
    list << "<RCC>\n    <qresource prefix=\"/\">\n";
    const struct
    {
        const char* prefix;
        int count;
    } sets[] = {{"F", 34}, {"A", 22}};
    for (const auto& set : sets) {
        for (int n = 1; n <= set.count; ++n) {
            // Looks 1 and 3 are the drawn sources, and each one's flashed copy is saved under the
            // next number, 2 or 4.
            for (int look : {1, 3}) {
                const QString name = QStringLiteral("%1_%2_%3").arg(QLatin1String(set.prefix)).arg(n).arg(look);
                QImageReader reader(source.filePath(name + QStringLiteral(".svg")));
                reader.setScaledSize(QSize(Side, Side));
                const QImage picture = reader.read();
                if (picture.isNull()) {
                    std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(reader.fileName()),
                                 qPrintable(reader.errorString()));
                    return 1;
                }
                const QString flashName =
                    QStringLiteral("%1_%2_%3").arg(QLatin1String(set.prefix)).arg(n).arg(look + 1);
                if (!savePng(picture, output.filePath(name + QStringLiteral(".png")))
                    || !savePng(flashedLook(picture), output.filePath(flashName + QStringLiteral(".png")))) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                    return 1;
                }
                for (const QString& file : {name, flashName})
                    list << "        <file alias=\"PICTURES/memory/" << file << ".png\">" << file << ".png</file>\n";
            }
        }
    }
    list << "    </qresource>\n</RCC>\n";
    list.flush();
    QSaveFile file(output.filePath(QStringLiteral("memory.qrc")));
    // The resource list is written only after every PNG succeeded, so it never names a missing
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(qrc.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "cannot write memory.qrc\n");
        return 1;
    }
    return 0;
}
