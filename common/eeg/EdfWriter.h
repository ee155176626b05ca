#pragma once

#include "common/eeg/DataRecordWriter.h"

// Writes a recording in EDF (16-bit samples); held by each device, used by the AlertX24
// kinds.
class EdfWriter : public DataRecordWriter
{
public:
    EdfWriter();
    ~EdfWriter() override;
};
