#pragma once

#include "common/eeg/SampleRowSpan.h"
#include "common/services/StimulusEpoch.h"

#include <QList>

#include <functional>

// Fills the pending epochs from the rows of one new batch: half an epoch of buffered rows
// before each flash, then the rows from the flash on. A complete epoch is handed to `send`,
// then every done epoch is freed and taken off the list. Shared by the chat client's screens
// and the console's calibration.
void FillEpochs(QList<StimulusEpoch*>& pending, SampleRowSpan buffer, SampleRowSpan newRows, int epochLength,
                bool emulated, const std::function<void(StimulusEpoch*)>& send);

// Sample rows of one stimulus epoch for a device type: 1000 for the Tarn headset, 2000 for
// every other device.
int EpochLengthFor(int deviceType);

// A sample's time in whole milliseconds, truncated; a value no clock can hold sorts first.
qint64 SampleRowTime(const SampleRow& row);
