/*
 * Defines the ten electrode name strings declared in the header, in its index order.
 */
#include "ElectrodeNames.h"

const QString ElectrodeNames[ElectrodeNameCount] = {
    QStringLiteral("P3"), QStringLiteral("Po7"), QStringLiteral("O1"), QStringLiteral("Pz"), QStringLiteral("Oz"),
    QStringLiteral("O2"), QStringLiteral("Po8"), QStringLiteral("P4"), QStringLiteral("REF"), QStringLiteral("GND")};
