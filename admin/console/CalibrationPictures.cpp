/*
 * Builds and shuffles the list of picture pairs for the picture calibration from the F set of 34
 * pictures and the A set of 22.
 */
#include "admin/console/CalibrationPictures.h"

#include <QRandomGenerator>

#include <utility>

namespace {

void appendSet(QVector<CalibrationPicturePair>& out, const char* prefix, int count, int variant)
{
    for (int i = 1; i <= count; ++i) {
        const auto name = [&](int look) {
            return QStringLiteral("qrc:/PICTURES/memory/%1_%2_%3.png").arg(QLatin1String(prefix)).arg(i).arg(look);
        };
        // Variant 0 adds looks 1 and 2, variant 1 looks 3 and 4, and variant 2 both pairs, so
        // family 0 with variant 2 yields (34 + 22) x 2 = 112 pairs.
        if (variant == 0 || variant == 2)
            out.append({name(1), name(2)});
        if (variant == 1 || variant == 2)
            out.append({name(3), name(4)});
    }
}

} // namespace

namespace CalibrationPictures {

QVector<CalibrationPicturePair> build(int family, int variant)
{
    if (family < 0 || family > 2)
        family = 0;
    if (variant < 0 || variant > 2)
        variant = 0;
    QVector<CalibrationPicturePair> out;
    if (family == 0 || family == 1)
        appendSet(out, "F", 34, variant);
    if (family == 0 || family == 2)
        appendSet(out, "A", 22, variant);
    shuffle(out);
    return out;
}

void shuffle(QVector<CalibrationPicturePair>& pairs)
{
    const int n = pairs.size();
    if (n < 2)
        return;
    // A draw may pick the same index twice, which leaves that swap without effect.
    for (int k = 0; k < n; ++k) {
        const int a = int(QRandomGenerator::global()->generate() % quint32(n));
        const int b = int(QRandomGenerator::global()->generate() % quint32(n));
        std::swap(pairs[a], pairs[b]);
    }
}

} // namespace CalibrationPictures
