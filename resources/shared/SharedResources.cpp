/*
 * Registers the compiled-in shared resource bundle with Qt; load() has no failure to report.
 */
#include "SharedResources.h"

#include <QtGlobal>

static void initSharedResources()
{
    Q_INIT_RESOURCE(shared);
}

void SharedResources::load()
{
    initSharedResources();
}
