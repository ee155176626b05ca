#pragma once

#include "common/services/WebServiceEventParam.h"

#include <QList>
#include <QString>

class ProgramConfig;
class WorkScheme;

// What describes an uploaded calibration recording: its two figures, the matrix and how it
// flashed, the scheme's calibration settings and the configuration's link and emulation flags.
struct CalibrationMetadata
{
    int cl0 = 0;
    int cl1 = 0;
    int rows = 0;
    int cols = 0;
    bool checkerboard = false;

    static QString keyboardName(int keyboardType);
    static QString eegTypeName(int deviceType);

    // The parameters in the server's order, for the event-parameter builder.
    QList<WebServiceEventParam> params(const ProgramConfig& config, const WorkScheme& scheme) const;
    // The JSON object text that goes with the upload.
    QString json(const ProgramConfig& config, const WorkScheme& scheme) const;
};
