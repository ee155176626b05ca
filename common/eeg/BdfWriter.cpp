/*
 * Sets up the shared record writer with BDF's version field and reserved text, without a version
 * mark.
 */
#include "common/eeg/BdfWriter.h"

BdfWriter::BdfWriter()
    : DataRecordWriter(Format{QByteArray("\xFF" "BIOSEMI", 8), QByteArrayLiteral("24BIT"), false})
{
}

BdfWriter::~BdfWriter() = default;
