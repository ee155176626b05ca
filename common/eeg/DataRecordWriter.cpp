#include "common/eeg/DataRecordWriter.h"

#include "common/platform/FileSync.h"
#include "common/services/CLogger.h"

#include <limits>

namespace {

// Fixed part of the header: offset and width of each field.
constexpr int PatientOffset = 8, PatientWidth = 80;
constexpr int RecordingOffset = 88, RecordingWidth = 80;
constexpr int DateOffset = 168, DateWidth = 8;
constexpr int TimeOffset = 176, TimeWidth = 8;
constexpr int HeaderSizeOffset = 184, HeaderSizeWidth = 8;
constexpr int ReservedOffset = 192, ReservedWidth = 5;
constexpr int RecordCountOffset = 236, RecordCountWidth = 8;
constexpr int DurationOffset = 244, DurationWidth = 8;
constexpr int SignalCountOffset = 252, SignalCountWidth = 4;
constexpr int FixedHeaderSize = 256;
constexpr int SignalHeaderSize = 256;

// Per-signal fields: the bytes of all signals' earlier fields before them, and their width.
constexpr int LabelStart = 0, LabelWidth = 16;
constexpr int TransducerStart = 16, TransducerWidth = 80;
constexpr int DimensionStart = 96, DimensionWidth = 8;
constexpr int PhysicalMinStart = 104, PhysicalMaxStart = 112;
constexpr int DigitalMinStart = 120, DigitalMaxStart = 128, NumberWidth = 8;
constexpr int PrefilterStart = 136, PrefilterWidth = 80;
constexpr int SamplesStart = 216, SamplesWidth = 8;
constexpr int SignalReservedStart = 224;

void put(QByteArray& header, int offset, int width, const QByteArray& text)
{
    header.replace(offset, width, text.leftJustified(width, ' ', true));
}

} // namespace

DataRecordWriter::DataRecordWriter(Format format)
    : m_Format(std::move(format))
{
}

DataRecordWriter::~DataRecordWriter()
{
    // A writer dropped while open still leaves a complete header behind.
    Close();
}

bool DataRecordWriter::Open(const QString& fileName, int signalCount)
{
    if (m_File.isOpen() || signalCount < 1 || signalCount > MaxSignalCount)
        return false;

    m_File.setFileName(fileName);
    // Unbuffered: every write reaches the file at once, so a short write is seen where it happens.
    if (!m_File.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        Log("cannot create the recording file");
        return false;
    }

    const int headerSize = FixedHeaderSize + SignalHeaderSize * signalCount;
    QByteArray header(headerSize, ' ');
    header.replace(0, m_Format.version.size(), m_Format.version);
    put(header, HeaderSizeOffset, HeaderSizeWidth, QByteArray::number(headerSize));
    put(header, RecordCountOffset, RecordCountWidth, QByteArrayLiteral("-1"));
    put(header, SignalCountOffset, SignalCountWidth, QByteArray::number(signalCount));
    put(header, ReservedOffset, ReservedWidth, m_Format.reserved);
    if (m_Format.versionMark)
        header.replace(FixedHeaderSize + SignalReservedStart * signalCount, 4, QByteArrayLiteral("1.00"));

    if (m_File.write(header) != header.size()) {
        Log("cannot write the recording header");
        m_File.close();
        m_File.remove();
        return false;
    }

    m_SignalCount = signalCount;
    m_RecordCount = 0;
    m_DataEnd = headerSize;
    if (!m_Sync.start(m_File))
        Log("no sync worker, the disk is synced after each batch on this thread");
    return true;
}

bool DataRecordWriter::SetPatientId(const QString& text)
{
    return WriteField(PatientOffset, PatientWidth, text);
}

bool DataRecordWriter::SetRecordingId(const QString& text)
{
    return WriteField(RecordingOffset, RecordingWidth, text);
}

bool DataRecordWriter::SetStartDate(const QString& text)
{
    return WriteField(DateOffset, DateWidth, text);
}

bool DataRecordWriter::SetStartTime(const QString& text)
{
    return WriteField(TimeOffset, TimeWidth, text);
}

bool DataRecordWriter::SetRecordDuration(const QString& text)
{
    return WriteField(DurationOffset, DurationWidth, text);
}

bool DataRecordWriter::SetLabel(int signal, const QString& text)
{
    return WriteSignalField(signal, LabelStart, LabelWidth, text);
}

bool DataRecordWriter::SetTransducer(int signal, const QString& text)
{
    return WriteSignalField(signal, TransducerStart, TransducerWidth, text);
}

bool DataRecordWriter::SetPhysicalDimension(int signal, const QString& text)
{
    return WriteSignalField(signal, DimensionStart, DimensionWidth, text);
}

