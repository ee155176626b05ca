#include "ProgramFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

static void initFontResources()
{
    Q_INIT_RESOURCE(fonts);
}

bool ProgramFont::load()
{
    initFontResources();
    const int regular = QFontDatabase::addApplicationFont(QStringLiteral(":/FONTS/DejaVuSans.ttf"));
    const int bold = QFontDatabase::addApplicationFont(QStringLiteral(":/FONTS/DejaVuSans-Bold.ttf"));
    if (regular < 0 || bold < 0)
        return false;
    // Every Text of the screens inherits the application font, so captions in any layout
    // language render in the same face without naming it in QML.
    QFont font = QGuiApplication::font();
    font.setFamily(family());
    QGuiApplication::setFont(font);
    return true;
}

QString ProgramFont::family()
{
    return QStringLiteral("DejaVu Sans");
}
