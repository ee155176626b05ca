#pragma once

#include <QString>
#include <QVector>

// Reads an EDF or BDF file with EDFlib, a reader written apart from this system, so tests
// see a recording as other programs will. Like a reader that checks samples against the header,
// it refuses a file that stores a sample outside its signal's digital limits.
class IndependentEdfReader
{
public:
    struct Signal
    {
        QString label;
        QString dimension;
        int samplesPerRecord = 0;
        double physicalMinimum = 0;
        double physicalMaximum = 0;
        int digitalMinimum = 0;
        int digitalMaximum = 0;
        QVector<int> digital;      // every sample of the file
        QVector<double> physical;
    };

    // False with Error() set when the reader refuses the file.
    bool Read(const QString& path);
    // The first stored sample outside its signal's digital limits, found in the file's own
    // bytes (EDFlib holds every sample it reads to those limits); empty when there is none.
    static QString SampleOutsideDigitalRange(const QString& path);

    QString Error() const { return m_Error; }
    bool IsBdf() const { return m_IsBdf; }
    long long RecordCount() const { return m_Records; }
    double RecordSeconds() const { return m_RecordSeconds; }
    QString Patient() const { return m_Patient; }
    QString Recording() const { return m_Recording; }
    const QVector<Signal>& Signals() const { return m_Signals; }

private:
    QString m_Error;
    bool m_IsBdf = false;
    long long m_Records = 0;
    double m_RecordSeconds = 0;
    QString m_Patient;
    QString m_Recording;
    QVector<Signal> m_Signals;
};
