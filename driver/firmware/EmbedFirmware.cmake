# Writes OUTPUT, a source file that carries the bytes of INPUT as the amplifier firmware.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
    message(FATAL_ERROR "The firmware file ${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.
#include \"firmware/FirmwareImage.h\"

namespace qzd {

namespace {

const uint8_t kImage[${size}] = {${bytes}};

} // namespace

const uint8_t* FirmwareImage()
{
    return kImage;
}

size_t FirmwareImageSize()
{
    return sizeof kImage;
}

bool FirmwareIsPlaceholder()
{
    return false;
}

} // namespace qzd
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
