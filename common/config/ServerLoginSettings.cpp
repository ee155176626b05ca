/*
 * Copies the configuration's server, classifier parameters, EEG device type, login and password
 * into a ServerLogin::Settings, adding the classifier URL the caller passes.
 */
#include "common/config/ServerLoginSettings.h"

#include "common/config/ProgramConfig.h"

ServerLogin::Settings ServerLoginSettings(const ProgramConfig& config, const QString& classifierUrl)
{
    ServerLogin::Settings settings;
    settings.host = config.m_WebServerAddress;
    settings.classifierUrl = classifierUrl;
    settings.classifierParams = config.m_ClassificatorParams;
    settings.eegType = config.m_EegDeviceType;
    settings.login = config.m_Login;
    settings.password = config.m_Password;
    return settings;
}
