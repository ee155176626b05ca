#pragma once

#include "admin/settings/BaseTab.h"

#include <memory>

namespace Ui {
class LanguadgeTab;
}

// The settings page that chooses the language of the three programs, one radio button per
// language, each labelled in its own language.
class LanguadgeTab : public BaseTab
{
    Q_OBJECT

public:
    explicit LanguadgeTab(QWidget* parent = nullptr);
    ~LanguadgeTab() override;

    void retranslate() override;

protected:
    void loadConfig(ProgramConfig& conf) override;

private slots:
    void on_radioButtonRussian_clicked();
    void on_radioButtonEnglish_clicked();
    void on_radioButtonTurk_clicked();
    void on_radioButtonKazak_clicked();
    void on_radioButtonDeutch_clicked();
    void on_radioButtonFranch_clicked();

private:
    void choose(int language);

    std::unique_ptr<Ui::LanguadgeTab> m_Ui;
};
