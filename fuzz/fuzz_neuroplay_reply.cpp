// The NeuroPlay service's HTTP replies, as NeuroPlayDeviceV1 takes them in: framed by their
// head and "Content-Length" as the pieces arrive, then the body of a "/getdata" reply read
// into blocks.
//
// The first byte sets the size of the pieces the reply arrives in; the rest is the reply. The
// rest is also read as a body on its own, so that the JSON reading is reached without a head.

#include "fuzz/FuzzSupport.h"

#include "common/eeg/devices/NeuroPlayReply.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int PieceSizes[] = {1, 2, 7, 64, 512, 1460, 65536, 1 << 20};
    const int pieceSize = PieceSizes[data[0] & 7];
    const QByteArray reply = FuzzSupport::Bytes(data + 1, size - 1);

    QVector<NeuroPlayBlock> blocks;
    NeuroPlayReplyReader reader;
    for (int offset = 0; offset < reply.size(); offset += pieceSize) {
        if (reader.Append(reply.mid(offset, pieceSize)) == NeuroPlayReplyReader::Status::Complete) {
            NeuroPlayDataReply::Parse(reader.Body(), &blocks);
            break;
        }
    }
    NeuroPlayDataReply::Parse(reply, &blocks);
    return 0;
}
