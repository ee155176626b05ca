#pragma once

#include <QByteArray>
#include <QString>

class CLogger;

// "progress.dat" in the working directory: the stage the patient has reached (0..5) as decimal
// digits and nothing else. The game reads it at start-up and writes it after every level result
// and when it ends; the operator console reads it too.
namespace GameProgress {

extern const char* const FileName;
// More than any stage number needs; a longer file is not one the game wrote.
constexpr int MaxFileBytes = 64;

// The stage in the file's bytes: a decimal number, else 0 (not yet clamped).
int parse(const QByteArray& bytes);
// Into 0..5.
int clamp(int index);
// The stage stored in path, clamped; 0 when the file is missing, unreadable or not a number.
int read(const QString& path);
// Replaces path with the stage's digits in one step, so that a crash or a full disk never
// leaves a cut file behind; a failure is logged and the old file stays.
bool save(const QString& path, int index, CLogger* logger);

} // namespace GameProgress
