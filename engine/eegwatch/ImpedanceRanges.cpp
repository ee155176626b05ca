/*
 * Keeps, for each of the ten entries, the smallest and largest impedance among the sample maps
 * folded since the last reset, and lists them as event parameters. reset puts sentinels in place,
 * fold narrows them entry by entry, and eventParams reads them out by entryName.
 */
#include "engine/eegwatch/ImpedanceRanges.h"

namespace {

const char* const EntryNames[ImpedanceRanges::Entries] = {"P3", "Po7", "O1", "Pz", "Oz",
                                                          "O2", "Po8", "P4", "Ref", "Ground"};

} // namespace

QString ImpedanceRanges::entryName(int entry)
{
    // An entry out of range gives an empty name rather than reading past the table.
    if (entry < 0 || entry >= Entries)
        return QString();
    return QString::fromLatin1(EntryNames[entry]);
}

void ImpedanceRanges::reset()
{
    // These values are sentinels. The first value folded, say 3.2, is below the minimum and above
    // the maximum, so both bounds become 3.2.
    m_Min.fill(99999.0);
    m_Max.fill(-99999.0);
}

void ImpedanceRanges::fold(const QMap<int, double>& sample)
{
    for (int i = 0; i < Entries; ++i) {
        // Entry i reads key FirstKey + i. A missing key leaves the entry as it was.
        const auto it = sample.constFind(FirstKey + i);
        if (it == sample.constEnd())
            continue;
        const double value = it.value();
        if (value < m_Min[size_t(i)])
            m_Min[size_t(i)] = value;
        if (value > m_Max[size_t(i)])
            m_Max[size_t(i)] = value;
    }
}

QList<QPair<QString, QVariant>> ImpedanceRanges::eventParams(int window, int charge) const
{
    QList<QPair<QString, QVariant>> params;
    for (int i = 0; i < Entries; ++i) {
        // The bounds go out as they stand, so an entry that was never folded reports the
        // sentinels.
        params.append({QStringLiteral("rx_min_") + entryName(i), m_Min[size_t(i)]});
        params.append({QStringLiteral("rx_max_") + entryName(i), m_Max[size_t(i)]});
    }
    params.append({QStringLiteral("window"), window});
    params.append({QStringLiteral("charges"), charge});
    return params;
}
