#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

// One named parameter of a server event; the screens and the main window build lists of them
// for WebService::SendEvent, which turns them into the event's JSON.
struct WebServiceEventParam
{
    WebServiceEventParam() = default;
    WebServiceEventParam(const QString& name, int v);
    WebServiceEventParam(const QString& name, double v);
    WebServiceEventParam(const QString& name, const QByteArray& v);
    WebServiceEventParam(const QString& name, const QString& v);
    WebServiceEventParam(const QString& name, const char* v);

    QString name;
    // The value as text.
    QString text;
    bool isText = false;
    QVariant value;
};

Q_DECLARE_METATYPE(WebServiceEventParam)
