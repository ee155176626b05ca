#pragma once

#include "admin/settings/BaseTab.h"

class QCheckBox;

namespace Ui {
class GameConfigurationTab;
}

// The "Игра" page: whether the game runs before a calibration, the five levels of the current
// scheme's game table (one level shown at a time) and the memory game's settings.
class GameConfigurationTab : public BaseTab
{
    Q_OBJECT

public:
    explicit GameConfigurationTab(QWidget* parent = nullptr);
    ~GameConfigurationTab() override;

    void loadConfig(ProgramConfig& conf) override;
    void retranslate() override;

public slots:
    void updateColorScheme(WorkScheme schm, int schmNum) override;

private slots:
    void on_sb_Game_CalibButtonsCheck_valueChanged(int value);
    void on_sb_Game_CalibCirclesCount_valueChanged(int value);
    void on_sb_Game_CL0_valueChanged(int value);
    void on_sb_Game_CL1_valueChanged(int value);
    void on_sb_Game_HideStimulTime_editingFinished();
    void on_sb_Game_ShowStimulTime_editingFinished();
    void on_cb_Memory_Start_stateChanged(int state);
    void on_sb_MemorySecondCardTime_valueChanged(int value);
    void on_sb_MemoryStartDisplay_valueChanged(int value);
    void on_sb_MemoryGoalsTime_valueChanged(int value);
    void on_radioButtonRunGameNone_clicked();
    void on_radioButtonRunGameBefore_clicked();
    void on_spinBoxGameLevel_valueChanged(int level);
    void on_checkBoxFruites_stateChanged(int state);
    void on_checkBoxAnimals_stateChanged(int state);
    void on_checkBoxColor_stateChanged(int state);
    void on_checkBoxGray_stateChanged(int state);
    void on_sb_MemoryRowsCount_valueChanged(int value);
    void on_sb_MemoryColsCount_valueChanged(int value);
    void on_cb_Memory_Short_stateChanged(int state);

private:
    int levelIndex() const;
    void fillLevel(const WorkScheme& scheme);
    // Of a pair of boxes one stays ticked: unticking the only ticked one ticks the other.
    void keepOtherTicked(QCheckBox* other);

    Ui::GameConfigurationTab* ui = nullptr;
};
