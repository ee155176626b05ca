#include "client/SmileyPictures.h"

#include "common/services/CLogger.h"

#include <QDir>
#include <QSaveFile>

QImage SmileyPictures::recolour(const QImage& picture, const QColor& colour)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    QColor opaque = colour;
    opaque.setAlpha(255);
    const QRgb value = opaque.rgba();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (line[x] > 0xFFFFFFu)
                line[x] = value;
        }
    }
    return out;
}

bool SmileyPictures::prepare(const QString& workDir, const QColor& colour, CLogger* logger,
                             const QString& sourcePattern)
{
    const QString folder = workDir + QStringLiteral("/temp");
    QDir().mkpath(folder);
    bool all = true;
    for (int i = 1; i <= Count; ++i) {
        const QString source = sourcePattern.arg(i);
        QImage picture(source);
        const QString target = folder + QStringLiteral("/smile") + QString::number(i) + QStringLiteral(".png");
        QSaveFile file(target);
        const bool ok = !picture.isNull() && file.open(QIODevice::WriteOnly)
                        && recolour(picture, colour).save(&file, "PNG") && file.commit();
        if (!ok) {
            all = false;
            if (logger)
                CLogger::Warning(logger, "Не удалось подготовить смайл %s\n", target.toUtf8().constData());
        }
    }
    return all;
}