bool DataRecordWriter::SetPhysicalMinimum(int signal, const QString& text)
{
    return WriteSignalField(signal, PhysicalMinStart, NumberWidth, text);
}

bool DataRecordWriter::SetPhysicalMaximum(int signal, const QString& text)
{
    return WriteSignalField(signal, PhysicalMaxStart, NumberWidth, text);
}

bool DataRecordWriter::SetDigitalMinimum(int signal, const QString& text)
{
    return WriteSignalField(signal, DigitalMinStart, NumberWidth, text);
}

bool DataRecordWriter::SetDigitalMaximum(int signal, const QString& text)
{
    return WriteSignalField(signal, DigitalMaxStart, NumberWidth, text);
}

bool DataRecordWriter::SetPrefiltering(int signal, const QString& text)
{
    return WriteSignalField(signal, PrefilterStart, PrefilterWidth, text);
}

bool DataRecordWriter::SetSamplesPerRecord(int signal, const QString& text)
{
    return WriteSignalField(signal, SamplesStart, SamplesWidth, text);
}

bool DataRecordWriter::WriteData(const char* bytes, int length, int records)
{
    if (!m_File.isOpen())
        return false;
    if (!bytes || length <= 0 || records <= 0 || length % records != 0) {
        Log("refused a batch that is not whole data records");
        return false;
    }
    if (records > std::numeric_limits<int>::max() - m_RecordCount) {
        Log("refused a batch past the largest record count");
        return false;
    }

    const qint64 recordSize = length / records;
    qint64 written = -1;
    if (m_File.seek(m_DataEnd))
        written = m_File.write(bytes, length);

    const qint64 wholeRecords = written > 0 ? written / recordSize : 0;
    m_DataEnd += wholeRecords * recordSize;
    m_RecordCount += static_cast<int>(wholeRecords);

    bool ok = written == length;
    if (!ok) {
        Log("short write of data records, the file keeps only its whole records");
        // Cut a torn record off so the file holds exactly what its header counts.
        m_File.resize(m_DataEnd);
    }

    // The header is kept current after every batch: a recording cut off by a crash is still
    // a valid file up to its last batch. The disk sync that guards the same against a power
    // loss goes to the worker, so a batch never waits for the disk.
    if (!WriteRecordCountField()) {
        Log("cannot bring the recording header up to date");
        ok = false;
    }
    if (m_Sync.isRunning())
        m_Sync.request();
    else if (!FileSync::ToDisk(m_File))
        ok = false;
    return ok;
}

bool DataRecordWriter::Close()
{
    if (!m_File.isOpen())
        return false;
    WriteRecordCountField();
    if (!m_File.flush())
        Log("cannot write the recording to its file");
    // The file is whole and its header final here; its last sync to the disk runs on the
    // worker, so that a recording closed on the GUI thread never waits for the disk.
    if (!m_Sync.isRunning() && !m_Sync.start(m_File) && !FileSync::ToDisk(m_File))
        Log("cannot sync the recording to the disk");
    m_File.close();
    m_Sync.handOff();
    m_RecordCount = 0;
    m_SignalCount = 0;
    m_DataEnd = 0;
    return true;
}

bool DataRecordWriter::WriteField(qint64 offset, int width, const QString& text)
{
    if (!m_File.isOpen() || text.size() > width)
        return false;
    // toLatin1 turns each character outside Latin-1 into a question mark.
    return WriteRaw(offset, text.toLatin1().leftJustified(width, ' '));
}

bool DataRecordWriter::WriteSignalField(int signal, int fieldStart, int width, const QString& text)
{
    if (signal < 0 || signal >= m_SignalCount)
        return false;
    const qint64 offset = FixedHeaderSize + qint64(fieldStart) * m_SignalCount + qint64(width) * signal;
    return WriteField(offset, width, text);
}

bool DataRecordWriter::WriteRaw(qint64 offset, const QByteArray& bytes)
{
    if (!m_File.seek(offset) || m_File.write(bytes) != bytes.size()) {
        Log("cannot write a header field");
        return false;
    }
    return true;
}

bool DataRecordWriter::WriteRecordCountField()
{
    const QByteArray count = QByteArray::number(m_RecordCount);
    if (count.size() > RecordCountWidth)
        return true; // more than the field holds: it keeps its last value
    return WriteRaw(RecordCountOffset, count.leftJustified(RecordCountWidth, ' '));
}

void DataRecordWriter::Log(const char* what)
{
    const QByteArray name = m_File.fileName().toUtf8();
    const QByteArray error = m_File.errorString().toUtf8();
    if (m_Logger)
        CLogger::Error(m_Logger, "Recording %s: %s (%s)\n", name.constData(), what, error.constData());
    else
        qWarning("Recording %s: %s (%s)", name.constData(), what, error.constData());
}
