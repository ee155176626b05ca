// The display's part in an acquisition's start and stop. Until the device's screen is driven,
// an acquisition has no status page to keep and nothing to blank.
#include "QzdDevice.h"

namespace qzd {

void CQZD::StartDisplay()
{
}

void CQZD::EndDisplay()
{
}

void CQZD::BlankScreen()
{
}

} // namespace qzd
