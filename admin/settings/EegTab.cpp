/*
 * Binds the EEG settings form to the configuration, the device and the host's electrode
 * replacement table. loadConfig shows the device type and address under the loading flag, and the
 * other controls pass edits to the owner. Connecting runs through the host with a callback, and an
 * attempt counter lets a later click make an answer stale. recomputeElectrodes turns each change
 * of the electrode checks into a new table for the host, with m_UpdatingElectrodes holding back
 * the list's own nested changes.
 */
#include "admin/settings/EegTab.h"

#include "admin/settings/SettingsDialogs.h"
#include "admin/settings/SettingsHost.h"
#include "admin/settings/SettingsWindow.h"
#include "common/eeg/VexoEegDevice.h"
#include "ui_EegTab.h"

EegTab::EegTab(QWidget* parent)
    : BaseTab(parent)
    , m_Ui(std::make_unique<Ui::EegTab>())
{
    m_Ui->setupUi(this);
    // Without a host the identity table is used, so every electrode starts checked; a row is
    // checked when the table maps it to itself.
    const ElectrodeReplaces::Table table =
        settingsHost() ? settingsHost()->ElectrodeReplaceTable() : ElectrodeReplaces::identity();
    // Holds back a recompute per check state; the single call below writes the table and locks
    // rows at the minimum.
    m_UpdatingElectrodes = true;
    for (int i = 0; i < ElectrodeCount; ++i)
        m_Ui->lw_EnabledElectrodes->item(i)->setCheckState(table[size_t(i)] == i ? Qt::Checked : Qt::Unchecked);
    m_UpdatingElectrodes = false;
    recomputeElectrodes();
    if (settingsHost() && settingsHost()->GetEegDevice()->IsActive()) {
        m_Ui->pushButtonConnectEEG->setEnabled(false);
        m_Ui->pushButtonDisconnectEEG->setEnabled(true);
    }
}

EegTab::~EegTab() = default;

SettingsHost* EegTab::settingsHost() const
{
    return SettingsHost::instance();
}

void EegTab::retranslate()
{
    TabLoading guard(loading);
    // The form's texts, the electrode names included, without touching the rows' check states.
    QVector<Qt::CheckState> states;
    QVector<Qt::ItemFlags> flags;
    for (int i = 0; i < ElectrodeCount; ++i) {
        states << m_Ui->lw_EnabledElectrodes->item(i)->checkState();
        flags << m_Ui->lw_EnabledElectrodes->item(i)->flags();
    }
    // The previous flag value is restored rather than cleared; while it is set, putting the states
    // back pushes no table.
    const bool updating = m_UpdatingElectrodes;
    m_UpdatingElectrodes = true;
    m_Ui->retranslateUi(this);
    for (int i = 0; i < ElectrodeCount; ++i) {
        // Check states and flags are put back after retranslateUi, so the electrode choice and the
        // locked rows survive a change of language.
        m_Ui->lw_EnabledElectrodes->item(i)->setCheckState(states.at(i));
        m_Ui->lw_EnabledElectrodes->item(i)->setFlags(flags.at(i));
    }
    m_UpdatingElectrodes = updating;
}

void EegTab::loadConfig(ProgramConfig& conf)
{
    TabLoading guard(loading);
    // Types 2, 3 and 4 choose the address field shown: a port number, none, or a free-text
    // address; any other type leaves the form as it is.
    switch (conf.m_EegDeviceType) {
    case 2: {
        m_Ui->groupBoxEEGPort->setTitle(tr("Номер порта ЭЭГ"));
        m_Ui->radioButtonHox->setChecked(true);
        m_Ui->spinBoxEegPort->setEnabled(true);
        m_Ui->spinBoxEegPort->show();
        m_Ui->lineEditEegPort->hide();
        bool number = false;
        const int port = conf.m_EegAddress.toInt(&number, 10);
        // An address that is not a decimal number shows port 0.
        m_Ui->spinBoxEegPort->setValue(number ? port : 0);
        break;
    }
    case 3:
        m_Ui->groupBoxEEGPort->setTitle(QString());
        m_Ui->radioButtonQZD52->setChecked(true);
        m_Ui->spinBoxEegPort->hide();
        m_Ui->lineEditEegPort->hide();
        m_Ui->spinBoxEegPort->setValue(0);
        break;
    case 4:
        m_Ui->groupBoxEEGPort->setTitle(tr("IP адрес ЭЭГ"));
        m_Ui->radioButtonTarn->setChecked(true);
        m_Ui->lineEditEegPort->show();
        m_Ui->spinBoxEegPort->hide();
        m_Ui->lineEditEegPort->setText(conf.m_EegAddress);
        break;
    default:
        break;
    }
    // Under emulation there is no device to connect.
    if (conf.m_EegEmulator != 0)
        m_Ui->pushButtonConnectEEG->setEnabled(false);
}

void EegTab::on_radioButtonHox_clicked()
{
    if (loading || !owner)
        return;
    m_Ui->lineEditEegPort->hide();
    m_Ui->spinBoxEegPort->show();
    owner->SetEegDeviceType(0);
}

void EegTab::on_radioButtonQZD52_clicked()
{
    if (loading || !owner)
        return;
    m_Ui->lineEditEegPort->hide();
    m_Ui->spinBoxEegPort->hide();
    owner->SetEegDeviceType(1);
}

