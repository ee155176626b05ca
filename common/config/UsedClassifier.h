#pragma once

#include <QString>

class CLogger;

// The classifier the console chose for the calibrated respondent, "used_classificator.txt" in
// the working directory; the chat client and the game read it when they log in.
namespace UsedClassifier {

// Used when the console has not written which classifier to use.
extern const char* const DefaultUrl;

// The file's address (without its line end), else DefaultUrl; logged either way.
QString read(const QString& workDir, CLogger* logger);

} // namespace UsedClassifier
