/*
 * Reads an EDF or BDF recording through EDFlib into per-signal metadata and sample arrays, then
 * scans the raw file bytes itself for stored samples outside each signal's digital limits. Read
 * resets the object, opens the file, copies the header fields, reads every signal twice (digital,
 * then physical) and closes the handle before judging success. SampleOutsideDigitalRange parses
 * the header's fixed-width text fields with headerNumber, walks each data record signal by signal,
 * and sign-extends each little-endian sample before comparing it with its limits. Read fails with
 * Error() set at the first refusal from either step.
 */
#include "support/IndependentEdfReader.h"

#include <edflib.h>

#include <QFile>
#include <QVector>

#include <memory>

namespace {

// Parses a fixed-width ASCII header field, ignoring padding spaces. A field that runs past the end
// of the file sets *ok false and yields 0 instead of reading out of range.
int headerNumber(const QByteArray& file, qint64 offset, int width, bool* ok)
{
    if (offset + width > file.size()) {
        *ok = false;
        return 0;
    }
    return file.mid(int(offset), width).trimmed().toInt(ok);
}

} // namespace

bool IndependentEdfReader::Read(const QString& path)
{
    *this = IndependentEdfReader();
    // The header record holds thousands of signal slots: too large for the stack.
    auto header = std::make_unique<edf_hdr_struct>();
    const QByteArray file = path.toLocal8Bit();
    if (edfopen_file_readonly(file.constData(), header.get(), EDFLIB_DO_NOT_READ_ANNOTATIONS) != 0) {
        m_Error = QStringLiteral("EDFlib refused the file, error %1").arg(header->filetype);
        return false;
    }

    const int handle = header->handle;
    m_IsBdf = header->filetype == EDFLIB_FILETYPE_BDF || header->filetype == EDFLIB_FILETYPE_BDFPLUS;
    m_Records = header->datarecords_in_file;
    // datarecord_duration is in EDFlib's own time units, so dividing by EDFLIB_TIME_DIMENSION
    // gives seconds per record as a double.
    m_RecordSeconds = double(header->datarecord_duration) / EDFLIB_TIME_DIMENSION;
    m_Patient = QString::fromLatin1(header->patient).trimmed();
    m_Recording = QString::fromLatin1(header->recording).trimmed();

    bool ok = true;
    for (int i = 0; i < header->edfsignals && ok; ++i) {
        const edf_param_struct& param = header->signalparam[i];
        Signal signal;
        signal.label = QString::fromLatin1(param.label).trimmed();
        signal.dimension = QString::fromLatin1(param.physdimension).trimmed();
        signal.samplesPerRecord = param.smp_in_datarecord;
        signal.physicalMinimum = param.phys_min;
        signal.physicalMaximum = param.phys_max;
        signal.digitalMinimum = param.dig_min;
        signal.digitalMaximum = param.dig_max;

        // smp_in_file is the signal's total across all records. Both vectors are sized to it
        // before reading, and a signal with no samples skips the reads.
        const int count = static_cast<int>(param.smp_in_file);
        signal.digital.resize(count);
        signal.physical.resize(count);
        if (count > 0) {
            // Rewinds this signal before each read, because the digital read moves its read
            // position forward. Without the second seek, the physical read would start past the
            // samples already read.
            edfseek(handle, i, 0, EDFSEEK_SET);
            ok = edfread_digital_samples(handle, i, count, signal.digital.data()) == count;
            edfseek(handle, i, 0, EDFSEEK_SET);
            ok = ok && edfread_physical_samples(handle, i, count, signal.physical.data()) == count;
        }
        m_Signals.append(signal);
    }
    // The handle is closed before ok is checked, so a failed read does not leave the file open. A
    // failure stops the loop at that signal.
    edfclose_file(handle);
    if (!ok) {
        m_Error = QStringLiteral("EDFlib could not read the samples");
        return false;
    }
    // Any finding turns a file EDFlib accepted into a refusal, with the finding as the error.
    const QString outside = SampleOutsideDigitalRange(path);
    if (!outside.isEmpty()) {
        m_Error = outside;
        return false;
    }
    return true;
}

QString IndependentEdfReader::SampleOutsideDigitalRange(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot open %1").arg(path);
    const QByteArray file = in.readAll();
    bool ok = true;
    // Reads the signal count n, then the header length, which must equal 256 bytes per signal plus
    // 256. For n = 2 that is 768, and any other value is refused.
    const int n = headerNumber(file, 252, 4, &ok);
    const int headerBytes = ok ? headerNumber(file, 184, 8, &ok) : 0;
    if (!ok || n < 1 || headerBytes != 256 * (n + 1) || file.size() < headerBytes)
        return QStringLiteral("the header's signal count or size cannot be read");
    // A first byte of 0xFF selects 3-byte samples; any other first byte selects 2-byte samples.
    const int bytesPerSample = file.at(0) == char(0xFF) ? 3 : 2;
    QVector<int> samples(n), low(n), high(n);
    qint64 recordBytes = 0;
    for (int i = 0; i < n && ok; ++i) {
        // Each per-signal field is stored as a block of n entries, so signal i's entry sits 8*i
        // bytes into its block, and the block offsets scale with n. The record length is the sum
        // of samples times sample width.
        samples[i] = headerNumber(file, 256 + 216 * n + 8 * i, 8, &ok);
        low[i] = ok ? headerNumber(file, 256 + 120 * n + 8 * i, 8, &ok) : 0;
        high[i] = ok ? headerNumber(file, 256 + 128 * n + 8 * i, 8, &ok) : 0;
        recordBytes += qint64(samples[i]) * bytesPerSample;
    }
    if (!ok || recordBytes <= 0)
        return QStringLiteral("the signals' samples per record or digital limits cannot be read");

    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());
    // Only whole records are checked; trailing bytes shorter than one record are ignored.
    const qint64 records = (file.size() - headerBytes) / recordBytes;
    for (qint64 r = 0; r < records; ++r) {
        // Within a record the signals lie one after another, each with its own number of samples,
        // so at simply advances through them.
        qint64 at = headerBytes + r * recordBytes;
        for (int i = 0; i < n; ++i) {
            for (int s = 0; s < samples[i]; ++s, at += bytesPerSample) {
                quint32 raw = 0;
                for (int b = 0; b < bytesPerSample; ++b)
                    raw |= quint32(bytes[at + b]) << (8 * b);
                const int shift = 32 - 8 * bytesPerSample;
                // Shifting left and then arithmetically right sign-extends the 2- or 3-byte value.
                // With 3 bytes the shift is 8, so bytes FF FF FF give raw 0xFFFFFF, then
                // 0xFFFFFF00 after the left shift, then -1 after the right.
                const qint32 value = qint32(raw << shift) >> shift;
                // The message gives the zero-based signal index, its label read from the header,
                // and zero-based record and sample numbers.
                if (value < low[i] || value > high[i])
                    return QStringLiteral("signal %1 (%2), record %3, sample %4: %5 outside its digital limits %6 .. %7")
                        .arg(i)
                        .arg(QString::fromLatin1(file.mid(256 + 16 * i, 16)).trimmed())
                        .arg(r)
                        .arg(s)
                        .arg(value)
                        .arg(low[i])
                        .arg(high[i]);
            }
        }
    }
    return QString();
}
