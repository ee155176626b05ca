/*
 * Declares the flash-picture page, a BaseTab whose form-named on_* slots forward edits to owner
 * and whose fillScheme refills the widgets for loadConfig and updateColorScheme.
 */
#pragma once

#include "admin/settings/BaseTab.h"

namespace Ui {
class FlashPicTab;
}

// The "Картинка вспышки" page: the picture shown in flashed cells, its margins and its overlay.
class FlashPicTab : public BaseTab
{
    Q_OBJECT

public:
    explicit FlashPicTab(QWidget* parent = nullptr);
    ~FlashPicTab() override;

    void loadConfig(ProgramConfig& conf) override;
    void retranslate() override;

public slots:
    // schmNum is not read by the implementation; only the scheme's values are shown.
    void updateColorScheme(WorkScheme schm, int schmNum) override;

private slots:
    void on_checkBoxUseFlashPicture_stateChanged(int state);
    void on_pushButtonStimulPicture_clicked();
    void on_spinBoxFlashPictureMargins_valueChanged(int value);
    void on_spinBoxFlashPictureOverlayOpacity_valueChanged(int value);
    void on_pushButtonColorOverlayFlashPicture_clicked();

private:
    void fillScheme(const WorkScheme& scheme);

    Ui::FlashPicTab* ui = nullptr;
};
