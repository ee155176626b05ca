#pragma once

#include <QList>
#include <QtGlobal>

// One line of the stimulus log: a flash, a selection or the start of a recording, stamped
// on the EEG clock. Made by the screens, held by StimulusLog until it is flushed.
struct StimulusLogRecord
{
    enum Type { RecordingStart = -1, Flash = 3, Selection = 10 };

    int windowId = -1;
    qint64 time = 0;
    int type = 0;
    QList<int> values;
};
