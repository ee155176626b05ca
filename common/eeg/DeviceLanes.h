#pragma once

#include "common/eeg/EegDeviceTypes.h"

#include <QString>

#include <memory>

// One physical amplifier or serial port is used by one device object at a time in the whole
// program, in the order the attempts were made: whatever an earlier device object still does with
// it (an open given up, a stop, its deletion) is over before a later open of it begins, so that
// the old object never stops or closes it under the new. The facade takes a ticket where it
// schedules a device's jobs, on the GUI thread; the device's worker waits for the ticket's turn.
class DeviceLanes
{
public:
    class Lane;

    // A place in a lane's line. Its turn comes once every ticket taken before it on the same
    // lane has been let go; letting it go, or dropping it unserved, hands the turn on.
    class Ticket
    {
    public:
        Ticket(std::shared_ptr<Lane> lane, quint64 number);
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        void WaitForTurn();
        void LetGo();

    private:
        std::shared_ptr<Lane> m_Lane;
        quint64 m_Number = 0;
        bool m_InLine = true;
    };

    // The name of the lane of the device `type` opens at `address`; empty for a device that
    // shares nothing with another object of its kind (a network headset gets a connection of
    // its own).
    static QString LaneOf(VEXO_EEG_DEVICES type, const QString& address);
    // A ticket on the lane of that name, taken now; null for the empty name.
    static std::shared_ptr<Ticket> Take(const QString& lane);
};
