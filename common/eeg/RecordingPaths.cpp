/*
 * Builds the recording's folder and file paths, passing each outside-supplied name through
 * safePart. safePart turns separators and invisible characters into underscores and collapses dot
 * runs. It also trims, caps the length and replaces an empty or dot-only result.
 */
#include "common/eeg/RecordingPaths.h"

#include <QDir>

namespace {

// Well below the 255 bytes a file name may have, leaving room for the time and the suffixes.
constexpr int MaxPartLength = 64;

} // namespace

QString RecordingPaths::safePart(const QString& part)
{
    QString out;
    out.reserve(part.size());
    for (const QChar c : part) {
        const bool unsafe = c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
                            || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        out += unsafe ? QLatin1Char('_') : c;
    }
    out = out.trimmed();
    // The replacement repeats until no pair is left, so "...." becomes "__", and "..." becomes
    // "_.".
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("_"));
    out = out.left(MaxPartLength);
    // An empty string also passes as dot-only here, so an empty or blank login becomes "unknown".
    bool onlyDots = true;
    for (const QChar c : qAsConst(out))
        onlyDots = onlyDots && c == QLatin1Char('.');
    if (onlyDots)
        return QStringLiteral("unknown");
    return out;
}

RecordingPaths RecordingPaths::make(const QString& workDir, const QString& login, const QString& respondent,
                                    const QDateTime& now)
{
    const QString user = safePart(login);
    const QString person = safePart(respondent);
    RecordingPaths paths;
    // For example, login "a/b" and respondent "Ivan" give "<workDir>/Saved/a_b/Ivan/<date>", with
    // files "Ivan_<hh_mm_ss>.bdf" and "Ivan_<hh_mm_ss>_info.csv".
    paths.folder = QDir(workDir).absolutePath() + QStringLiteral("/Saved/") + user + QLatin1Char('/') + person
                   + QLatin1Char('/') + now.toString(QStringLiteral("MM_dd_yyyy"));
    const QString base = paths.folder + QLatin1Char('/') + person + QLatin1Char('_')
                         + now.toString(QStringLiteral("hh_mm_ss"));
    paths.recording = base + QStringLiteral(".bdf");
    paths.stimulusLog = base + QStringLiteral("_info.csv");
    return paths;
}
