/*
 * Builds event parameters that keep each value twice: as display text and as a QVariant. isText
 * marks the string and byte kinds. fromVariant chooses a constructor from the variant's type, and
 * fromVariants maps a whole list, keeping its order.
 */
#include "common/services/WebServiceEventParam.h"

WebServiceEventParam::WebServiceEventParam(const QString& name, int v)
    : name(name)
    , text(QString::number(v))
    , value(v)
{
}

// Keeps six significant digits. For example, 3.14159265 becomes "3.14159" and 1234567.0 becomes
// "1.23457e+06".
WebServiceEventParam::WebServiceEventParam(const QString& name, double v)
    : name(name)
    , text(QString::number(v, 'g', 6))
    , value(v)
{
}

// value keeps the raw bytes, so ParamsToJson later sees a QByteArray and decodes it as UTF-8.
WebServiceEventParam::WebServiceEventParam(const QString& name, const QByteArray& v)
    : name(name)
    , text(QString::fromUtf8(v))
    , isText(true)
    , value(v)
{
}

WebServiceEventParam::WebServiceEventParam(const QString& name, const QString& v)
    : name(name)
    , text(v)
    , isText(true)
    , value(v)
{
}

// value holds the decoded text, so a const char* parameter reaches the JSON as a QString.
WebServiceEventParam::WebServiceEventParam(const QString& name, const char* v)
    : name(name)
    , text(QString::fromUtf8(v))
    , isText(true)
    , value(text)
{
}

WebServiceEventParam WebServiceEventParam::fromVariant(const QString& name, const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        // Bool and LongLong both go through toInt, so true is stored, and later sent, as the
        // integer 1.
        return WebServiceEventParam(name, v.toInt());
    case QMetaType::Double:
    case QMetaType::Float:
        return WebServiceEventParam(name, v.toDouble());
    case QMetaType::QByteArray:
        return WebServiceEventParam(name, v.toByteArray());
    default:
        // Any other type, an invalid QVariant included, is stored as its toString text.
        return WebServiceEventParam(name, v.toString());
    }
}

QList<WebServiceEventParam> WebServiceEventParam::fromVariants(const QList<QPair<QString, QVariant>>& params)
{
    QList<WebServiceEventParam> out;
    out.reserve(params.size());
    for (const auto& param : params)
        out.append(fromVariant(param.first, param.second));
    return out;
}
