// The setters of the settings window: the one place where the tabs' edits reach the working
// copy of the configuration.

#include "admin/settings/SettingsDialogs.h"
#include "admin/settings/SettingsWindow.h"
#include "common/services/CLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {
// A relative name, written by SaveSchemeAs through ProgramConfig::Save.
const char* const ConfigFile = "config.cfg";
// Opened in the desktop's browser by InstallOpenVpn.
const char* const OpenVpnDownloadPage = "https://openvpn.net/community-downloads/";
} // namespace

// Copies the current scheme, writes one member through the member pointer and stores the copy back
// with SetCurrentScheme. Notify::Scheme refreshes the scheme views, Notify::Config the whole
// configuration, and None tells no tab. For example, SetShowStimulTime(250) stores 25 in
// m_ShowStimulTime and emits the scheme update.
template <typename T>
void SettingsWindow::SetSchemeField(T WorkScheme::*field, T value, Notify notify)
{
    WorkScheme scheme = m_WorkingConfig.CurrentScheme();
    scheme.*field = value;
    m_WorkingConfig.SetCurrentScheme(scheme);
    if (notify == Notify::Scheme)
        EmitUpdateColorScheme();
    else if (notify == Notify::Config)
        EmitConfigChanged();
}

// Every colour button goes through here, and the update is emitted whether or not the colour
// changed.
void SettingsWindow::SetColor(quint32 WorkScheme::*field)
{
    WorkScheme scheme = m_WorkingConfig.CurrentScheme();
    // Cancel answers the old colour, which is stored again; the tabs are told either way.
    scheme.*field = SettingsDialogs::instance().rgba(scheme.*field, this);
    m_WorkingConfig.SetCurrentScheme(scheme);
    EmitUpdateColorScheme();
}

// `column` points at an int array of LevelCount entries; an index outside 0 to LevelCount-1
// changes nothing and emits nothing. Only Notify::Scheme emits here.
void SettingsWindow::SetLevelField(int (WorkScheme::*column)[WorkScheme::LevelCount], int index, int value,
                                   Notify notify)
{
    if (index < 0 || index >= WorkScheme::LevelCount)
        return;
    WorkScheme scheme = m_WorkingConfig.CurrentScheme();
    (scheme.*column)[index] = value;
    m_WorkingConfig.SetCurrentScheme(scheme);
    if (notify == Notify::Scheme)
        EmitUpdateColorScheme();
}

// ---- configuration fields --------------------------------------------------------------------

void SettingsWindow::SetLogin(const QString& text)
{
    // These plain field setters emit nothing: the value already shows in the edit that sent it and
    // stays in the working copy.
    m_WorkingConfig.m_Login = text;
}

void SettingsWindow::SetPassword(const QString& text)
{
    m_WorkingConfig.m_Password = text;
}

void SettingsWindow::SetWebServerAddress(const QString& text)
{
    m_WorkingConfig.m_WebServerAddress = text;
}

void SettingsWindow::SetClassificatorIp(const QString& text)
{
    m_WorkingConfig.m_ClassificatorIp = text;
}

void SettingsWindow::SetClassificatorPort(int value)
{
    m_WorkingConfig.m_ClassificatorPort = value;
}

void SettingsWindow::SetChatIp(const QString& text)
{
    m_WorkingConfig.m_ChatIp = text;
}

void SettingsWindow::SetChatPort(int value)
{
    m_WorkingConfig.m_ChatPort = value;
}

void SettingsWindow::SetClassificatorParams(const QString& text)
{
    m_WorkingConfig.m_ClassificatorParams = text;
}

void SettingsWindow::SetEegPortNumber(int value)
{
    // The port number replaces m_EegAddress as decimal text; for example, 3 stores "3" over any
    // address set by SetEegAddress.
    m_WorkingConfig.m_EegAddress = QString::number(value, 10);
}

