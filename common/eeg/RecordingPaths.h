#pragma once

#include <QDateTime>
#include <QString>

// Where one session's recording goes: "Saved/<login>/<respondent>/<MM_dd_yyyy>/" and
// "<respondent>_<hh_mm_ss>" with ".bdf" and "_info.csv". The login and the respondent's name
// come from the configuration and the server, so each is made a single safe folder name first.
struct RecordingPaths
{
    QString folder;
    QString recording;
    QString stimulusLog;

    static RecordingPaths make(const QString& workDir, const QString& login, const QString& respondent,
                               const QDateTime& now);

    // One path part: separators, control characters and dot-only names cannot leave or climb
    // out of the folder; an empty or dot-only result becomes "unknown".
    static QString safePart(const QString& part);
};
