// 1.bin: the login, password, respondent, device address and server host, in the encoding of
// the settings' version (UTF-16 before 17, Base64 from then on).

#include "fuzz/FuzzSupport.h"

#include "common/config/ProgramConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the encoding, the rest is the file.
    if (size < 1)
        return 0;
    ProgramConfig config;
    config.m_Version = (data[0] & 1) ? ProgramConfig::CurrentVersion : 16;
    config.ReadCredentials(FuzzSupport::Bytes(data + 1, size - 1));
    return 0;
}
