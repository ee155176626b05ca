/*
 * Declares the cell drawing page, a BaseTab built from the ButtonParamsTab form. loadConfig and
 * updateColorScheme refill its widgets from a scheme through fillScheme, and the private on_*
 * slots, connected by name from the form, forward the operator's edits to owner.
 */
#pragma once

#include "admin/settings/BaseTab.h"

namespace Ui {
class ButtonParamsTab;
}

// The "Кнопки" page: how the cells are drawn in the current scheme (ten colours, text sizes and
// border widths).
class ButtonParamsTab : public BaseTab
{
    Q_OBJECT

public:
    explicit ButtonParamsTab(QWidget* parent = nullptr);
    ~ButtonParamsTab() override;

    void loadConfig(ProgramConfig& conf) override;
    void retranslate() override;

public slots:
    // schmNum is accepted for the BaseTab override but not read.
    void updateColorScheme(WorkScheme schm, int schmNum) override;

private slots:
    void on_pushButtonSingColorAtNorma_clicked();
    void on_pushButtonSingColorAtFlash_clicked();
    void on_pushButtonSingColorAtDisable_clicked();
    void on_pushButtonCellColorAtNormal_clicked();
    void on_pushButtonCellColorAtFlash_clicked();
    void on_pushButtonCellColorAtDisable_clicked();
    void on_spinBoxTextSzInCell_valueChanged(int value);
    void on_spinBoxTextSzInCellFast_valueChanged(int value);
    void on_spinBoxCellBorderWidth_valueChanged(int value);
    void on_pushButtonCellBorderColor_clicked();
    void on_pushButtonCellBorderColorFlash_clicked();
    void on_pushButtonCellBorderColorDisabel_clicked();
    void on_pushButtonCellShowBorderColor_clicked();
    void on_spinBoxCellShowBorderWidth_valueChanged(int value);

private:
    void fillScheme(const WorkScheme& scheme);

    // Owned; deleted in the destructor.
    Ui::ButtonParamsTab* ui = nullptr;
};
