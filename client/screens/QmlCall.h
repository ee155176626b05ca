#pragma once

#include <QVariant>
#include <QVariantList>

class QObject;

// Calls a function of a screen's QML root with its arguments as QVariant; a function the
// QML lacks is skipped, as are the result and the success flag.
void callQmlFunction(QObject* root, const char* name, const QVariantList& args = {});
