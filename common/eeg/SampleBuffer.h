#pragma once

#include "common/services/StimulusEpoch.h"

#include <QList>
#include <QMutex>

// The most recent sample rows, newest last, that the stimulus epochs are filled from; never
// more than three epoch lengths. A member of the chat client's main window.
class SampleBuffer
{
public:
    explicit SampleBuffer(int epochLength = 2000) { setEpochLength(epochLength); }

    void setEpochLength(int rows);
    int epochLength() const { return m_EpochLength; }
    int capacity() const { return 3 * m_EpochLength; }

    // Appends a batch and drops the oldest rows beyond the capacity.
    void append(const QList<SampleRow>& rows);
    void clear();

    // Read on the GUI thread, the only one that appends.
    const QList<SampleRow>& rows() const { return m_Rows; }
    QMutex& mutex() { return m_Mutex; }

private:
    QList<SampleRow> m_Rows;
    QMutex m_Mutex;
    int m_EpochLength = 2000;
};
