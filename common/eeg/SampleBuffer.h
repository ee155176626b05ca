#pragma once

#include "common/eeg/SampleRowSpan.h"
#include "common/services/StimulusEpoch.h"

#include <QMutex>
#include <QVector>

// The most recent sample rows, newest last, that the stimulus epochs are filled from; never
// more than three epoch lengths. A member of the EEG watch and of the console's calibration.
class SampleBuffer
{
public:
    explicit SampleBuffer(int epochLength = 2000) { setEpochLength(epochLength); }

    void setEpochLength(int rows);
    int epochLength() const { return m_EpochLength; }
    int capacity() const { return 3 * m_EpochLength; }

    // Appends a batch and drops the oldest rows beyond the capacity.
    void append(SampleRowSpan rows);
    void clear();

    // Read on the GUI thread, the only one that appends; valid until the next change.
    SampleRowSpan rows() const { return {m_Rows.constData() + m_First, m_Rows.size() - m_First}; }
    QMutex& mutex() { return m_Mutex; }

private:
    // The rows before m_First are dropped ones. They leave the storage in one move once it
    // would outgrow two capacities, so that a thousand rows a tick cost no allocation and no
    // move of the whole buffer per batch.
    QVector<SampleRow> m_Rows;
    int m_First = 0;
    QMutex m_Mutex;
    int m_EpochLength = 2000;
};
