/*
 * Builds a Vesko device through its facade on an in-process stream network and keeps its log
 * messages in the harness. The constructor points the global log list at the harness, installs the
 * message handler and the network, and then has the facade create the device. It does this through
 * a one-shot factory creator that stores the device pointer. The destructor undoes these steps in
 * reverse. Tests publish streams, start the device, and then read the spied signals and the kept
 * lines.
 */
#include "support/VeskoDeviceHarness.h"

#include "common/eeg/EegDeviceFactory.h"

#include <QtTest>

namespace {

// Shared with the static handler, guarded by g_LogMutex, and null outside a harness's life.
QStringList* g_Log = nullptr;
QMutex g_LogMutex;

} // namespace

void VeskoDeviceHarness::capture(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The records' "write cycle" lines are many and say nothing to a test.
    if (message.startsWith(QLatin1String("write cycle")))
        return;
    QMutexLocker lock(&g_LogMutex);
    if (g_Log)
        g_Log->append(message);
    // Warnings and worse still reach stderr, because this handler replaces the previous one
    // instead of chaining to it.
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

VeskoDeviceHarness::VeskoDeviceHarness()
{
    {
        QMutexLocker lock(&g_LogMutex);
        g_Log = &m_Log;
    }
    m_PreviousHandler = qInstallMessageHandler(&capture);
    StreamNetwork::SetCurrent(network);
    EegDeviceFactory::SetCreator(EegDeviceType::Vesko, [this](VexoEegDevice* owner) -> BaseEegDevice* {
        device = new Device(owner);
        return device;
    });
    facade.CreateDevice(EegDeviceType::Vesko);
    // Cleared right away so the lambda, which captures this, is not left in the factory after
    // construction.
    EegDeviceFactory::SetCreator(EegDeviceType::Vesko, {});
}

VeskoDeviceHarness::~VeskoDeviceHarness()
{
    // Type 0 is passed to the facade while the network is still installed; the network is
    // uninstalled only afterwards.
    facade.CreateDevice(0);
    StreamNetwork::SetCurrent(nullptr);
    qInstallMessageHandler(m_PreviousHandler);
    QMutexLocker lock(&g_LogMutex);
    g_Log = nullptr;
}

VeskoDeviceHarness::Streams VeskoDeviceHarness::publishHeadset(const QString& prefix)
{
    Streams streams;
    streams.eeg = network->Publish(prefix + QStringLiteral("-vesko.eeg"), StreamNetwork::FormatFloat32, 24, 250);
    streams.motion = network->Publish(prefix + QStringLiteral("-vesko.motion"), StreamNetwork::FormatFloat32, 3, 50);
    streams.resistance = network->Publish(prefix + QStringLiteral("-vesko.rx"), StreamNetwork::FormatFloat32, 25, 10);
    streams.dc = network->Publish(prefix + QStringLiteral("-vesko.dc"), StreamNetwork::FormatFloat32, 24, 5);
    return streams;
}

bool VeskoDeviceHarness::startAndOpen(int inlets)
{
    if (!device->Start())
        return false;
    QElapsedTimer waited;
    waited.start();
    // Polls every 5 ms for up to 10 s; a count that ends above inlets also fails the final
    // equality.
    while (network->OpenInlets() < inlets && waited.elapsed() < 10000)
        QTest::qWait(5);
    return network->OpenInlets() == inlets;
}

std::vector<double> VeskoDeviceHarness::sample(int channels, double base)
{
    std::vector<double> values(size_t(channels), 0.0);
    for (int c = 0; c < channels; ++c)
        values[size_t(c)] = base + c;
    return values;
}

VEXO_EEG_DATA_LIST VeskoDeviceHarness::allMaps() const
{
    VEXO_EEG_DATA_LIST maps;
    // The maps ride in the second argument of each OnUpdateData emission and are concatenated in
    // emission order.
    for (const QList<QVariant>& emission : data)
        maps += qvariant_cast<VEXO_EEG_DATA_LIST>(emission.at(1));
    return maps;
}
