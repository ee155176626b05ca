#include "support/IndependentEdfReader.h"

#include <edflib.h>

#include <memory>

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

        const int count = static_cast<int>(param.smp_in_file);
        signal.digital.resize(count);
        signal.physical.resize(count);
        if (count > 0) {
            edfseek(handle, i, 0, EDFSEEK_SET);
            ok = edfread_digital_samples(handle, i, count, signal.digital.data()) == count;
            edfseek(handle, i, 0, EDFSEEK_SET);
            ok = ok && edfread_physical_samples(handle, i, count, signal.physical.data()) == count;
        }
        m_Signals.append(signal);
    }
    edfclose_file(handle);
    if (!ok)
        m_Error = QStringLiteral("EDFlib could not read the samples");
    return ok;
}
