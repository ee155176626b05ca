/*
 * Flushes Qt's buffer into the descriptor, then fdatasyncs it; false if any step fails.
 */
#include "common/platform/FileSync.h"

#include <QFileDevice>

#include <unistd.h>

bool FileSync::ToDisk(QFileDevice& file)
{
    if (!file.isOpen() || !file.flush())
        return false;
    const int handle = file.handle();
    if (handle < 0)
        return false;
    return ::fdatasync(handle) == 0;
}
