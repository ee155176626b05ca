#include "common/services/WebServiceEventParam.h"

WebServiceEventParam::WebServiceEventParam(const QString& name, int v)
    : name(name)
    , text(QString::number(v))
    , value(v)
{
}

WebServiceEventParam::WebServiceEventParam(const QString& name, double v)
    : name(name)
    , text(QString::number(v, 'g', 6))
    , value(v)
{
}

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

WebServiceEventParam::WebServiceEventParam(const QString& name, const char* v)
    : name(name)
    , text(QString::fromUtf8(v))
    , isText(true)
    , value(text)
{
}
