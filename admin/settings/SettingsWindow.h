#pragma once

#include "admin/screen/ConsoleScreenBase.h"
#include "admin/settings/SettingsHost.h"
#include "common/config/ProgramConfig.h"
#include "common/services/ClassificatorListItem.h"

#include <QVector>

#include <memory>

class BaseTab;
class QPushButton;
class SettingsDesignerPage;

namespace Ui {
class SettingsWindow;
}

// Screen 2 of the console, the settings editor: a tab per settings group over a working copy of
// the configuration, saved to config.cfg (and handed to the main window) only by its save. Built
// by the main window with a copy of its configuration and deleted when another screen is shown.
class SettingsWindow : public ConsoleScreenBase
{
    Q_OBJECT

public:
    SettingsWindow(SettingsHost& host, const ProgramConfig& config, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // The configuration as last saved, and the one every edit changes.
    ProgramConfig& SavedConfig() { return m_SavedConfig; }
    ProgramConfig& WorkingConfig() { return m_WorkingConfig; }

    // Offers to save unsaved edits before the window is left; false when they could not be
    // saved, and the window is then not left.
    bool AskSaveChanges();
    // Before the EEG device is connected: true when nothing is unsaved or the edits were saved.
    bool ConfirmSaveBeforeAction();
    bool IsDesignerTabCurrent() const;
    void SetClassificatorList(const QVector<ClassificatorListItem>& list, int row);
    void SetCurrentClassificator(const ClassificatorListItem& item);
    void EnableEegActions();
    void DisableEegActions();
    void RetranslateAll();

    // ConsoleScreenBase: the main window retranslates the screen once it sits in the window.
    void retranslate() override;
    void onShown() override;

    // The setters: the one place where the tabs' edits change the working copy.
    // Account, server, classifier and chat addresses.
    void SetLogin(const QString& text);
    void SetPassword(const QString& text);
    void SetWebServerAddress(const QString& text);
    void SetClassificatorIp(const QString& text);
    void SetClassificatorPort(int value);
    void SetChatIp(const QString& text);
    void SetChatPort(int value);
    void SetClassificatorParams(const QString& text);
    void SetEegPortNumber(int value);
    // Fields the other tabs are told about.
    void SetSoundsOff(bool checked);
    void SetCurrentSchemeIndex(int row);
    void SetEegDeviceType(int radio);
    void SetEegAddress(const QString& text);
    void SetRunGameBeforeCalibration(int value);
    void SetMemoryStart(int state);
    // Logged switches (check states 0 / 2).
    void SetEegEmulation(int state);
    void SetWebEmulation(int state);
    void SetClassificatorEmulation(int state);
    void SetIgnoreElectrodeDetach(int state);
    void SetUseHttp(int state);
    void SetLanguage(int language);
    // Values of the current scheme; times in milliseconds are stored in units of 10 ms.
    void SetKeyboardStandard();
    void SetKeyboardThree();
    void SetKeyboardSsvep1();
    void SetKeyboardSsvep2();
    void SetKeyboardNew();
    void SetShowStimulTime(int ms);
    void SetHideStimulTime(int ms);
    void SetCalibButtonsCheck(int value);
    void SetCalibCirclesCount(int value);
    void SetCalibrationRelaxTime(int value);
    void SetCheckboardParadigm(bool checked);
    void SetCheckboardStimulusCount(int value);
    void SetCalibrationKeyboard(int value);
    void SetCellBorderWidth(int value);
    void SetCellShowBorderWidth(int value);
    void SetTextSizeInCell(int value);
    void SetTextSizeInCellFast(int value);
    void SetHideDialogDelay(int value);
    void SetUseFlashPicture(int state);
    void SetFlashPictureMargins(int value);
    void SetFlashPictureOverlayOpacity(int value);
    void SetMemoryShort(int state);
    void SetMemorySecondCardTime(int value);
    void SetMemoryStartDisplay(int value);
    void SetMemoryGoalsTime(int value);
    void SetMemoryRowsCount(int value);
    void SetMemoryColsCount(int value);
    void SetMemoryPictureType(int value);
    void SetMemoryPictureColor(int value);
    // Colours of the current scheme, each asked with a colour dialog.
    void SetBackgroundColorMainWindow();
    void SetBackgroundColorChatWindow();
    void SetTextColorInChatWindow();
    void SetTextToDelColorInChatWindow();
    void SetColorChatWindowBorder();
    void SetCellColorAtNormal();
    void SetCellColorAtFlash();
    void SetCellColorAtDisable();
    void SetCellTextColorNormal();
    void SetCellTextColorFlash();
    void SetCellTextColorDisabled();
    void SetCellBorderColor();
    void SetCellBorderColorFlash();
    void SetCellBorderColorDisabled();
    void SetCellShowBorderColor();
    void SetTextColorInDialog();
    void SetColorOverlayFlashPicture();
    // The game's level table: level index 0-4 (other indexes are ignored) and the value.
    void SetGameCl0(int index, int value);
    void SetGameCl1(int index, int value);
    void SetGameCalibButtonsCheck(int index, int value);
    void SetGameCalibCirclesCount(int index, int value);
    void SetGameHideStimulTime(int index, int ms);
    void SetGameShowStimulTime(int index, int ms);
    void SelectStimulPicture();
    // The scheme list.
    void RenameScheme(int row, const QString& text);
    void DeleteScheme();
    void LoadSchemeFromFile();
    void SaveSchemeToFile();
    void SaveSchemeAs();
    void ResetToDefault();
    // Helpers of the main tab.
    void ShowUserGuide();
    void InstallOpenVpn();
    void SelectOpenVpnPath();

signals:
    void updateColorScheme(WorkScheme schm, int schmNum);
    void configChanged(ProgramConfig& conf);

public slots:
    void on_pushButtonExit_clicked();
    void on_pushButtonCalibration_clicked();
    void on_pushButtonImpedance_clicked();
    void on_pushButtonChat_clicked();
    void on_pushButtonInfo_clicked();
    void on_pushButtonShowExample_clicked();
    void on_pushButtonSave_clicked();

private slots:
    void on_tabWidget_currentChanged(int index);

private:
    // The full save; false when config.cfg could not be written.
    bool Save();
    void EmitUpdateColorScheme();
    void EmitConfigChanged();
    // Shape of the scheme setters: one field of the current scheme, then the signal or none.
    enum class Notify { None, Scheme, Config };
    template <typename T>
    void SetSchemeField(T WorkScheme::*field, T value, Notify notify);
    void SetColor(quint32 WorkScheme::*field);
    void SetLevelField(int (WorkScheme::*column)[WorkScheme::LevelCount], int index, int value, Notify notify);
    void LeaveFor(SettingsHost::Screen screen);
    // Hand-offs to the main and EEG tabs.
    void SetEegConnectEnabled(bool enabled);
    void ResetEegElectrodes();
    void ShowOpenVpnPath(const QString& path);
    void retranslateTexts();

    SettingsHost& m_Host;
    std::unique_ptr<Ui::SettingsWindow> m_Ui;
    ProgramConfig m_SavedConfig;
    ProgramConfig m_WorkingConfig;
    BaseTab* m_TabMain = nullptr;
    BaseTab* m_TabEeg = nullptr;
    BaseTab* m_TabLanguadge = nullptr;
    BaseTab* m_TabKeyboard = nullptr;
    BaseTab* m_TabWin = nullptr;
    BaseTab* m_TabButtons = nullptr;
    BaseTab* m_TabDialog = nullptr;
    BaseTab* m_TabImageFlash = nullptr;
    BaseTab* m_TabDebug = nullptr;
    BaseTab* m_TabClassificator = nullptr;
    BaseTab* m_TabGameConfiguration = nullptr;
    SettingsDesignerPage* m_TabCustomScreenDesigner = nullptr;
    bool m_DebugTab = false;
};
