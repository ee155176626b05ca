#pragma once

// What the tests of the scheme tabs share: the fields they edit by name, a way to drive a
// control as the operator would, and the two signals of the settings window counted.

#include "SettingsTestKit.h"
#include "admin/settings/BaseTab.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace SchemeTabsKit {

using namespace SettingsTestKit;

using Field = std::function<int&(ProgramConfig&)>;

inline WorkScheme& current(ProgramConfig& config)
{
    config.CurrentScheme(); // makes sure a current scheme exists
    return config.m_Schemes[config.m_CurrentScheme];
}

// The integer fields the six tabs edit, by the names the test tables use.
inline Field field(const QString& name)
{
#define SCHEME(member) {QStringLiteral(#member), [](ProgramConfig& c) -> int& { return current(c).member; }}
#define LEVEL(member, i) {QStringLiteral(#member "[" #i "]"), [](ProgramConfig& c) -> int& { return current(c).member[i]; }}
    static const QMap<QString, Field> fields{
        SCHEME(m_KeyboardType), SCHEME(m_ShowStimulTime), SCHEME(m_HideStimulTime), SCHEME(m_CalibButtonsCheck),
        SCHEME(m_CalibCirclesCount), SCHEME(m_CalibrationRelaxTime), SCHEME(m_CheckboardParadigm),
        SCHEME(m_CheckboardParadigmStimulusCount), SCHEME(m_CalibrationKeyboard), SCHEME(m_TextSzInCell),
        SCHEME(m_TextSzInCellFast), SCHEME(m_CellBorderWidth), SCHEME(m_CellShowBorderWidth), SCHEME(m_HideDialogDelay),
        SCHEME(m_UseFlashPicture), SCHEME(m_FlashPictureMargins), SCHEME(m_FlashPictureOverlayOpacity),
        SCHEME(m_MemoryCardBack), SCHEME(m_MemorySecondCardTime), SCHEME(m_MemoryStartDisplay),
        SCHEME(m_MemoryGoalsTime), SCHEME(m_MemoryRowsCount), SCHEME(m_MemoryColsCount), SCHEME(m_MemoryPictures),
        SCHEME(m_MemoryColor), LEVEL(m_GameShowStimulTime, 0), LEVEL(m_GameHideStimulTime, 0),
        LEVEL(m_GameCalibButtonsCheck, 0), LEVEL(m_GameCalibCirclesCount, 0), LEVEL(m_GameCL0, 0),
        LEVEL(m_GameCL1, 0), LEVEL(m_GameShowStimulTime, 1), LEVEL(m_GameCalibButtonsCheck, 1),
        {QStringLiteral("m_RunGameBefore"), [](ProgramConfig& c) -> int& { return c.m_RunGameBefore; }},
        {QStringLiteral("m_MemoryStart"), [](ProgramConfig& c) -> int& { return c.m_MemoryStart; }},
    };
#undef SCHEME
#undef LEVEL
    return fields.value(name);
}

// The colour fields, by name.
using ColourField = quint32 WorkScheme::*;

// Drives a control as the operator does: "value" sets a spin box (each change is announced),
// "typed" types the text into a spin box and presses Return, "click" clicks a button or a
// check box, or ticks or clears a checkable group box.
inline bool drive(QWidget* control, const QString& action, const QString& input)
{
    if (!control)
        return false;
    if (action == QLatin1String("value")) {
        auto* spin = qobject_cast<QSpinBox*>(control);
        if (!spin)
            return false;
        spin->setValue(input.toInt());
        return true;
    }
    if (action == QLatin1String("typed")) {
        auto* spin = qobject_cast<QSpinBox*>(control);
        if (!spin)
            return false;
        spin->selectAll();
        QTest::keyClicks(spin, input);
        QTest::keyClick(spin, Qt::Key_Return);
        return true;
    }
    if (action == QLatin1String("click")) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // Buttons nothing enables still announce a click to show their value.
            if (!button->isEnabled())
                return QMetaObject::invokeMethod(button, "clicked", Q_ARG(bool, false));
            button->click();
            return true;
        }
        if (auto* group = qobject_cast<QGroupBox*>(control)) {
            group->setChecked(!group->isChecked());
            return true;
        }
    }
    return false;
}

// The settings window's two signals, counted.
class Signals
{
public:
    explicit Signals(SettingsWindow* settings)
    {
        QObject::connect(settings, &SettingsWindow::updateColorScheme, &m_Context, [this] { ++m_Scheme; });
        QObject::connect(settings, &SettingsWindow::configChanged, &m_Context, [this] { ++m_Config; });
    }
    // "none", or each signal seen with its count.
    QString seen() const
    {
        QStringList out;
        if (m_Scheme)
            out << QStringLiteral("updateColorScheme x%1").arg(m_Scheme);
        if (m_Config)
            out << QStringLiteral("configChanged x%1").arg(m_Config);
        return out.isEmpty() ? QStringLiteral("none") : out.join(QLatin1String(", "));
    }

private:
    QObject m_Context; // ends the connections with the counter
    int m_Scheme = 0;
    int m_Config = 0;
};

// What `Signals::seen` reads after one announcement of the named signal.
inline QString once(const QString& signal)
{
    return signal == QLatin1String("none") ? signal : signal + QStringLiteral(" x1");
}

} // namespace SchemeTabsKit