void SettingsWindow::SetSoundsOff(bool checked)
{
    // Stored as 1 or 0, the form loadConfig tests with `!= 0`.
    m_WorkingConfig.m_OffSounds = checked ? 1 : 0;
    EmitConfigChanged();
}

void SettingsWindow::SetCurrentSchemeIndex(int row)
{
    // There is no range check here; MainTab sends the index of its checked row.
    m_WorkingConfig.m_CurrentScheme = row;
    EmitConfigChanged();
}

void SettingsWindow::SetEegDeviceType(int radio)
{
    // Radio indices 0, 1 and 2 map to device types 2, 3 and 4, so 1 stores 3. Any other index
    // keeps the type, but the change signal is still emitted.
    if (radio >= 0 && radio <= 2)
        m_WorkingConfig.m_EegDeviceType = radio + 2;
    EmitConfigChanged();
}

void SettingsWindow::SetEegAddress(const QString& text)
{
    m_WorkingConfig.m_EegAddress = text;
    EmitConfigChanged();
}

void SettingsWindow::SetRunGameBeforeCalibration(int value)
{
    m_WorkingConfig.m_RunGameBefore = value;
    EmitConfigChanged();
}

void SettingsWindow::SetMemoryStart(int state)
{
    m_WorkingConfig.m_MemoryStart = state;
    EmitConfigChanged();
}

void SettingsWindow::SetEegEmulation(int state)
{
    // Both branches disconnect the device. Turning emulation off disables the EEG actions and
    // offers the connect button. Turning it on enables the actions and withdraws the connect
    // button.
    m_WorkingConfig.m_EegEmulator = state;
    CLogger::Info(m_Host.GetLogger(), "Переключен режим эмуляции ЭЭГ, теперь: %i\n", state);
    if (state == 0) {
        DisableEegActions();
        SetEegConnectEnabled(true);
        m_Host.DisconnectEeg();
    } else {
        m_Host.DisconnectEeg();
        EnableEegActions();
        SetEegConnectEnabled(false);
    }
}

void SettingsWindow::SetWebEmulation(int state)
{
    // This switch and the three below only store and log the state; no tab is told.
    m_WorkingConfig.m_WebEmulator = state;
    CLogger::Info(m_Host.GetLogger(), "Переключен режим эмуляции веб-сервиса, теперь: %i\n", state);
}

void SettingsWindow::SetClassificatorEmulation(int state)
{
    m_WorkingConfig.m_ClassificationEmulator = state;
    CLogger::Info(m_Host.GetLogger(), "Переключен режим эмуляции классификатора, теперь: %i\n", state);
}

void SettingsWindow::SetIgnoreElectrodeDetach(int state)
{
    m_WorkingConfig.m_IgnoreElectrodeLoss = state;
    CLogger::Info(m_Host.GetLogger(), "Переключен режим определения отвала электродов, теперь: %i\n", state);
}

void SettingsWindow::SetUseHttp(int state)
{
    m_WorkingConfig.m_UseHTTP = state;
    CLogger::Info(m_Host.GetLogger(), "Переключен режим подключения к классификатору по HTTP, теперь: %i\n", state);
}

void SettingsWindow::SetLanguage(int language)
{
    // Choosing the language already in use skips reloading the translation and retranslating every
    // page.
    if (language == m_WorkingConfig.m_Language)
        return;
    m_WorkingConfig.m_Language = language;
    m_Host.LoadTranslation(language);
    // Runs after LoadTranslation, so the pages pick up the strings of the new language.
    RetranslateAll();
}

// ---- values of the current scheme ------------------------------------------------------------

void SettingsWindow::SetKeyboardStandard()
{
    // The five keyboard buttons store types 0 to 4, and no tab is refreshed.
    SetSchemeField(&WorkScheme::m_KeyboardType, 0, Notify::None);
}

void SettingsWindow::SetKeyboardThree()
{
    SetSchemeField(&WorkScheme::m_KeyboardType, 1, Notify::None);
}

