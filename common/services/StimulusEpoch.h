#pragma once

#include <QList>
#include <QVector>
#include <QtGlobal>

#include <array>

// One EEG sample as the chat client keeps it: the eight electrodes after replacement, the
// device's status word and the sample's time in milliseconds.
using SampleRow = std::array<double, 10>;

// One flash waiting for its EEG: which cells were lit and when, and the rows collected around
// it. Owned by the screen that flashed until it has been sent.
struct StimulusEpoch
{
    quint8 done = 0;
    quint8 needsBackfill = 1;
    QVector<SampleRow> rows;
    QList<int> stimulusIds;
    qint64 flashTime = 0;
    // Goes to the classifier packet as it is (bytes 44 and 45).
    std::array<quint8, 2> packetType{{0, 0}};
    quint8 windowId = 0;
};
