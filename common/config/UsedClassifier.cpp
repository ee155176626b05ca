#include "common/config/UsedClassifier.h"

#include "common/services/CLogger.h"

#include <QDir>
#include <QFile>

const char* const UsedClassifier::DefaultUrl = "http://127.0.0.1:8095/classify";

QString UsedClassifier::read(const QString& workDir, CLogger* logger)
{
    QString url = QString::fromLatin1(DefaultUrl);
    QFile file(workDir + QDir::separator() + QStringLiteral("used_classificator.txt"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The console writes the address with a line end, which must not become part of the URL.
        url = QString::fromUtf8(file.readAll()).trimmed();
        if (logger)
            CLogger::Info(logger, "Загрузили используемый классификатор из файла, classificatorHost=%s\n",
                          url.toUtf8().constData());
    }
    if (logger)
        CLogger::Info(logger, "Используемый классификатор: %s\n", url.toUtf8().constData());
    return url;
}
