/*
 * Calls a named function on a QML root object through Qt's meta-object system, wrapping each
 * argument in a QVariant and returning the function's QVariant result.
 */
#include "engine/screen/QmlCall.h"

#include <QMetaObject>
#include <QObject>

QVariant callQmlFunction(QObject* root, const char* name, const QVariantList& args, bool* called)
{
    QVariant result;
    if (called)
        *called = false;
    // With no root there is no call: the result is invalid and *called stays false.
    if (!root)
        return result;
    // Unused slots keep a default QGenericArgument, which invokeMethod treats as absent, so the
    // call passes exactly as many arguments as args holds.
    QGenericArgument a[10];
    for (int i = 0; i < args.size() && i < 10; ++i)
        a[i] = Q_ARG(QVariant, args[i]);
    const bool ok = QMetaObject::invokeMethod(root, name, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3],
                                              a[4], a[5], a[6], a[7], a[8], a[9]);
    if (called)
        *called = ok;
    return result;
}
