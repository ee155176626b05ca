/*
 * Edits the game and memory-game settings of the current work scheme. loadConfig and
 * updateColorScheme fill the widgets, and each widget's slot sends its new value to the owner's
 * matching setter. Per-level values sit in arrays indexed by the level spin box, and fillLevel
 * copies one level's entries into the boxes. Every fill sets loading, and each slot does nothing
 * while it is set, so values written into the widgets are not sent back to the owner as edits.
 */
#include "admin/settings/scheme/GameConfigurationTab.h"

#include "admin/settings/SettingsWindow.h"
#include "ui_GameConfigurationTab.h"

GameConfigurationTab::GameConfigurationTab(QWidget* parent)
    : BaseTab(parent), ui(new Ui::GameConfigurationTab)
{
    ui->setupUi(this);
}

GameConfigurationTab::~GameConfigurationTab()
{
    delete ui;
}

// The spin box counts levels from 1 and the scheme's arrays count from 0, so level 3 reads index
// 2.
int GameConfigurationTab::levelIndex() const
{
    return ui->spinBoxGameLevel->value() - 1;
}

// The spin box keeps the level inside the table; the bound guards the array all the same.
void GameConfigurationTab::fillLevel(const WorkScheme& s)
{
    const int i = qBound(0, levelIndex(), WorkScheme::LevelCount - 1);
    // Times are stored in units of 10 ms and shown in ms, so a stored 25 shows as 250.
    ui->sb_Game_ShowStimulTime->setValue(s.m_GameShowStimulTime[i] * 10);
    ui->sb_Game_HideStimulTime->setValue(s.m_GameHideStimulTime[i] * 10);
    ui->sb_Game_CalibButtonsCheck->setValue(s.m_GameCalibButtonsCheck[i]);
    ui->sb_Game_CalibCirclesCount->setValue(s.m_GameCalibCirclesCount[i]);
    ui->sb_Game_CL0->setValue(s.m_GameCL0[i]);
    ui->sb_Game_CL1->setValue(s.m_GameCL1[i]);
}

void GameConfigurationTab::loadConfig(ProgramConfig& conf)
{
    loading = true;
    const WorkScheme s = conf.CurrentScheme();
    fillLevel(s);
    // The run-game choice and the start box come from the configuration itself; the other values
    // come from its current scheme.
    if (conf.m_RunGameBefore != 0)
        ui->radioButtonRunGameBefore->setChecked(true);
    else
        ui->radioButtonRunGameNone->setChecked(true);
    ui->cb_Memory_Start->setChecked(conf.m_MemoryStart != 0);
    ui->sb_MemorySecondCardTime->setValue(s.m_MemorySecondCardTime);
    ui->sb_MemoryStartDisplay->setValue(s.m_MemoryStartDisplay);
    ui->sb_MemoryGoalsTime->setValue(s.m_MemoryGoalsTime);
    // Kinds 0 both, 1 fruit, 2 animals; colours 0 coloured, 1 black-and-white, 2 both. A value
    // outside these leaves its pair clear.
    ui->checkBoxFruites->setChecked(s.m_MemoryPictures == 0 || s.m_MemoryPictures == 1);
    ui->checkBoxAnimals->setChecked(s.m_MemoryPictures == 0 || s.m_MemoryPictures == 2);
    ui->checkBoxColor->setChecked(s.m_MemoryColor == 0 || s.m_MemoryColor == 2);
    ui->checkBoxGray->setChecked(s.m_MemoryColor == 1 || s.m_MemoryColor == 2);
    ui->sb_MemoryRowsCount->setValue(s.m_MemoryRowsCount);
    ui->sb_MemoryColsCount->setValue(s.m_MemoryColsCount);
    ui->cb_Memory_Short->setChecked(s.m_MemoryCardBack != 0);
    loading = false;
}

// Only the level table is refilled; the memory settings and the run-game choice keep what they
// show.
void GameConfigurationTab::updateColorScheme(WorkScheme schm, int)
{
    loading = true;
    fillLevel(schm);
    loading = false;
}

void GameConfigurationTab::retranslate()
{
    loading = true;
    ui->retranslateUi(this);
    loading = false;
}

void GameConfigurationTab::on_spinBoxGameLevel_valueChanged(int)
{
    // Returns while a fill is running. Otherwise it refills the boxes for the new level from the
    // owner's working configuration, under the loading guard, so the refill is not written into
    // that level as edits.
    if (loading)
        return;
    loading = true;
    fillLevel(owner->WorkingConfig().CurrentScheme());
    loading = false;
}

void GameConfigurationTab::on_sb_Game_CalibButtonsCheck_valueChanged(int value)
{
    if (!loading)
        owner->SetGameCalibButtonsCheck(levelIndex(), value);
}

