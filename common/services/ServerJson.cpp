/*
 * Reads the server's JSON without trusting its shape: the parse skips a leading byte-order mark,
 * member lookups answer null on non-objects, and number and string reads convert or fall back
 * instead of failing.
 */
#include "common/services/ServerJson.h"

#include <cmath>
#include <limits>

namespace ServerJson {

void Parse(rapidjson::Document& document, const char* data, size_t size)
{
    // Each mark byte is tested in turn against the current first byte; size > 0 keeps an empty or
    // short reply from being read past its end.
    for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu}) {
        if (size > 0 && static_cast<unsigned char>(*data) == mark) {
            ++data;
            --size;
        }
    }
    // Parses by length, so the reply needs no NUL terminator of its own.
    document.Parse<ParseFlags>(data, size);
}

const rapidjson::Value* Member(const rapidjson::Value& object, const char* name)
{
    // Arrays, strings and null are not searched; they read as a missing member.
    if (!object.IsObject())
        return nullptr;
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool IsText(const rapidjson::Value* value)
{
    return value && value->IsString();
}

QString Text(const rapidjson::Value* value, const QString& fallback)
{
    if (!IsText(value))
        return fallback;
    // The length is passed, so a string holding NUL bytes is not cut short.
    return QString::fromUtf8(value->GetString(), static_cast<int>(value->GetStringLength()));
}

qint64 Int64(const rapidjson::Value& value)
{
    if (value.IsInt64())
        return value.GetInt64();
    if (value.IsUint64())
        return static_cast<qint64>(value.GetUint64());
    if (value.IsDouble()) {
        const double d = value.GetDouble();
        if (std::isnan(d))
            return 0;
        // Bound below 2^63 so the cast that follows stays in range; 1e19 clamps to the largest
        // qint64.
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        // Truncates toward zero: 3.7 gives 3 and -3.7 gives -3.
        return static_cast<qint64>(d);
    }
    // Strings, booleans, null, arrays and objects read as 0.
    return 0;
}

quint64 UInt64(const rapidjson::Value& value)
{
    if (value.IsUint64())
        return value.GetUint64();
    // Negative values wrap: -1 becomes 2^64 - 1.
    return static_cast<quint64>(Int64(value));
}

qint32 Int32(const rapidjson::Value& value)
{
    // 0x100000005 gives 5, and 0xFFFFFFFF gives -1.
    return static_cast<qint32>(static_cast<quint32>(UInt64(value) & 0xFFFFFFFFu));
}

quint64 NameAsId(const rapidjson::Value& name)
{
    bool ok = false;
    // "007" gives 7; "12a", "-1", an empty name and a value too large for 64 bits all give 0.
    const quint64 id = NameText(name).toULongLong(&ok, 10);
    return ok ? id : 0;
}

QString NameText(const rapidjson::Value& name)
{
    // A non-string name reads as an empty string.
    return name.IsString() ? QString::fromUtf8(name.GetString(), static_cast<int>(name.GetStringLength())) : QString();
}

} // namespace ServerJson
