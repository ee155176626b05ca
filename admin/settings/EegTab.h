#pragma once

#include "admin/settings/BaseTab.h"

#include <memory>

class SettingsHost;
class QListWidgetItem;

namespace Ui {
class EegTab;
}

// The settings page of the EEG device: its type and address, connecting and disconnecting it,
// and the electrodes in use, which it keeps in the main window's electrode replacement table
// (a replaced electrode takes the signal of the nearest electrode in use before it).
class EegTab : public BaseTab
{
    Q_OBJECT

public:
    static constexpr int ElectrodeCount = 8;
    // An electrode can be switched off only while more than this many are in use.
    static constexpr int MinimumInUse = 4;

    explicit EegTab(QWidget* parent = nullptr);
    ~EegTab() override;

    void retranslate() override;
    // Every electrode in use again.
    void resetElectrodes();
    // Connect enabled or not; Disconnect disabled either way.
    void setConnectEnabled(bool enabled);

protected:
    void loadConfig(ProgramConfig& conf) override;

private slots:
    void on_radioButtonHox_clicked();
    void on_radioButtonTarn_clicked();
    void on_radioButtonQZD52_clicked();
    void on_spinBoxEegPort_valueChanged(int value);
    void on_lineEditEegPort_editingFinished();
    void on_pushButtonConnectEEG_clicked();
    void on_pushButtonDisconnectEEG_clicked();
    void on_lw_EnabledElectrodes_itemChanged(QListWidgetItem* item);

private:
    SettingsHost* settingsHost() const;
    void recomputeElectrodes();

    std::unique_ptr<Ui::EegTab> m_Ui;
    bool m_UpdatingElectrodes = false;
    // The connection attempt whose answer the buttons wait for; a later click makes it stale.
    int m_ConnectAttempt = 0;
};
