#pragma once

#include "common/config/ProgramConfig.h"

#include <QWidget>

class SettingsWindow;

// The common base of the settings tabs: the window pushes configuration in through the two
// slots, the tab pushes edits out through its owner's setters. While a tab fills its own
// controls `loading` is set, so that the controls' signals do not travel back as edits.
class BaseTab : public QWidget
{
    Q_OBJECT

public:
    explicit BaseTab(QWidget* parent = nullptr);

    void SetOwner(SettingsWindow* owner) { this->owner = owner; }
    SettingsWindow* Owner() const { return owner; }
    bool IsLoading() const { return loading; }

    // Re-applies the tab's translated texts under `loading`; the window calls it on every
    // change of language.
    virtual void retranslate() {}

public slots:
    virtual void configChanged(ProgramConfig& conf);
    virtual void updateColorScheme(WorkScheme schm, int schmNum);

protected:
    virtual void loadConfig(ProgramConfig& conf);

    SettingsWindow* owner = nullptr;
    bool loading = false;
};

// Sets a tab's loading flag for the life of the object.
class TabLoading
{
public:
    explicit TabLoading(bool& flag)
        : m_Flag(flag)
    {
        m_Flag = true;
    }
    ~TabLoading() { m_Flag = false; }
    TabLoading(const TabLoading&) = delete;
    TabLoading& operator=(const TabLoading&) = delete;

private:
    bool& m_Flag;
};
