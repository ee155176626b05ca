/*
 * Supplies the EDF version field, reserved text and version mark.
 */
#include "common/eeg/EdfWriter.h"

EdfWriter::EdfWriter()
    : DataRecordWriter(Format{QByteArrayLiteral("0       "), QByteArrayLiteral("EDF"), true})
{
}

EdfWriter::~EdfWriter() = default;