void SettingsWindow::SetKeyboardSsvep1()
{
    SetSchemeField(&WorkScheme::m_KeyboardType, 2, Notify::None);
}

void SettingsWindow::SetKeyboardSsvep2()
{
    SetSchemeField(&WorkScheme::m_KeyboardType, 3, Notify::None);
}

void SettingsWindow::SetKeyboardNew()
{
    SetSchemeField(&WorkScheme::m_KeyboardType, 4, Notify::None);
}

void SettingsWindow::SetShowStimulTime(int ms)
{
    // Times are kept in tens of milliseconds and integer division drops the rest: 255 ms stores
    // 25.
    SetSchemeField(&WorkScheme::m_ShowStimulTime, ms / 10, Notify::Scheme);
}

void SettingsWindow::SetHideStimulTime(int ms)
{
    SetSchemeField(&WorkScheme::m_HideStimulTime, ms / 10, Notify::Scheme);
}

void SettingsWindow::SetCalibButtonsCheck(int value)
{
    SetSchemeField(&WorkScheme::m_CalibButtonsCheck, value, Notify::None);
}

void SettingsWindow::SetCalibCirclesCount(int value)
{
    SetSchemeField(&WorkScheme::m_CalibCirclesCount, value, Notify::Scheme);
}

void SettingsWindow::SetCalibrationRelaxTime(int value)
{
    SetSchemeField(&WorkScheme::m_CalibrationRelaxTime, value, Notify::Scheme);
}

void SettingsWindow::SetCheckboardParadigm(bool checked)
{
    // The checkbox state is kept as 1 or 0.
    SetSchemeField(&WorkScheme::m_CheckboardParadigm, checked ? 1 : 0, Notify::Scheme);
}

void SettingsWindow::SetCheckboardStimulusCount(int value)
{
    SetSchemeField(&WorkScheme::m_CheckboardParadigmStimulusCount, value, Notify::Scheme);
}

// An ordinary scheme edit: it reaches the console with the save, so that a choice the operator
// later discards is never in force.
void SettingsWindow::SetCalibrationKeyboard(int value)
{
    SetSchemeField(&WorkScheme::m_CalibrationKeyboard, value, Notify::Scheme);
}

void SettingsWindow::SetCellBorderWidth(int value)
{
    SetSchemeField(&WorkScheme::m_CellBorderWidth, value, Notify::Scheme);
}

void SettingsWindow::SetCellShowBorderWidth(int value)
{
    SetSchemeField(&WorkScheme::m_CellShowBorderWidth, value, Notify::Scheme);
}

void SettingsWindow::SetTextSizeInCell(int value)
{
    SetSchemeField(&WorkScheme::m_TextSzInCell, value, Notify::Scheme);
}

void SettingsWindow::SetTextSizeInCellFast(int value)
{
    SetSchemeField(&WorkScheme::m_TextSzInCellFast, value, Notify::Scheme);
}

void SettingsWindow::SetHideDialogDelay(int value)
{
    SetSchemeField(&WorkScheme::m_HideDialogDelay, value, Notify::Scheme);
}

void SettingsWindow::SetUseFlashPicture(int state)
{
    SetSchemeField(&WorkScheme::m_UseFlashPicture, state, Notify::None);
}

void SettingsWindow::SetFlashPictureMargins(int value)
{
    SetSchemeField(&WorkScheme::m_FlashPictureMargins, value, Notify::Scheme);
}

void SettingsWindow::SetFlashPictureOverlayOpacity(int value)
{
    SetSchemeField(&WorkScheme::m_FlashPictureOverlayOpacity, value, Notify::Scheme);
}

void SettingsWindow::SetMemoryShort(int state)
{
    // The memory game settings refresh the whole configuration rather than only the scheme views.
    SetSchemeField(&WorkScheme::m_MemoryCardBack, state, Notify::Config);
}

void SettingsWindow::SetMemorySecondCardTime(int value)
{
    SetSchemeField(&WorkScheme::m_MemorySecondCardTime, value, Notify::Config);
}

