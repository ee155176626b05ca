/*
 * Turns the calibration's figures and the scheme and configuration settings into the event
 * parameter list sent with an uploaded recording, and into its JSON text. The two name lookups
 * turn numeric keyboard and device types into the strings the list carries.
 */
#include "admin/console/CalibrationMetadata.h"

#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/WebService.h"

QString CalibrationMetadata::keyboardName(int keyboardType)
{
    // Types 0 to 4 have names; any other value, negative included, gives "unknown".
    switch (keyboardType) {
    case 0:
        return QStringLiteral("standart");
    case 1:
        return QStringLiteral("three");
    case 2:
        return QStringLiteral("ssvep1");
    case 3:
        return QStringLiteral("ssvep2");
    case 4:
        return QStringLiteral("new");
    default:
        return QStringLiteral("unknown");
    }
}

QString CalibrationMetadata::eegTypeName(int deviceType)
{
    // Only device type 4 is named; every other type is reported as "unknown".
    return deviceType == 4 ? QStringLiteral("tarn") : QStringLiteral("unknown");
}

QList<WebServiceEventParam> CalibrationMetadata::params(const ProgramConfig& config, const WorkScheme& scheme) const
{
    // The checkerboard flag is sent as 0 or 1 and the two types by name; the remaining values go
    // in as they are.
    return {
        {QStringLiteral("cl0"), cl0},
        {QStringLiteral("cl1"), cl1},
        {QStringLiteral("row_count"), rows},
        {QStringLiteral("col_count"), cols},
        {QStringLiteral("chess_flashing_mode"), checkerboard ? 1 : 0},
        {QStringLiteral("cells_to_flash_count"), scheme.m_CheckboardParadigmStimulusCount},
        {QStringLiteral("calibration_cycles"), scheme.m_CalibCirclesCount},
        {QStringLiteral("calibration_letters"), scheme.m_CalibButtonsCheck},
        {QStringLiteral("http_classificator"), config.m_UseHTTP},
        {QStringLiteral("emulation_eeg"), config.m_EegEmulator},
        {QStringLiteral("emulation_classificator"), config.m_ClassificationEmulator},
        {QStringLiteral("keyboard"), keyboardName(scheme.m_KeyboardType)},
        {QStringLiteral("eeg_type"), eegTypeName(config.m_EegDeviceType)},
    };
}

QString CalibrationMetadata::json(const ProgramConfig& config, const WorkScheme& scheme) const
{
    return WebService::EventParamsToJson(params(config, scheme));
}
