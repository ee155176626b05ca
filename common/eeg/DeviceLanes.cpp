/*
 * Orders the users of each amplifier or serial port by ticket. Take finds or creates the lane
 * named by LaneOf and joins its line. WaitForTurn blocks until that ticket's number is at the
 * front of the line. LetGo, or the ticket's destructor, removes the number and wakes the waiters.
 * Lanes are held weakly by name, so a lane lives only while some ticket holds it.
 */
#include "common/eeg/DeviceLanes.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <deque>

// The line of one amplifier or port: the numbers of the tickets not yet let go, oldest first.
class DeviceLanes::Lane
{
public:
    quint64 join()
    {
        QMutexLocker hold(&m_Lock);
        // Numbers rise from 1 under the lock, so the line is always in the order the tickets were
        // taken.
        m_Line.push_back(++m_LastNumber);
        return m_LastNumber;
    }

    void waitForTurn(quint64 number)
    {
        QMutexLocker hold(&m_Lock);
        // The wait releases the lock while asleep, and the front is checked again after every
        // wake.
        while (m_Line.front() != number)
            m_TurnPassed.wait(&m_Lock);
    }

    void leave(quint64 number)
    {
        QMutexLocker hold(&m_Lock);
        // The number may stand anywhere in the line when a ticket is dropped unserved, so it is
        // searched for rather than popped from the front.
        for (auto it = m_Line.begin(); it != m_Line.end(); ++it) {
            if (*it == number) {
                m_Line.erase(it);
                break;
            }
        }
        // Every waiter is woken because any of them may now be at the front.
        m_TurnPassed.wakeAll();
    }

private:
    QMutex m_Lock;
    QWaitCondition m_TurnPassed;
    std::deque<quint64> m_Line;
    quint64 m_LastNumber = 0;
};

DeviceLanes::Ticket::Ticket(std::shared_ptr<Lane> lane, quint64 number)
    : m_Lane(std::move(lane))
    , m_Number(number)
{
}

DeviceLanes::Ticket::~Ticket()
{
    // A ticket dropped without LetGo still hands the turn on.
    LetGo();
}

void DeviceLanes::Ticket::WaitForTurn()
{
    if (m_InLine)
        m_Lane->waitForTurn(m_Number);
}

void DeviceLanes::Ticket::LetGo()
{
    // m_InLine makes a second LetGo, or the destructor after LetGo, do nothing.
    if (!m_InLine)
        return;
    m_InLine = false;
    m_Lane->leave(m_Number);
}

QString DeviceLanes::LaneOf(VEXO_EEG_DEVICES type, const QString& address)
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
        // Here the name is empty, so Take returns no ticket and the device never waits.
        return QString();
    }
}

std::shared_ptr<DeviceLanes::Ticket> DeviceLanes::Take(const QString& lane)
{
    if (lane.isEmpty())
        return nullptr;
    static QMutex registryLock;
    static QHash<QString, std::weak_ptr<Lane>> registry;
    std::shared_ptr<Lane> line;
    {
        QMutexLocker hold(&registryLock);
        // Lanes whose last ticket is gone are purged, so the registry does not grow with every
        // address ever used.
        for (auto it = registry.begin(); it != registry.end();) {
            if (it.value().expired())
                it = registry.erase(it);
            else
                ++it;
        }
        line = registry.value(lane).lock();
        // A lane created again restarts its numbers at 1; no ticket from the old lane can still be
        // waiting, because the old lane no longer exists.
        if (!line) {
            line = std::make_shared<Lane>();
            registry.insert(lane, line);
        }
    }
    const quint64 number = line->join();
    return std::make_shared<Ticket>(line, number);
}
