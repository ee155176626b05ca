// progress.dat: the stage the game has reached, as GameProgress::read takes it from the file
// (at most MaxFileBytes + 1 bytes).

#include "fuzz/FuzzSupport.h"

#include "game/GameProgress.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzSupport::Bytes(data, size).left(GameProgress::MaxFileBytes + 1);
    // Whatever the file held, the stage must index the table of six.
    const int index = GameProgress::clamp(GameProgress::parse(bytes));
    if (index < 0 || index > 5)
        std::abort();
    return 0;
}
