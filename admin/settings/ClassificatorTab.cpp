/*
 * Binds the classification settings form to the configuration and to the settings host. The window
 * fills the controls through loadConfig under the loading flag, and otherwise each control's
 * change signal goes to the owner's setter. The classifier list is refilled by
 * SetClassificatorList, marked by SetCurrentClassificator, and reports its current row straight to
 * the host. Its context menu lets a calibrated row be chosen for the chat through
 * CContextMenuAction.
 */
#include "admin/settings/ClassificatorTab.h"

#include "admin/settings/CContextMenuAction.h"
#include "admin/settings/SettingsDelegates.h"
#include "admin/settings/SettingsHost.h"
#include "admin/settings/SettingsWindow.h"
#include "common/services/DataNetworkWorker.h"
#include "ui_ClassificatorTab.h"

#include <QCursor>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
// One address part: 0 to 255 with leading zeros allowed, so "7" and "007" pass and "256" does not.
const char* const Octet = "(?:[0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])";
}

ClassificatorTab::ClassificatorTab(QWidget* parent)
    : BaseTab(parent)
    , m_Ui(std::make_unique<Ui::ClassificatorTab>())
{
    // Keeps signals fired while the form is built and the combo box is filled from reaching the
    // owner as edits; the combo box's current index changes when its first entry arrives.
    TabLoading guard(loading);
    m_Ui->setupUi(this);
    m_Ui->lw_AvailableClassificators->setItemDelegate(new CClassificatorListWidgetDelegate(this));
    const QString octet = QString::fromLatin1(Octet);
    // Anchored, so the whole text must be four such parts joined by dots.
    const QRegularExpression address(QStringLiteral("^%1\\.%1\\.%1\\.%1$").arg(octet));
    m_Ui->lineEditClassificatorIp->setValidator(new QRegularExpressionValidator(address, this));
    m_Ui->comboBoxChatIp->show();
    m_Ui->lineEditClientIpAndroid->hide();
    m_Ui->comboBoxChatIp->addItems(DataNetworkWorker::GetLocalAddresses());
}

ClassificatorTab::~ClassificatorTab() = default;

SettingsHost* ClassificatorTab::settingsHost() const
{
    return SettingsHost::instance();
}

void ClassificatorTab::retranslate()
{
    TabLoading guard(loading);
    // The combo box keeps its entries: the form adds none.
    m_Ui->retranslateUi(this);
}

