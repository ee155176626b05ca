#pragma once

#include "admin/settings/BaseTab.h"

namespace Ui {
class KeyboardTab;
}

// The "Клавиатура" page: keyboard type, flash and pause times, calibration letters, cycles and
// rest, the checkerboard mode and the calibration keyboard of the current work scheme.
class KeyboardTab : public BaseTab
{
    Q_OBJECT

public:
    explicit KeyboardTab(QWidget* parent = nullptr);
    ~KeyboardTab() override;

    void loadConfig(ProgramConfig& conf) override;
    void retranslate() override;

public slots:
    void updateColorScheme(WorkScheme schm, int schmNum) override;

private slots:
    void on_radioButtonStandartKeyb_clicked();
    void on_radioButtonThreeKeyb_clicked();
    void on_radioButtonSSVEP1_clicked();
    void on_radioButtonSSVEP2_clicked();
    void on_spinBoxCalibButtonsCheck_valueChanged(int value);
    void on_spinBoxCalibCirclesCount_valueChanged(int value);
    void on_radioButtonNewChat_clicked();
    void on_spinBoxCalibrationRelaxTime_valueChanged(int value);
    void on_spinBoxHideStimulTime_editingFinished();
    void on_spinBoxShowStimulTime_editingFinished();
    void on_gb_UseCheckboardParadigm_toggled(bool checked);
    void on_sb_CheckboardParadigmStimulusCount_valueChanged(int value);
    void on_radioButtonBaseKeyb_clicked();
    void on_radioButtonPictureKeyb_clicked();

private:
    void fillScheme(const WorkScheme& scheme);

    Ui::KeyboardTab* ui = nullptr;
};
