#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class CLogger;

// The four smileys of the chat history, recoloured into the scheme's text colour and saved as
// "temp/smile1.png" ... "temp/smile4.png" for the chat screens. Prepared once by the chat
// client's main window.
class SmileyPictures
{
public:
    static constexpr int Count = 4;

    // Every pixel that is not fully transparent becomes the colour, made opaque.
    static QImage recolour(const QImage& picture, const QColor& colour);

    // sourcePattern holds "%1" for the number 1-4. False when a picture could not be read or saved.
    static bool prepare(const QString& workDir, const QColor& colour, CLogger* logger,
                        const QString& sourcePattern = QStringLiteral(":/PICTURES/smile_%1_black.png"));
};
