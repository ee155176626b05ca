/*
 * Shows the login, password, server address, sound switch and scheme list of a ProgramConfig, and
 * turns the operator's edits into calls on the owning settings window. loadConfig, retranslate and
 * updateColorScheme work under a TabLoading guard. Every edit handler except the OpenVPN, user
 * guide and reset buttons checks `loading`, so refills are not echoed back as edits. The current
 * scheme is the list's one checked row, and m_CurrentScheme mirrors its index.
 * on_lw_Schemas_itemChanged moves that mark and forwards renames and a new current index to the
 * window.
 */
#include "admin/settings/MainTab.h"

#include "admin/settings/SettingsDelegates.h"
#include "admin/settings/SettingsDialogs.h"
#include "admin/settings/SettingsHost.h"
#include "admin/settings/SettingsWindow.h"
#include "ui_MainTab.h"

#include <QtDebug>

bool MainTab::s_SchemeListGuard = false;

MainTab::MainTab(QWidget* parent)
    : BaseTab(parent)
    , m_Ui(std::make_unique<Ui::MainTab>())
{
    m_Ui->setupUi(this);
    // The list is passed as the delegate's parent, so the delegate is deleted with the list.
    m_Ui->lw_Schemas->setItemDelegate(new CListWidgetDelegate(m_Ui->lw_Schemas));
    // Both OpenVPN controls start hidden; setOpenVPNPath still fills the path field inside the
    // hidden group.
    m_Ui->groupBoxVPNPath->hide();
    m_Ui->pushButtonInstallOpenVPN->hide();
}

MainTab::~MainTab() = default;

void MainTab::retranslate()
{
    TabLoading guard(loading);
    m_Ui->retranslateUi(this);
    const SettingsHost* host = SettingsHost::instance();
    // SettingsHost::instance is null before the host exists, and the version is then left empty.
    m_Ui->l_VersionInfo->setText(tr("Sennovara version: %1\n© %2 Sennovara")
                                     .arg(host ? host->ProgramVersion() : QString())
                                     .arg(2019));
}

void MainTab::setOpenVPNPath(const QString& path)
{
    m_Ui->lineEditOpenVPNPath->setText(path);
}

void MainTab::loadConfig(ProgramConfig& conf)
{
    TabLoading guard(loading);
    m_Ui->lineEditRespLogin->setText(conf.m_Login);
    m_Ui->lineEditRespPass->setText(conf.m_Password);
    m_Ui->lineEditWebServerAddress->setText(conf.m_WebServerAddress);
    m_Ui->cb_OffSounds->setChecked(conf.m_OffSounds != 0);
    // One row per scheme. Rows are reused rather than rebuilt: a refill can run inside the
    // list's own change signal of one of them.
    QListWidget* list = m_Ui->lw_Schemas;
    // Surplus rows are taken off the end; for example, 5 rows and 3 schemes deletes rows 4 and 3
    // and renames rows 0 to 2.
    while (list->count() > conf.m_Schemes.size())
        delete list->takeItem(list->count() - 1);
    while (list->count() < conf.m_Schemes.size()) {
        auto* item = new QListWidgetItem();
        // Editable lets the operator rename a scheme in place; checkable carries the
        // current-scheme mark.
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        list->addItem(item);
    }
    // Each setText raises itemChanged, which the handler ignores because the guard holds
    // `loading`.
    for (int i = 0; i < conf.m_Schemes.size(); ++i)
        list->item(i)->setText(conf.m_Schemes.at(i).m_Name);
    m_CurrentScheme = conf.m_CurrentScheme;
    // Only the row at m_CurrentScheme is checked; an index outside the rows leaves every row
    // unchecked.
    markCurrentScheme();
}

void MainTab::updateColorScheme(WorkScheme schm, int schmNum)
{
    // Only the index is used; the list shows names, which this signal does not change.
    Q_UNUSED(schm);
    TabLoading guard(loading);
    m_CurrentScheme = schmNum;
    markCurrentScheme();
}

