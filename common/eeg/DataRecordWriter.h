#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "common/platform/BackgroundFileSync.h"

class CLogger;

// What EdfWriter and BdfWriter share: a recording file with its fixed-width ASCII header,
// data records appended as opaque bytes, and the record count kept in the header. Used only
// under the owning device's m_RecordMutex.
class DataRecordWriter
{
public:
    virtual ~DataRecordWriter();
    DataRecordWriter(const DataRecordWriter&) = delete;
    DataRecordWriter& operator=(const DataRecordWriter&) = delete;

    bool Open(const QString& fileName, int signalCount);

    bool SetPatientId(const QString& text);
    bool SetRecordingId(const QString& text);
    bool SetStartDate(const QString& text);
    bool SetStartTime(const QString& text);
    bool SetRecordDuration(const QString& text);
    bool SetLabel(int signal, const QString& text);
    bool SetTransducer(int signal, const QString& text);
    bool SetPhysicalDimension(int signal, const QString& text);
    bool SetPhysicalMinimum(int signal, const QString& text);
    bool SetPhysicalMaximum(int signal, const QString& text);
    bool SetDigitalMinimum(int signal, const QString& text);
    bool SetDigitalMaximum(int signal, const QString& text);
    bool SetPrefiltering(int signal, const QString& text);
    bool SetSamplesPerRecord(int signal, const QString& text);

    // Appends `records` whole data records of `length` bytes in all. False (and logged) when
    // the file took fewer bytes: only the whole records it holds are counted.
    bool WriteData(const char* bytes, int length, int records);
    bool Close();

    int GetRecordCount() const { return m_RecordCount; }
    int GetSignalCount() const { return m_SignalCount; }
    bool IsOpen() const { return m_File.isOpen(); }
    QString FileName() const { return m_File.fileName(); }
    void SetLogger(CLogger* logger) { m_Logger = logger; }

    // The header's own limit: its signal count field holds four digits.
    static constexpr int MaxSignalCount = 9999;

protected:
    struct Format
    {
        QByteArray version;      // the 8 bytes at offset 0
        QByteArray reserved;     // written at offset 192
        bool versionMark = false; // "1.00" in signal 0's reserved field (EDF)
    };

    explicit DataRecordWriter(Format format);

private:
    bool WriteField(qint64 offset, int width, const QString& text);
    bool WriteSignalField(int signal, int fieldStart, int width, const QString& text);
    bool WriteRaw(qint64 offset, const QByteArray& bytes);
    bool WriteRecordCountField();
    void Log(const char* what);

    const Format m_Format;
    QFile m_File;
    int m_SignalCount = 0;
    int m_RecordCount = 0;
    qint64 m_DataEnd = 0; // where the next record starts; a short write never moves past a whole record
    CLogger* m_Logger = nullptr;
    // The disk sync after each batch runs here, off the writing thread.
    BackgroundFileSync m_Sync;
};
