#pragma once

#include <QList>
#include <QtGlobal>

// One line of the stimulus log: a flash, a selection or the start of a recording, stamped
// on the EEG clock. Made by the screens, held by StimulusLog until it is flushed.
struct StimulusLogRecord
{
    // The record types, which are also the markers the screens, the calibration and the game
    // register a stimulus with. A flash is marked LabelledFlash everywhere: its yes/no column
    // tells whether the target was among the cells (calibration, game); the chat client, which
    // has no target, writes its flashes as Flash.
    enum Type {
        RecordingStart = -1,
        Target = 1,
        LabelledFlash = 2,
        Flash = 3,
        Selection = 10,
        CalibrationResult = 11,
    };

    int windowId = -1;
    qint64 time = 0;
    int type = 0;
    QList<int> values;
};
