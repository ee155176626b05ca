#pragma once

#include <QMetaType>
#include <QString>

// A calibration recording waiting in WebService's upload queue; the operator console queues
// it once a calibration has scored well enough.
struct CalibrationUploadRequest
{
    QString m_BdfFile;
    // The stimulus log written beside the recording.
    QString m_CsvFile;
    // JSON text describing the calibration.
    QString m_Meta;
};

Q_DECLARE_METATYPE(CalibrationUploadRequest)
