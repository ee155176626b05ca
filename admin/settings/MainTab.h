#pragma once

#include "admin/settings/BaseTab.h"

#include <memory>

class QListWidgetItem;

namespace Ui {
class MainTab;
}

// The first settings page: the operator's account and server, the sounds switch, and the list
// of work schemes (choosing the current one, renaming, deleting, exchanging them as files, saving
// one under a new name), the reset to defaults and the user guide.
class MainTab : public BaseTab
{
    Q_OBJECT

public:
    explicit MainTab(QWidget* parent = nullptr);
    ~MainTab() override;

    void retranslate() override;
    void setOpenVPNPath(const QString& path);

public slots:
    void updateColorScheme(WorkScheme schm, int schmNum) override;

protected:
    void loadConfig(ProgramConfig& conf) override;

private slots:
    void on_lineEditRespLogin_textChanged(const QString& text);
    void on_lineEditRespPass_textChanged(const QString& text);
    void on_lw_Schemas_itemChanged(QListWidgetItem* item);
    void on_pushButtonSaveSchmAs_clicked();
    void on_pushButtonLoadSchemFromFile_clicked();
    void on_pushButtonSaveSchemToFile_clicked();
    void on_pushButtonDelShceme_clicked();
    void on_lineEditWebServerAddress_textChanged(const QString& text);
    void on_pushButtonInstallOpenVPN_clicked();
    void on_pushButtonOpenVPNPath_clicked();
    void on_cb_OffSounds_toggled(bool checked);
    void on_pb_ShowUserGuide_clicked();
    void on_pb_ResetToDefault_clicked();

private:
    void markCurrentScheme();

    std::unique_ptr<Ui::MainTab> m_Ui;
    int m_CurrentScheme = 0;
    // Set while the scheme list's own check marks are being moved, so they do not re-enter.
    static bool s_SchemeListGuard;
};
