#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QtGlobal>

// The device type code of the facade: 1-12, 0 for none.
typedef qint32 VEXO_EEG_DEVICES;

// Samples in arrival order; each maps the 1-based channel position (then the auxiliary keys
// of the device) to its value.
typedef QList<QMap<int, double>> VEXO_EEG_DATA_LIST;

Q_DECLARE_METATYPE(VEXO_EEG_DATA_LIST)

// Device type codes as the configuration stores them.
namespace EegDeviceType {
constexpr VEXO_EEG_DEVICES None = 0;
constexpr VEXO_EEG_DEVICES AlertX24 = 1;
constexpr VEXO_EEG_DEVICES Kovrelina = 2;
constexpr VEXO_EEG_DEVICES QZD52 = 3;
constexpr VEXO_EEG_DEVICES Tarn = 4;
constexpr VEXO_EEG_DEVICES AlertX24Dummy = 5;
constexpr VEXO_EEG_DEVICES TarnMap1 = 6;
constexpr VEXO_EEG_DEVICES QZD24 = 7;
constexpr VEXO_EEG_DEVICES TarnMap2 = 8;
constexpr VEXO_EEG_DEVICES NeuroPlayV1 = 9;
constexpr VEXO_EEG_DEVICES NeuroPlayV2 = 10;
constexpr VEXO_EEG_DEVICES Cognionics = 11;
constexpr VEXO_EEG_DEVICES Vesko = 12;
constexpr VEXO_EEG_DEVICES Last = Vesko;
} // namespace EegDeviceType
