#pragma once

#include "admin/settings/BaseTab.h"

namespace Ui {
class DialogParamsTab;
}

// The "Диалог" page: the countdown before flashing and the colour of the countdown dialog's text.
class DialogParamsTab : public BaseTab
{
    Q_OBJECT

public:
    explicit DialogParamsTab(QWidget* parent = nullptr);
    ~DialogParamsTab() override;

    void loadConfig(ProgramConfig& conf) override;
    void retranslate() override;

public slots:
    void updateColorScheme(WorkScheme schm, int schmNum) override;

private slots:
    void on_spinBoxHideDialogDelay_valueChanged(int value);
    void on_pushButtonTextColorInDialog_clicked();

private:
    void fillScheme(const WorkScheme& scheme);

    Ui::DialogParamsTab* ui = nullptr;
};
