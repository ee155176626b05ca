// temp/electrode_replaces.txt: the operator console's table of electrode replacements, as
// ElectrodeReplaces::load takes it from the file (its first 4096 bytes as UTF-8).

#include "fuzz/FuzzSupport.h"

#include "common/eeg/ElectrodeReplaces.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ElectrodeReplaces replaces;
    replaces.parse(QString::fromUtf8(FuzzSupport::Bytes(data, size).left(4096)), nullptr);
    // Whatever the file held, every position must name a channel the path can index.
    for (int position = 0; position < 8; ++position) {
        if (replaces.at(position) < 0 || replaces.at(position) > 7)
            std::abort();
    }
    return 0;
}