void SettingsWindow::SetMemoryStartDisplay(int value)
{
    SetSchemeField(&WorkScheme::m_MemoryStartDisplay, value, Notify::Config);
}

void SettingsWindow::SetMemoryGoalsTime(int value)
{
    SetSchemeField(&WorkScheme::m_MemoryGoalsTime, value, Notify::Config);
}

void SettingsWindow::SetMemoryRowsCount(int value)
{
    SetSchemeField(&WorkScheme::m_MemoryRowsCount, value, Notify::Config);
}

void SettingsWindow::SetMemoryColsCount(int value)
{
    SetSchemeField(&WorkScheme::m_MemoryColsCount, value, Notify::Config);
}

void SettingsWindow::SetMemoryPictureType(int value)
{
    SetSchemeField(&WorkScheme::m_MemoryPictures, value, Notify::Config);
}

void SettingsWindow::SetMemoryPictureColor(int value)
{
    SetSchemeField(&WorkScheme::m_MemoryColor, value, Notify::Config);
}

// ---- colours ---------------------------------------------------------------------------------

void SettingsWindow::SetBackgroundColorMainWindow()
{
    SetColor(&WorkScheme::m_BackgroundColorMainWindow);
}

void SettingsWindow::SetBackgroundColorChatWindow()
{
    SetColor(&WorkScheme::m_BackgroundColorChatWindow);
}

void SettingsWindow::SetTextColorInChatWindow()
{
    SetColor(&WorkScheme::m_TextColorInChatWindow);
}

void SettingsWindow::SetTextToDelColorInChatWindow()
{
    SetColor(&WorkScheme::m_TextToDelColorInChatWindow);
}

void SettingsWindow::SetColorChatWindowBorder()
{
    SetColor(&WorkScheme::m_ColorChatWindowBorder);
}

void SettingsWindow::SetCellColorAtNormal()
{
    SetColor(&WorkScheme::m_CellColorAtNormal);
}

void SettingsWindow::SetCellColorAtFlash()
{
    SetColor(&WorkScheme::m_CellColorAtFlash);
}

void SettingsWindow::SetCellColorAtDisable()
{
    SetColor(&WorkScheme::m_CellColorAtDisable);
}

void SettingsWindow::SetCellTextColorNormal()
{
    SetColor(&WorkScheme::m_SignColorAtNormal);
}

void SettingsWindow::SetCellTextColorFlash()
{
    SetColor(&WorkScheme::m_SignColorAtFlash);
}

void SettingsWindow::SetCellTextColorDisabled()
{
    SetColor(&WorkScheme::m_SignColorAtDisable);
}

void SettingsWindow::SetCellBorderColor()
{
    SetColor(&WorkScheme::m_CellBorderColor);
}

void SettingsWindow::SetCellBorderColorFlash()
{
    SetColor(&WorkScheme::m_CellBorderColorFlash);
}

void SettingsWindow::SetCellBorderColorDisabled()
{
    SetColor(&WorkScheme::m_CellBorderColorDisable);
}

void SettingsWindow::SetCellShowBorderColor()
{
    SetColor(&WorkScheme::m_CellShowBorderColor);
}

void SettingsWindow::SetTextColorInDialog()
{
    SetColor(&WorkScheme::m_TextColorInDialog);
}

void SettingsWindow::SetColorOverlayFlashPicture()
{
    SetColor(&WorkScheme::m_ColorOverlayFlashPicture);
}

// ---- the game's level table ------------------------------------------------------------------

void SettingsWindow::SetGameCl0(int index, int value)
{
    // The game level table changes one entry per call; only the two stimulus times below refresh
    // the views.
    SetLevelField(&WorkScheme::m_GameCL0, index, value, Notify::None);
}

void SettingsWindow::SetGameCl1(int index, int value)
{
    SetLevelField(&WorkScheme::m_GameCL1, index, value, Notify::None);
}

