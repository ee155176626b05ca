#pragma once

#include "common/eeg/DataRecordWriter.h"

// Writes a recording in BDF (24-bit samples); held by each device, used by every device the
// programs create.
class BdfWriter : public DataRecordWriter
{
public:
    BdfWriter();
    ~BdfWriter() override;
};
