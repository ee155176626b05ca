#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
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

    // The parameters that the screens and the EEG watch name with any value: integers and flags
    // as int, floating point as double, bytes as bytes, anything else as its text.
    static WebServiceEventParam fromVariant(const QString& name, const QVariant& v);
    static QList<WebServiceEventParam> fromVariants(const QList<QPair<QString, QVariant>>& params);

    QString name;
    // The value as text.
    QString text;
    bool isText = false;
    QVariant value;
};

Q_DECLARE_METATYPE(WebServiceEventParam)
