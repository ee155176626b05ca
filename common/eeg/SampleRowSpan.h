#pragma once

#include "common/services/StimulusEpoch.h"

#include <QVector>
#include <QtGlobal>

// Contiguous sample rows, oldest first, read where they lie: the sample buffer's newest rows or
// one batch. Valid while its holder leaves them unchanged; whoever keeps rows copies them.
class SampleRowSpan
{
public:
    SampleRowSpan() = default;
    SampleRowSpan(const SampleRow* rows, int size)
        : m_Rows(rows)
        , m_Size(size)
    {
    }
    // Implicit, so that a batch is read where it is without a copy.
    SampleRowSpan(const QVector<SampleRow>& rows)
        : m_Rows(rows.constData())
        , m_Size(rows.size())
    {
    }

    int size() const { return m_Size; }
    bool isEmpty() const { return m_Size == 0; }
    const SampleRow& at(int i) const
    {
        Q_ASSERT(i >= 0 && i < m_Size);
        return m_Rows[i];
    }
    const SampleRow& operator[](int i) const { return at(i); }
    const SampleRow& first() const { return at(0); }
    const SampleRow& last() const { return at(m_Size - 1); }
    const SampleRow* begin() const { return m_Rows; }
    const SampleRow* end() const { return m_Rows + m_Size; }

private:
    const SampleRow* m_Rows = nullptr;
    int m_Size = 0;
};
