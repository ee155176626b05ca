/*
 * Builds a TarnDevice that runs on the TarnMap variant, and serves its channel table, which is
 * built once on first use and shared by every instance.
 */
#include "common/eeg/devices/TarnMapDevice.h"

TarnMapDevice::TarnMapDevice(VexoEegDevice* owner, int variant, quint16 port)
    : TarnDevice(owner, TarnVariant::TarnMap(), variant, port)
{
}

TarnMapDevice::~TarnMapDevice() = default;

const EdfChannelInfo* TarnMapDevice::GetChannelsInfo(int* count)
{
    static const QVector<EdfChannelInfo> table = BuildChannelTable(true);
    if (count)
        *count = table.size();
    return table.constData();
}
