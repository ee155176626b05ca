#pragma once

#include "admin/settings/BaseTab.h"

#include <QWidget>

// The custom-screen designer page: not a settings tab, but the window retranslates it and asks
// it to rebuild its preview when it becomes current and after every save.
class SettingsDesignerPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    virtual void retranslate() {}
    virtual void ReloadPreview() {}
};

// A page that is not built yet: an empty tab.
class PlaceholderTab : public BaseTab
{
    Q_OBJECT

public:
    using BaseTab::BaseTab;
};

// The pages of the settings window, each made by one function, in page order. The window gives
// each its object name; the function only builds it.
namespace SettingsPages {
BaseTab* makeMainTab();
BaseTab* makeEegTab();
BaseTab* makeLanguadgeTab();
// The six scheme tabs (admin/settings/scheme/SchemePages.cpp).
BaseTab* makeKeyboardTab();
BaseTab* makeWinParamsTab();
BaseTab* makeButtonParamsTab();
BaseTab* makeDialogParamsTab();
BaseTab* makeFlashPicTab();
BaseTab* makeGameConfigurationTab();
BaseTab* makeDebugTab();
BaseTab* makeClassificatorTab();
// The custom-screen designer (admin/settings/designer/DesignerPage.cpp).
SettingsDesignerPage* makeCustomScreenDesignerTab();
} // namespace SettingsPages
