// time_results.memory / attemp_results.memory: the memory game's records as the records screen
// reads them, then written back and read again, as the next game does.

#include "fuzz/FuzzSupport.h"

#include "client/screens/MemoryRecordsFile.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = FuzzSupport::Bytes(data, size);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    MemoryRecordsFile::Content content;
    if (!MemoryRecordsFile::read(&file, &content))
        return 0;
    // Every record costs at least eight bytes of the file.
    if (content.records.size() > int(size / 8))
        abort();
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    MemoryRecordsFile::write(&out, content);
    out.close();
    out.open(QIODevice::ReadOnly);
    MemoryRecordsFile::Content again;
    if (!MemoryRecordsFile::read(&out, &again) || again.place != content.place
        || again.records.size() != content.records.size())
        abort();
    return 0;
}
