/*
 * Declares the window-colour page. Its slots pass each colour button's click to the owner, and
 * loadConfig and updateColorScheme refill the colour fields from a scheme under the loading guard.
 */
#pragma once

#include "admin/settings/BaseTab.h"

namespace Ui {
class WinParamsTab;
}

// The "Окна" page: the screen background and the text windows' colours of the current scheme.
class WinParamsTab : public BaseTab
{
    Q_OBJECT

public:
    explicit WinParamsTab(QWidget* parent = nullptr);
    ~WinParamsTab() override;

    void loadConfig(ProgramConfig& conf) override;
    void retranslate() override;

public slots:
    // The scheme number is not used by this page; the fields show the scheme passed in.
    void updateColorScheme(WorkScheme schm, int schmNum) override;

private slots:
    void on_pushButtonBackgroundColorMainWindow_clicked();
    void on_pushButtonBackgroundColorChatWindow_clicked();
    void on_pushButtonTextColorInChatWindow_clicked();
    void on_pushButtonColorChatWindowBorder_clicked();
    void on_pushButtonTextToDelColorInChatWindow_clicked();

private:
    void fillScheme(const WorkScheme& scheme);

    Ui::WinParamsTab* ui = nullptr;
};
