#pragma once

#include "admin/settings/BaseTab.h"
#include "common/services/ClassificatorListItem.h"

#include <QPoint>
#include <QVector>

#include <memory>

class SettingsHost;

namespace Ui {
class ClassificatorTab;
}

// The settings page of the classification service: its address and port, this computer's
// address and port for the answers, HTTP or UDP, and the list of classifiers the main window
// tested, from which the calibration and the chat take theirs.
class ClassificatorTab : public BaseTab
{
    Q_OBJECT

public:
    // Item data of the list rows.
    static constexpr int InUseRole = Qt::UserRole;
    static constexpr int UrlRole = Qt::UserRole + 1;
    static constexpr int CalibratedRole = Qt::UserRole + 2;

    explicit ClassificatorTab(QWidget* parent = nullptr);
    ~ClassificatorTab() override;

    void retranslate() override;
    void SetClassificatorList(const QVector<ClassificatorListItem>& list, int row);
    void SetCurrentClassificator(const ClassificatorListItem& item);
    // The text of a classifier's row.
    static QString RowText(const ClassificatorListItem& item);

protected:
    void loadConfig(ProgramConfig& conf) override;

private slots:
    void on_lineEditClassificatorIp_textChanged(const QString& text);
    void on_spinBoxClassifPort_valueChanged(int value);
    void on_comboBoxChatIp_currentIndexChanged(const QString& text);
    void on_spinBoxChatPort_valueChanged(int value);
    void on_checkBoxUseHTTP_stateChanged(int state);
    void on_lineEditClassificatorParams_textChanged(const QString& text);
    void on_lw_AvailableClassificators_currentRowChanged(int currentRow);
    void on_lw_AvailableClassificators_customContextMenuRequested(const QPoint& pos);
    void on_lineEditClientIpAndroid_editingFinished();

private:
    SettingsHost* settingsHost() const;

    std::unique_ptr<Ui::ClassificatorTab> m_Ui;
};
