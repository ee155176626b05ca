#pragma once

#include "admin/settings/BaseTab.h"

#include <memory>

namespace Ui {
class DebugTab;
}

// The settings page of the four debugging switches (EEG, web-service and classifier emulation,
// ignoring detached electrodes); shown only when the console was started with "-debugtab".
class DebugTab : public BaseTab
{
    Q_OBJECT

public:
    explicit DebugTab(QWidget* parent = nullptr);
    ~DebugTab() override;

    void retranslate() override;

protected:
    void loadConfig(ProgramConfig& conf) override;

private slots:
    void on_checkBoxEegEmulator_stateChanged(int state);
    void on_checkBoxWebEmulator_stateChanged(int state);
    void on_checkBoxClassificationEmulator_stateChanged(int state);
    void on_checkBoxNoDetecElectrodeLoosing_stateChanged(int state);

private:
    std::unique_ptr<Ui::DebugTab> m_Ui;
};
