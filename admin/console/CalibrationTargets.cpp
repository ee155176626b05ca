/*
 * Builds the calibration's targets and flash order for one of three layouts and hands out the
 * flashed cells one step at a time. The constructor fixes the matrix size and, for checkerboard
 * groups, the two halves; restart then draws targets and the order. nextFlash consumes the order
 * and turns each entry into cells by the layout's own rule.
 */
#include "admin/console/CalibrationTargets.h"

#include <QElapsedTimer>

#include <memory>

CalibrationTargets::Layout CalibrationTargets::layoutFor(int keyboardType, int pictureKeyboard)
{
    // Any non-zero keyboard type means sectors, whatever the picture setting.
    if (keyboardType != 0)
        return Sectors;
    return pictureKeyboard != 0 ? Pictures : Chat;
}

CalibrationTargets::CalibrationTargets(const Settings& settings, Clock groupClock)
    : m_Settings(settings)
    , m_GroupClock(std::move(groupClock))
{
    // A group of fewer than one cell would never get through the matrix.
    m_Settings.cellsPerFlash = qMax(1, m_Settings.cellsPerFlash);
    m_Settings.cycles = qMax(0, m_Settings.cycles);
    // Without a supplied clock, a timer started here gives milliseconds since construction; the
    // shared pointer lets the copyable std::function own it.
    if (!m_GroupClock) {
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        m_GroupClock = [since] { return int(since->elapsed()); };
    }
    switch (m_Settings.layout) {
    case Sectors:
        m_Rows = 1;
        m_Cols = 8;
        break;
    case Pictures:
        m_Rows = 4;
        m_Cols = 4;
        break;
    case Chat:
        m_Rows = 5;
        m_Cols = 9;
        break;
    }
    if (checkerboardGroups())
        MakeCheckerboardHalves(m_HalfA, m_HalfB, m_Rows, m_Cols);
    restart();
}

void CalibrationTargets::restart()
{
    MakeTargetSequence(m_Targets, m_Settings.letters, m_Rows, m_Cols);
    buildFlashOrder();
}

void CalibrationTargets::buildFlashOrder()
{
    m_FlashOrder.clear();
    if (checkerboardGroups()) {
        const int cells = m_HalfA.size() + m_HalfB.size();
        for (int cycle = 0; cycle < m_Settings.cycles; ++cycle)
            for (int i = 0; i < cells; i += m_Settings.cellsPerFlash)
                m_FlashOrder.append({-1, i});
    } else if (m_Settings.layout != Sectors) {
        MakeRowColumnOrder(m_FlashOrder, m_Rows, m_Cols, m_Settings.cycles, 0, m_LastFlash.first, m_LastFlash.second);
    } else {
        QList<int> cells;
        MakeSingleCellOrder(cells, m_Rows, m_Cols, m_Settings.cycles, m_LastFlash.second);
        for (int cell : qAsConst(cells))
            m_FlashOrder.append({-1, cell});
    }
}

bool CalibrationTargets::takeNextTarget()
{
    if (m_Targets.isEmpty())
        return false;
    m_CurrentTarget = m_Targets.takeFirst();
    return true;
}

bool CalibrationTargets::nextFlash(QList<int>& cells)
{
    cells.clear();
    if (m_FlashOrder.isEmpty())
        return false;
    m_LastFlash = m_FlashOrder.takeFirst();
    if (checkerboardGroups())
        PickGroupFromHalves(m_HalfA, m_HalfB, cells, m_Settings.cellsPerFlash, m_GroupClock());
    else if (m_Settings.layout != Sectors)
        RowColumnToCells(m_LastFlash.first, m_LastFlash.second, m_Rows, m_Cols, cells);
    else
        cells.append(m_LastFlash.second);
    return true;
}
