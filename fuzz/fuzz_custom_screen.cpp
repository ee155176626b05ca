// CustomScreens/<name>: a custom screen's file as the chat client's custom screen reads it, and
// the names in it resolved as the screen resolves them before opening a file or a picture.

#include "fuzz/FuzzSupport.h"

#include "client/screens/CustomScreenFile.h"

#include <QBuffer>
#include <QDir>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = FuzzSupport::Bytes(data, size);
    QBuffer file(&bytes);
    CustomScreenFile screen;
    screen.read(&file);
    // A grid that is built is never larger than the cap.
    if (screen.gridAllowed()
        && (screen.rows < 0 || screen.cols < 0 || screen.rows > CustomScreenFile::MaxGridSide
            || screen.cols > CustomScreenFile::MaxGridSide))
        std::abort();
    // Whatever a cell names, what it resolves to stays inside the folder.
    const QString folder = QStringLiteral("/screens/CustomScreens");
    for (const CCustomButton& button : screen.buttons) {
        for (const QString& name : {button.load_screen, button.image, button.image_flashed}) {
            const QString path = resolveCustomScreenName(folder, name);
            if (!path.isEmpty() && !QDir::cleanPath(path).startsWith(folder + QLatin1Char('/')))
                std::abort();
        }
    }
    return 0;
}