void MainTab::markCurrentScheme()
{
    for (int i = 0; i < m_Ui->lw_Schemas->count(); ++i)
        m_Ui->lw_Schemas->item(i)->setCheckState(i == m_CurrentScheme ? Qt::Checked : Qt::Unchecked);
}

void MainTab::on_lw_Schemas_itemChanged(QListWidgetItem* item)
{
    // The handler also returns while its own setCheckState calls below re-raise itemChanged.
    if (loading || s_SchemeListGuard || !owner)
        return;
    s_SchemeListGuard = true;
    QListWidgetItem* otherMarked = nullptr;
    QListWidget* list = m_Ui->lw_Schemas;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* row = list->item(i);
        if (row == item) {
            // The changed row's text is forwarded on every change, including a pure check change,
            // when it is unchanged.
            owner->RenameScheme(i, row->text());
        } else if (row->checkState() == Qt::Checked) {
            // Example: row 2 is current and the operator checks row 4, so row 2 is unchecked here
            // and row 4 stays checked. Unchecking row 2 itself finds no other mark and re-checks
            // row 2.
            if (!otherMarked)
                otherMarked = row;
            else
                qDebug("Double checked items!!!");
            row->setCheckState(Qt::Unchecked);
        }
    }
    // The mark cannot be taken off the current scheme, and a rename leaves it where it was.
    if (item->checkState() != Qt::Checked)
        (otherMarked ? otherMarked : item)->setCheckState(Qt::Checked);
    // After the loops exactly one row is checked, and its index becomes current. Only a real move
    // is sent to the window.
    const int old = m_CurrentScheme;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            m_CurrentScheme = i;
    }
    if (m_CurrentScheme != old)
        owner->SetCurrentSchemeIndex(m_CurrentScheme);
    // The guard is a static shared by every MainTab, cleared only on this path.
    s_SchemeListGuard = false;
}

void MainTab::on_lineEditRespLogin_textChanged(const QString& text)
{
    if (!loading && owner)
        owner->SetLogin(text);
}

void MainTab::on_lineEditRespPass_textChanged(const QString& text)
{
    if (!loading && owner)
        owner->SetPassword(text);
}

void MainTab::on_lineEditWebServerAddress_textChanged(const QString& text)
{
    if (!loading && owner)
        owner->SetWebServerAddress(text);
}

void MainTab::on_cb_OffSounds_toggled(bool checked)
{
    if (!loading && owner)
        owner->SetSoundsOff(checked);
}

void MainTab::on_pushButtonSaveSchmAs_clicked()
{
    if (!loading && owner)
        owner->SaveSchemeAs();
}

void MainTab::on_pushButtonLoadSchemFromFile_clicked()
{
    if (!loading && owner)
        owner->LoadSchemeFromFile();
}

void MainTab::on_pushButtonSaveSchemToFile_clicked()
{
    if (!loading && owner)
        owner->SaveSchemeToFile();
}

void MainTab::on_pushButtonDelShceme_clicked()
{
    if (!loading && owner)
        owner->DeleteScheme();
}

void MainTab::on_pushButtonInstallOpenVPN_clicked()
{
    if (owner)
        owner->InstallOpenVpn();
}

void MainTab::on_pushButtonOpenVPNPath_clicked()
{
    if (owner)
        owner->SelectOpenVpnPath();
}

void MainTab::on_pb_ShowUserGuide_clicked()
{
    if (owner)
        owner->ShowUserGuide();
}

void MainTab::on_pb_ResetToDefault_clicked()
{
    if (!owner)
        return;
    // Asked through SettingsDialogs so a test can answer; only Yes resets.
    const auto answer = SettingsDialogs::instance().question(
        this, tr("Сброс настроек"),
        tr("Вы действительно хотите сбросить настройки?\nТекущая конфигурация будет полностью утеряна."),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        owner->ResetToDefault();
}
