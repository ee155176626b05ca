/*
 * Invokes a named function of a QML root by reflection, passing the first ten QVariant arguments
 * at most; empty slots count as absent.
 */
#include "client/screens/QmlCall.h"

#include <QMetaObject>
#include <QObject>

void callQmlFunction(QObject* root, const char* name, const QVariantList& args)
{
    if (!root)
        return;
    QGenericArgument a[10];
    for (int i = 0; i < args.size() && i < 10; ++i)
        a[i] = Q_ARG(QVariant, args[i]);
    QVariant result;
    QMetaObject::invokeMethod(root, name, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3], a[4], a[5],
                              a[6], a[7], a[8], a[9]);
}