void ClassificatorTab::loadConfig(ProgramConfig& conf)
{
    TabLoading guard(loading);
    // Exact, case-sensitive match. A saved address that is not one of the local addresses shows
    // the first entry instead, and under the loading flag that entry is not written back.
    const int found = m_Ui->comboBoxChatIp->findText(conf.m_ChatIp, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_Ui->comboBoxChatIp->setCurrentIndex(found >= 0 ? found : 0);
    m_Ui->lineEditClassificatorIp->setText(conf.m_ClassificatorIp);
    m_Ui->spinBoxClassifPort->setValue(conf.m_ClassificatorPort);
    m_Ui->spinBoxChatPort->setValue(conf.m_ChatPort);
    m_Ui->checkBoxUseHTTP->setChecked(conf.m_UseHTTP != 0);
    m_Ui->lineEditClassificatorParams->setText(conf.m_ClassificatorParams);
}

QString ClassificatorTab::RowText(const ClassificatorListItem& item)
{
    // An average below -1 is shown as a lower bound of its magnitude, so -500 gives ">500"; -1
    // means no answer; any other value shows the average, minimum and maximum.
    QString ping;
    if (item.pingAverage < -1)
        ping = QStringLiteral(">") + QString::number(-qint64(item.pingAverage));
    else if (item.pingAverage == -1)
        ping = QStringLiteral("no info");
    else
        ping = QStringLiteral("%1 (min: %2 max: %3)").arg(item.pingAverage).arg(item.pingMin).arg(item.pingMax);
    // Example: description A, url u, average 20, min 10, max 30 give "A     (u)     Ping: 20 (min:
    // 10 max: 30)".
    QString text = item.description + QStringLiteral("     (") + item.url + QStringLiteral(")     Ping: ") + ping;
    if (item.cl0 >= 0 && item.cl1 >= 0)
        text += QStringLiteral("     Calibration: %1/%2").arg(item.cl0).arg(item.cl1);
    return text;
}

void ClassificatorTab::SetClassificatorList(const QVector<ClassificatorListItem>& list, int row)
{
    QListWidget* widget = m_Ui->lw_AvailableClassificators;
    // A negative row keeps the current one, read before clear() drops it.
    if (row < 0)
        row = widget->currentRow();
    widget->clear();
    for (const ClassificatorListItem& item : list) {
        auto* rowItem = new QListWidgetItem(RowText(item));
        // A classifier that never answered cannot be chosen.
        if (item.pingAverage == -1)
            rowItem->setFlags(rowItem->flags() & ~Qt::ItemIsEnabled);
        rowItem->setData(UrlRole, item.url);
        // The url and the calibrated flag let SetCurrentClassificator find the row later;
        // calibrated is 1 only when both counts are known.
        rowItem->setData(CalibratedRole, item.cl0 >= 0 && item.cl1 >= 0 ? 1 : 0);
        widget->addItem(rowItem);
    }
    // A disabled row never becomes current: with no classifier answering, the calibration keeps
    // the default classifier.
    const auto usable = [widget](int i) {
        return i >= 0 && i < widget->count() && (widget->item(i)->flags() & Qt::ItemIsEnabled);
    };
    // Example: rows disabled, enabled, enabled with row 0 asked for end on row 1; with every row
    // disabled the list has no current row (-1).
    if (!usable(row)) {
        row = -1;
        for (int i = 0; i < widget->count() && row < 0; ++i)
            row = usable(i) ? i : -1;
    }
    widget->setCurrentRow(row);
}

void ClassificatorTab::SetCurrentClassificator(const ClassificatorListItem& item)
{
    QListWidget* widget = m_Ui->lw_AvailableClassificators;
    // Every row is re-marked, so an earlier in-use mark does not linger: only a calibrated row
    // with the item's url gets 1.
    for (int i = 0; i < widget->count(); ++i) {
        QListWidgetItem* row = widget->item(i);
        const bool inUse = row->data(UrlRole).toString() == item.url && row->data(CalibratedRole).toInt() != 0;
        row->setData(InUseRole, inUse ? 1 : 0);
    }
}

void ClassificatorTab::on_lineEditClassificatorIp_textChanged(const QString& text)
{
    // Each form slot forwards only user edits: nothing while the form is being filled or before an
    // owner is set.
    if (!loading && owner)
        owner->SetClassificatorIp(text);
}

void ClassificatorTab::on_spinBoxClassifPort_valueChanged(int value)
{
    if (!loading && owner)
        owner->SetClassificatorPort(value);
}

void ClassificatorTab::on_comboBoxChatIp_currentIndexChanged(const QString& text)
{
    if (!loading && owner)
        owner->SetChatIp(text);
}

void ClassificatorTab::on_spinBoxChatPort_valueChanged(int value)
{
    if (!loading && owner)
        owner->SetChatPort(value);
}

void ClassificatorTab::on_checkBoxUseHTTP_stateChanged(int state)
{
    // The Qt check state goes on as is: 0 unchecked, 2 checked.
    if (!loading && owner)
        owner->SetUseHttp(state);
}

void ClassificatorTab::on_lineEditClassificatorParams_textChanged(const QString& text)
{
    if (!loading && owner)
        owner->SetClassificatorParams(text);
}

void ClassificatorTab::on_lineEditClientIpAndroid_editingFinished()
{
    // This hidden field writes the same chat address as the combo box.
    if (!loading && owner)
        owner->SetChatIp(m_Ui->lineEditClientIpAndroid->text());
}

void ClassificatorTab::on_lw_AvailableClassificators_currentRowChanged(int currentRow)
{
    // Followed also while the list is refilled: the calibration uses this row's classifier.
    if (SettingsHost* host = settingsHost())
        host->SetCurrentClassificatorRow(currentRow);
}

void ClassificatorTab::on_lw_AvailableClassificators_customContextMenuRequested(const QPoint& pos)
{
    Q_UNUSED(pos);
    QListWidget* widget = m_Ui->lw_AvailableClassificators;
    // The menu is for the current row, not the row under pos, and opens at the cursor.
    const int row = widget->currentRow();
    SettingsHost* host = settingsHost();
    if (row < 0 || !host || !host->IsClassificatorCalibrated(row))
        return;
    QListWidgetItem* item = widget->item(row);
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    auto* menu = new QMenu(this);
    // Closing the menu deletes it, and with it the action parented to it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The row goes in as an int, the type the action requires before it selects the classifier.
    menu->addAction(new CContextMenuAction(QStringLiteral("Использовать при работе в чате"),
                                           CContextMenuAction::SelectClassifier, row, menu));
    menu->popup(QCursor::pos());
}