void EegTab::on_radioButtonTarn_clicked()
{
    if (loading || !owner)
        return;
    m_Ui->lineEditEegPort->show();
    m_Ui->spinBoxEegPort->hide();
    owner->SetEegDeviceType(2);
}

void EegTab::on_spinBoxEegPort_valueChanged(int value)
{
    if (!loading && owner)
        owner->SetEegPortNumber(value);
}

void EegTab::on_lineEditEegPort_editingFinished()
{
    if (!loading && owner)
        owner->SetEegAddress(m_Ui->lineEditEegPort->text());
}

void EegTab::on_pushButtonConnectEEG_clicked()
{
    SettingsHost* host = settingsHost();
    if (loading || !host)
        return;
    // The device opens with the saved configuration, so unsaved edits are saved first.
    if (!owner || !owner->ConfirmSaveBeforeAction())
        return;
    // A headset that does not answer holds its connection for seconds: it opens off the GUI
    // thread, one attempt at a time, and Disconnect gives it up meanwhile.
    const bool connectWas = m_Ui->pushButtonConnectEEG->isEnabled();
    const bool disconnectWas = m_Ui->pushButtonDisconnectEEG->isEnabled();
    m_Ui->pushButtonConnectEEG->setEnabled(false);
    m_Ui->pushButtonDisconnectEEG->setEnabled(true);
    // Example: a click makes attempt 1; Disconnect raises the counter to 2, so attempt 1's answer
    // later leaves the buttons alone.
    const int attempt = ++m_ConnectAttempt;
    host->ConnectEeg(this, [this, attempt, connectWas, disconnectWas](bool connected) {
        if (attempt != m_ConnectAttempt)
            return;
        if (connected)
            return;
        // Failure restores the buttons as they were before the click and shows an error; on
        // success they stay with Connect off and Disconnect on.
        m_Ui->pushButtonConnectEEG->setEnabled(connectWas);
        m_Ui->pushButtonDisconnectEEG->setEnabled(disconnectWas);
        SettingsDialogs::instance().critical(this, tr("Внимание"), tr("Не могу подключиться к ЭЭГ устройству!"));
    });
}

void EegTab::on_pushButtonDisconnectEEG_clicked()
{
    SettingsHost* host = settingsHost();
    if (loading || !host)
        return;
    // An attempt still running is given up, and its answer no longer concerns the buttons.
    ++m_ConnectAttempt;
    host->DisconnectEeg();
    m_Ui->pushButtonConnectEEG->setEnabled(true);
    m_Ui->pushButtonDisconnectEEG->setEnabled(false);
}

void EegTab::setConnectEnabled(bool enabled)
{
    // Makes any running attempt stale, so its answer cannot change the buttons set here.
    ++m_ConnectAttempt;
    m_Ui->pushButtonConnectEEG->setEnabled(enabled);
    m_Ui->pushButtonDisconnectEEG->setEnabled(false);
}

void EegTab::on_lw_EnabledElectrodes_itemChanged(QListWidgetItem* item)
{
    Q_UNUSED(item);
    recomputeElectrodes();
}

void EegTab::recomputeElectrodes()
{
    // The row edits below emit itemChanged again; the flag turns those nested calls away.
    if (m_UpdatingElectrodes)
        return;
    m_UpdatingElectrodes = true;
    ElectrodeReplaces::Table table{};
    int inUse = 0;
    int lastInUse = -1;
    int firstInUse = -1;
    // Example with rows 0 and 2 unchecked: row 0 gets -1 (nothing checked before it) and row 2
    // gets 1, giving -1,1,1,3,4,5,6,7.
    for (int i = 0; i < ElectrodeCount; ++i) {
        QListWidgetItem* row = m_Ui->lw_EnabledElectrodes->item(i);
        if (row->checkState() == Qt::Checked) {
            table[size_t(i)] = i;
            ++inUse;
            lastInUse = i;
            if (firstInUse < 0)
                firstInUse = i;
        } else {
            table[size_t(i)] = lastInUse;
        }
        // Every row is enabled first, so a row locked earlier unlocks once more than the minimum
        // are in use.
        row->setFlags(row->flags() | Qt::ItemIsEnabled);
    }
    // A row with no checked row before it takes the first in use: the example becomes
    // 1,1,1,3,4,5,6,7.
    for (int& entry : table) {
        if (entry < 0)
            entry = firstInUse;
    }
    // With four or fewer in use, the checked rows are disabled so none can be unchecked; unchecked
    // rows can still be checked again.
    if (inUse <= MinimumInUse) {
        for (int i = 0; i < ElectrodeCount; ++i) {
            QListWidgetItem* row = m_Ui->lw_EnabledElectrodes->item(i);
            if (row->checkState() == Qt::Checked)
                row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
        }
    }
    if (settingsHost())
        settingsHost()->SetElectrodeReplaceTable(table);
    m_UpdatingElectrodes = false;
}

void EegTab::resetElectrodes()
{
    // The identity table is pushed directly, as a recompute of all-checked rows would give it.
    const bool updating = m_UpdatingElectrodes;
    m_UpdatingElectrodes = true;
    for (int i = 0; i < ElectrodeCount; ++i) {
        QListWidgetItem* row = m_Ui->lw_EnabledElectrodes->item(i);
        row->setCheckState(Qt::Checked);
        row->setFlags(row->flags() | Qt::ItemIsEnabled);
    }
    if (settingsHost())
        settingsHost()->SetElectrodeReplaceTable(ElectrodeReplaces::identity());
    m_UpdatingElectrodes = updating;
}
