// CustomScreens/<name>: a custom screen's file as the chat client's custom screen and the
// console's designer read it, the names in it resolved as the screen resolves them before
// opening a file or a picture, and the designer's save of what it read.

#include "fuzz/FuzzSupport.h"

#include "client/screens/CustomScreenFile.h"
#include "common/config/CustomScreenXml.h"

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

    // What the designer read, it writes; reading that again gives the same screen.
    CustomScreenDocument document;
    QBuffer in(&bytes);
    document.read(&in);
    QByteArray saved;
    QBuffer out(&saved);
    if (!document.write(&out))
        std::abort();
    out.close();
    CustomScreenDocument again;
    QBuffer back(&saved);
    again.read(&back);
    if (!again.problems.isEmpty() || again.buttons.size() != document.buttons.size()
        || again.frame.rows != document.frame.rows || again.frame.cols != document.frame.cols
        || again.frame.imagesOpacity != document.frame.imagesOpacity)
        std::abort();
    for (int i = 0; i < document.buttons.size(); ++i) {
        const CCustomButton& a = document.buttons.at(i);
        const CCustomButton& b = again.buttons.at(i);
        if (a.id != b.id || a.visible != b.visible || a.name != b.name || a.message != b.message
            || a.contactId != b.contactId)
            std::abort();
    }
    return 0;
}
