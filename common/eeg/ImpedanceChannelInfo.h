#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One electrode's impedance report, carried by the facade's OnImpedanceCallback.
struct ImpedanceChannelInfo
{
    int channel = 0;  // channel index from 0
    int status = 0;   // 0 no usable value, 1-3 increasing impedance bands
    QString value;    // the reported value as decimal text
};

typedef QList<ImpedanceChannelInfo> IMPEDANCE_CHANNELS_INFO_LIST;

Q_DECLARE_METATYPE(ImpedanceChannelInfo)
Q_DECLARE_METATYPE(IMPEDANCE_CHANNELS_INFO_LIST)
