#pragma once

#include <QVariant>
#include <QVariantList>

class QObject;

// Calls a function of a screen's QML root with its arguments as QVariant (ten at the most; more
// are left off) and returns the function's result. A function the QML lacks, or offers with
// another number of parameters, is skipped (Qt prints a warning): the result is then invalid and
// *called, when given, false.
QVariant callQmlFunction(QObject* root, const char* name, const QVariantList& args = {}, bool* called = nullptr);