void SettingsWindow::SetGameCalibButtonsCheck(int index, int value)
{
    SetLevelField(&WorkScheme::m_GameCalibButtonsCheck, index, value, Notify::None);
}

void SettingsWindow::SetGameCalibCirclesCount(int index, int value)
{
    SetLevelField(&WorkScheme::m_GameCalibCirclesCount, index, value, Notify::None);
}

void SettingsWindow::SetGameHideStimulTime(int index, int ms)
{
    // Stored in tens of milliseconds: SetGameHideStimulTime(2, 1500) stores 150 in entry 2.
    SetLevelField(&WorkScheme::m_GameHideStimulTime, index, ms / 10, Notify::Scheme);
}

void SettingsWindow::SetGameShowStimulTime(int index, int ms)
{
    SetLevelField(&WorkScheme::m_GameShowStimulTime, index, ms / 10, Notify::Scheme);
}

void SettingsWindow::SelectStimulPicture()
{
    WorkScheme scheme = m_WorkingConfig.CurrentScheme();
    // The dialog starts from the stored picture name; Cancel returns empty and leaves the scheme
    // as it was.
    const QString path = SettingsDialogs::instance().openFileName(this, tr("Выберите картинку"), scheme.m_StimulPicture,
                                                                  QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
    if (path.isEmpty())
        return;
    // The notice has no parent and appears before the choice is stored.
    SettingsDialogs::instance().information(nullptr, tr("Внимание"),
                                            tr("Графический файл должен находиться в одной папке с исполняемым."));
    // Only the file name is kept; for example, a path ending in star.png stores "star.png".
    scheme.m_StimulPicture = QFileInfo(path).fileName();
    m_WorkingConfig.SetCurrentScheme(scheme);
    EmitUpdateColorScheme();
}

// ---- the scheme list -------------------------------------------------------------------------

void SettingsWindow::RenameScheme(int row, const QString& text)
{
    // A row outside the scheme list is ignored.
    if (row >= 0 && row < m_WorkingConfig.m_Schemes.size())
        m_WorkingConfig.m_Schemes[row].m_Name = text;
}

void SettingsWindow::DeleteScheme()
{
    // With fewer than two schemes the deletion is refused, so the list never becomes empty.
    if (m_WorkingConfig.m_Schemes.size() < 2) {
        SettingsDialogs::instance().critical(this, tr("Внимание"), tr("Не могу удалить последнюю схему!"));
        return;
    }
    const auto answer = SettingsDialogs::instance().question(this, tr("Внимание"),
                                                             tr("Действительно удалить выбранную схему?"),
                                                             QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::No)
        return;
    const int index = m_WorkingConfig.m_CurrentScheme;
    if (index >= 0 && index < m_WorkingConfig.m_Schemes.size())
        m_WorkingConfig.m_Schemes.removeAt(index);
    // The scheme before the deleted one becomes current: deleting 3 of 5 makes 2 current, and
    // deleting 0 keeps 0.
    m_WorkingConfig.m_CurrentScheme = index <= 0 ? 0 : index - 1;
    EmitConfigChanged();
}

void SettingsWindow::LoadSchemeFromFile()
{
    const QString path = SettingsDialogs::instance().openFileName(this, tr("Open scheme file"), QString(),
                                                                  tr("Scheme file (*.schm)"));
    if (path.isEmpty())
        return;
    WorkScheme scheme;
    // A file that fails to load adds nothing and keeps the current scheme.
    if (!scheme.LoadFromFile(path)) {
        SettingsDialogs::instance().critical(this, tr("Внимание"), tr("Ошибка чтения файла"));
        return;
    }
    // The loaded scheme is appended and becomes current as the last row.
    m_WorkingConfig.m_Schemes.append(scheme);
    m_WorkingConfig.m_CurrentScheme = m_WorkingConfig.m_Schemes.size() - 1;
    EmitConfigChanged();
}

void SettingsWindow::SaveSchemeToFile()
{
    const WorkScheme scheme = m_WorkingConfig.CurrentScheme();
    // The dialog suggests the scheme's name, and the current working scheme, unsaved edits
    // included, is written.
    QString path = SettingsDialogs::instance().saveFileName(this, QStringLiteral("Save scheme file"), scheme.m_Name,
                                                            QStringLiteral("Scheme file (*.schm)"));
    if (path.isEmpty())
        return;
    // The extension is added unless present in any case: "night" becomes "night.schm", while
    // "A.SCHM" is kept as typed.
    if (!path.endsWith(QLatin1String(".schm"), Qt::CaseInsensitive))
        path += QLatin1String(".schm");
    if (!scheme.SaveToFile(path))
        SettingsDialogs::instance().critical(this, tr("Внимание"), tr("Ошибка сохранения файла"));
}

void SettingsWindow::SaveSchemeAs()
{
    WorkScheme scheme = m_WorkingConfig.CurrentScheme();
    bool accepted = false;
    const QString name = SettingsDialogs::instance().text(this, tr("Сохранение..."), tr("Введите имя новой схемы:"),
                                                          scheme.m_Name, &accepted);
    // Cancel or an empty name creates nothing.
    if (!accepted || name.isEmpty())
        return;
    scheme.m_Name = name;
    // The new scheme is saved at once and becomes current in both copies; the operator's other
    // edits stay pending in the working copy rather than being thrown away.
    ProgramConfig saved = m_SavedConfig;
    saved.m_Schemes.append(scheme);
    saved.m_CurrentScheme = saved.m_Schemes.size() - 1;
    m_WorkingConfig.m_Schemes.append(scheme);
    m_WorkingConfig.m_CurrentScheme = m_WorkingConfig.m_Schemes.size() - 1;
    // When the write fails, the saved copy and the host's configuration stay as they were, but the
    // working copy keeps the new scheme as current.
    if (saved.Save(QString::fromLatin1(ConfigFile))) {
        m_SavedConfig = saved;
        m_Host.SetConfig(m_SavedConfig);
    } else {
        CLogger::Warning(m_Host.GetLogger(), "Не удалось сохранить конфигурацию\n");
        SettingsDialogs::instance().critical(nullptr, tr("Внимание"), tr("Не удалось сохранить конфигурацию!"));
    }
    // Emitted either way, so the tabs show the working copy's longer scheme list.
    EmitConfigChanged();
}

void SettingsWindow::ResetToDefault()
{
    // The order matters: the tabs reload the defaults first, then the electrodes are reset and the
    // result saved. Only then are the default language's translation loaded and the pages
    // retranslated.
    m_WorkingConfig.ResetToDefaults(false);
    EmitConfigChanged();
    ResetEegElectrodes();
    Save();
    m_Host.LoadTranslation(m_WorkingConfig.m_Language);
    RetranslateAll();
}

// ---- helpers of the main tab -----------------------------------------------------------------

void SettingsWindow::ShowUserGuide()
{
    // The guide is looked up as user_guide.pdf in the current working directory and opened by the
    // desktop's association for it.
    SettingsDialogs::instance().openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("user_guide.pdf"))));
}

void SettingsWindow::InstallOpenVpn()
{
    SettingsDialogs::instance().openUrl(QUrl(QString::fromLatin1(OpenVpnDownloadPage)));
}

void SettingsWindow::SelectOpenVpnPath()
{
    // The dialog starts at the first applications location, or with no folder when the platform
    // reports none.
    const QString path = SettingsDialogs::instance().openFileName(
        this, tr("Путь до файла OpenVpn"), QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation).value(0),
        QStringLiteral("OpenVPN (openvpn-gui.exe)"));
    if (path.isEmpty())
        return;
    // Only a chosen path is stored, and it is shown back in the main tab's path field.
    m_WorkingConfig.m_OpenVPNPath = path;
    ShowOpenVpnPath(path);
}