void GameConfigurationTab::on_sb_Game_CalibCirclesCount_valueChanged(int value)
{
    if (!loading)
        owner->SetGameCalibCirclesCount(levelIndex(), value);
}

void GameConfigurationTab::on_sb_Game_CL0_valueChanged(int value)
{
    if (!loading)
        owner->SetGameCl0(levelIndex(), value);
}

void GameConfigurationTab::on_sb_Game_CL1_valueChanged(int value)
{
    if (!loading)
        owner->SetGameCl1(levelIndex(), value);
}

// Sent only once editing ends, not on each keystroke, with the value as shown in ms and the level
// that is current at that moment.
void GameConfigurationTab::on_sb_Game_HideStimulTime_editingFinished()
{
    if (!loading)
        owner->SetGameHideStimulTime(levelIndex(), ui->sb_Game_HideStimulTime->value());
}

void GameConfigurationTab::on_sb_Game_ShowStimulTime_editingFinished()
{
    if (!loading)
        owner->SetGameShowStimulTime(levelIndex(), ui->sb_Game_ShowStimulTime->value());
}

// The state is Qt's check state (0 unticked, 2 ticked) and is passed on as it is; loadConfig reads
// any non-zero value as ticked.
void GameConfigurationTab::on_cb_Memory_Start_stateChanged(int state)
{
    if (!loading)
        owner->SetMemoryStart(state);
}

void GameConfigurationTab::on_sb_MemorySecondCardTime_valueChanged(int value)
{
    if (!loading)
        owner->SetMemorySecondCardTime(value);
}

void GameConfigurationTab::on_sb_MemoryStartDisplay_valueChanged(int value)
{
    if (!loading)
        owner->SetMemoryStartDisplay(value);
}

void GameConfigurationTab::on_sb_MemoryGoalsTime_valueChanged(int value)
{
    if (!loading)
        owner->SetMemoryGoalsTime(value);
}

void GameConfigurationTab::on_radioButtonRunGameNone_clicked()
{
    if (!loading)
        owner->SetRunGameBeforeCalibration(0);
}

void GameConfigurationTab::on_radioButtonRunGameBefore_clicked()
{
    if (!loading)
        owner->SetRunGameBeforeCalibration(1);
}

void GameConfigurationTab::keepOtherTicked(QCheckBox* other)
{
    if (!other->isChecked()) {
        // The guard stops the other box's own handler from running and sending a picture type of
        // its own; the caller sends the type afterwards.
        loading = true;
        other->setChecked(true);
        loading = false;
    }
}

void GameConfigurationTab::on_checkBoxFruites_stateChanged(int state)
{
    if (loading)
        return;
    // Ticking fruit with animals ticked gives 0 (both) and on its own gives 1. Unticking it forces
    // animals on and gives 2.
    if (state != 0) {
        owner->SetMemoryPictureType(ui->checkBoxAnimals->isChecked() ? 0 : 1);
    } else {
        keepOtherTicked(ui->checkBoxAnimals);
        owner->SetMemoryPictureType(2);
    }
}

void GameConfigurationTab::on_checkBoxAnimals_stateChanged(int state)
{
    if (loading)
        return;
    // This mirrors the fruit box: ticked with fruit gives 0 and on its own gives 2. Unticked gives
    // 1, with fruit forced on.
    if (state != 0) {
        owner->SetMemoryPictureType(ui->checkBoxFruites->isChecked() ? 0 : 2);
    } else {
        keepOtherTicked(ui->checkBoxFruites);
        owner->SetMemoryPictureType(1);
    }
}

void GameConfigurationTab::on_checkBoxColor_stateChanged(int state)
{
    if (loading)
        return;
    // Ticking colour with black-and-white ticked gives 2 (both) and on its own gives 0. Unticking
    // it forces black-and-white on and gives 1.
    if (state != 0) {
        owner->SetMemoryPictureColor(ui->checkBoxGray->isChecked() ? 2 : 0);
    } else {
        keepOtherTicked(ui->checkBoxGray);
        owner->SetMemoryPictureColor(1);
    }
}

void GameConfigurationTab::on_checkBoxGray_stateChanged(int state)
{
    if (loading)
        return;
    if (state != 0) {
        owner->SetMemoryPictureColor(ui->checkBoxColor->isChecked() ? 2 : 1);
    } else {
        keepOtherTicked(ui->checkBoxColor);
        owner->SetMemoryPictureColor(0);
    }
}

void GameConfigurationTab::on_sb_MemoryRowsCount_valueChanged(int value)
{
    if (!loading)
        owner->SetMemoryRowsCount(value);
}

void GameConfigurationTab::on_sb_MemoryColsCount_valueChanged(int value)
{
    if (!loading)
        owner->SetMemoryColsCount(value);
}

void GameConfigurationTab::on_cb_Memory_Short_stateChanged(int state)
{
    if (!loading)
        owner->SetMemoryShort(state);
}
