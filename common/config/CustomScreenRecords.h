#pragma once

#include <QMetaType>
#include <QString>

// One cell of a custom screen: its caption, pictures and what choosing it does. Pictures are
// names of files in CustomScreens/Images; load_screen is "no screen", "main" or a screen file
// relative to CustomScreens.
struct CCustomButton
{
    bool visible = true;
    int id = -1;
    QString name;
    QString image;
    QString image_flashed;
    QString message;
    QString load_screen = QStringLiteral("no screen");
    qint64 contactId = 0;
    // Kind as the server gives it (1 open chat, 2 chat, 3 contact); -1 for none.
    int contactType = -1;
};

// The frame of one custom screen: matrix, cell size and margins in the 1920 x 1080 reference
// area, flashing mode and picture opacity.
struct CustomScreenInfo
{
    // Relative to CustomScreens, written with "/".
    QString fileName = QStringLiteral("CustomScreen.xml");
    bool singleFlashing = false;
    // Kept as the text it was read or given as; users parse it with a decimal point.
    QString imagesOpacity = QStringLiteral("0.5");
    int rows = 4;
    int cols = 4;
    int buttonWidth = 250;
    int buttonHeight = 100;
    int screenOffsetX = 200;
    int screenOffsetY = 100;

    // The opacity as a number; text that is no number gives 0.
    float opacity() const;
};

Q_DECLARE_METATYPE(CCustomButton)
Q_DECLARE_METATYPE(CustomScreenInfo)

// Registers both records for queued signals and QVariant; safe to call more than once.
void RegisterCustomScreenTypes();
