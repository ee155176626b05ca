#pragma once

#include "engine/stimulus/StimulusOrderGenerators.h"

#include <QList>
#include <QPair>

#include <functional>

// Which cells of the calibration matrix become targets, in which order, and which cells flash
// together while a target is attended. Owned by the calibration form; the clock that feeds the
// checkerboard group choice is the form's, so that tests can drive it.
class CalibrationTargets
{
public:
    enum Layout {
        Sectors,  // one row of eight sectors, one cell per flash
        Pictures, // 4 x 4 pictures
        Chat,     // the 5 x 9 chat keyboard
    };

    struct Settings
    {
        Layout layout = Chat;
        bool checkerboard = false;
        int cellsPerFlash = 1;
        int cycles = 5;
        int letters = 18;
    };

    using Clock = std::function<int()>;

    // The layout by the scheme's keyboard type and calibration picture keyboard.
    static Layout layoutFor(int keyboardType, int pictureKeyboard);

    explicit CalibrationTargets(const Settings& settings, Clock groupClock = {});

    int rows() const { return m_Rows; }
    int cols() const { return m_Cols; }
    Layout layout() const { return m_Settings.layout; }
    // Checkerboard groups are used only on the matrix layouts.
    bool checkerboardGroups() const { return m_Settings.checkerboard && m_Settings.layout != Sectors; }
    int cellsPerFlash() const { return m_Settings.cellsPerFlash; }

    // New targets and a new flash order; the checkerboard halves stay as they were built.
    void restart();
    void buildFlashOrder();

    const QList<int>& targets() const { return m_Targets; }
    int currentTarget() const { return m_CurrentTarget; }
    // Takes the first target off the list into the current one; false when none is left.
    bool takeNextTarget();

    bool flashOrderEmpty() const { return m_FlashOrder.isEmpty(); }
    int flashesLeft() const { return m_FlashOrder.size(); }
    // Takes the next flash off the order and gives its cells; false when the order is empty.
    bool nextFlash(QList<int>& cells);

private:
    Settings m_Settings;
    Clock m_GroupClock;
    int m_Rows = 5;
    int m_Cols = 9;
    QList<CellFlashRecord> m_HalfA;
    QList<CellFlashRecord> m_HalfB;
    QList<int> m_Targets;
    int m_CurrentTarget = -1;
    QList<RowColumnPair> m_FlashOrder;
    RowColumnPair m_LastFlash{0, 0};
};
