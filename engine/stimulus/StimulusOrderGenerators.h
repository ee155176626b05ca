#pragma once

#include <QList>
#include <QPair>

// One cell of a checkerboard half: how often and when it last flashed, so that the group
// mode can light the least and longest unflashed cells first.
struct CellFlashRecord
{
    int cellId = 0;
    int lastFlashMs = 0;
    int flashCount = 0;
};

// A row (r, -1) or a column (-1, c) of the row/column order.
using RowColumnPair = QPair<int, int>;

// The stimulus orders of the flashing engine, shared by the chat client, the console's
// calibration and the game. Randomness comes from the unseeded C library rand, so that a
// run repeats the same sequences.
void MakeCheckerboardHalves(QList<CellFlashRecord>& halfA, QList<CellFlashRecord>& halfB, int rows, int cols);
void PickGroupFromHalves(QList<CellFlashRecord>& halfA, QList<CellFlashRecord>& halfB, QList<int>& ids, int n,
                         int nowMs);
void MakeSingleCellOrder(QList<int>& out, int rows, int cols, int repetitions, int avoidFirst);
void MakeRowColumnOrder(QList<RowColumnPair>& out, int rows, int cols, int repetitions, int avoidCell, int lastRow,
                        int lastCol);
void RowColumnToCells(int row, int col, int rows, int cols, QList<int>& ids);
// The calibration's targets: every cell once, in random order, before any cell comes again,
// and never the same cell twice in a row (except on a matrix of one cell). Seeds the C library
// generator from the time of day, so that each calibration draws other targets. A matrix
// without cells gives no targets.
void MakeTargetSequence(QList<int>& list, int count, int rows, int cols);
