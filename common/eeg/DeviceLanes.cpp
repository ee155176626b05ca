#include "common/eeg/DeviceLanes.h"

#include <QHash>
#include <QMutexLocker>

namespace {

QString laneKey(VEXO_EEG_DEVICES type, const QString& address)
{
    // The facade opens these by a number, as it does: text that is no number gives 0.
    switch (type) {
    case EegDeviceType::QZD52:
    case EegDeviceType::QZD24:
        // Both models go through one driver, which numbers the amplifiers it finds.
        return QStringLiteral("amplifier:%1").arg(address.toInt());
    case EegDeviceType::Kovrelina:
    case EegDeviceType::Cognionics:
        return QStringLiteral("serial:%1").arg(address.toInt());
    default:
        return QString();
    }
}

} // namespace

std::shared_ptr<QMutex> DeviceLanes::For(VEXO_EEG_DEVICES type, const QString& address)
{
    const QString key = laneKey(type, address);
    if (key.isEmpty())
        return nullptr;
    static QMutex registryLock;
    static QHash<QString, std::weak_ptr<QMutex>> registry;
    QMutexLocker hold(&registryLock);
    for (auto it = registry.begin(); it != registry.end();) {
        if (it.value().expired())
            it = registry.erase(it);
        else
            ++it;
    }
    std::shared_ptr<QMutex> lane = registry.value(key).lock();
    if (!lane) {
        lane = std::make_shared<QMutex>();
        registry.insert(key, lane);
    }
    return lane;
}
