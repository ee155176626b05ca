#pragma once

#include <QString>

#include <rapidjson/document.h>

// Typed reads of the server's JSON values. The server is outside our control, so every read
// checks the type first and falls back to the given default instead of asserting.
namespace ServerJson {

// Replies are parsed without recursion: a reply nested deeply enough would otherwise overflow
// the stack of the thread that reads it.
constexpr unsigned ParseFlags = rapidjson::kParseIterativeFlag;

// Parses a reply into document, past a leading UTF-8 byte-order mark that some servers send.
void Parse(rapidjson::Document& document, const char* data, size_t size);

const rapidjson::Value* Member(const rapidjson::Value& object, const char* name);
bool IsText(const rapidjson::Value* value);
QString Text(const rapidjson::Value* value, const QString& fallback = QString());
// Any JSON number as a signed 64-bit value; fractions are cut, out-of-range values clamp.
qint64 Int64(const rapidjson::Value& value);
quint64 UInt64(const rapidjson::Value& value);
// The lower 32 bits of the number, read as signed.
qint32 Int32(const rapidjson::Value& value);
// A member name holding an id: an unsigned decimal number, 0 when it is none.
quint64 NameAsId(const rapidjson::Value& name);
QString NameText(const rapidjson::Value& name);

} // namespace ServerJson
