/*
 * Reads a data block's JSON trailer with rapidjson. The text ends at the first NUL or after
 * `length` bytes, parsing stops after one value, and only string members of the top-level object
 * are read. A parse error, a value that is not an object, or a key that is missing or not a string
 * leaves the matching defaults in place.
 */
#include "common/eeg/devices/TarnTrailer.h"

#include <rapidjson/document.h>

#include <cstring>

namespace {

const rapidjson::Value* stringMember(const rapidjson::Document& doc, const char* key)
{
    const auto it = doc.FindMember(key);
    if (it == doc.MemberEnd() || !it->value.IsString())
        return nullptr;
    return &it->value;
}

QString text(const rapidjson::Value& value)
{
    return QString::fromUtf8(value.GetString(), static_cast<int>(value.GetStringLength()));
}

} // namespace

TarnTrailer TarnTrailer::Parse(const char* data, int length)
{
    TarnTrailer trailer;
    if (!data || length <= 0)
        return trailer;
    // With a NUL the text ends just before it; without one, all `length` bytes are the text.
    const void* nul = std::memchr(data, '\0', static_cast<size_t>(length));
    const size_t textLength = nul ? static_cast<size_t>(static_cast<const char*>(nul) - data)
                                  : static_cast<size_t>(length);

    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseStopWhenDoneFlag>(data, textLength);
    if (doc.HasParseError() || !doc.IsObject())
        return trailer;

    if (const auto* firmware = stringMember(doc, "FW Version")) {
        trailer.hasFirmware = true;
        trailer.firmware = text(*firmware);
    }
    if (const auto* battery = stringMember(doc, "Battery %")) {
        trailer.hasBattery = true;
        // " 87 " reads as 87 once trimmed, while "87%" reads as 0 because toInt fails on the sign.
        trailer.batteryPercent = text(*battery).trimmed().toInt();
    }
    // There is no flag for the time, so an absent key and the text "0" both leave 0.
    if (const auto* time = stringMember(doc, "Block's Time"))
        trailer.blockTime = text(*time).trimmed().toDouble();
    return trailer;
}
