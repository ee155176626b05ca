#pragma once

#include "common/services/ServerLogin.h"

class ProgramConfig;

// The server log-in's settings as a program's configuration gives them: the server, the
// classifier parameters, the EEG device type, the patient's login and password, with the
// classifier's address the program chose. The rest (what follows the log-in) is the caller's.
ServerLogin::Settings ServerLoginSettings(const ProgramConfig& config, const QString& classifierUrl);
