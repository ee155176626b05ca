#pragma once

// Notices when the samples stop and paces the reconnection: lost after more than 350 EEG ticks
// without samples, the first reconnection attempt 1000 ticks into a loss, then one every 100.
// A member of the EEG watch (EegMonitor) of the chat client and the game, driven by its 10 ms
// EEG tick.
class EegLinkWatch
{
public:
    static constexpr int LostAfterTicks = 350;
    static constexpr int FirstReconnectTicks = 1000;
    static constexpr int ReconnectEveryTicks = 100;

    void onSamples() { m_TicksWithoutSamples = 0; }
    void onConnected() { m_TicksWithoutSamples = 0; }

    // One tick while not connected; true when a reconnection attempt is due now.
    bool reconnectDue()
    {
        if (--m_ReconnectCountdown >= 1)
            return false;
        m_ReconnectCountdown = ReconnectEveryTicks;
        return true;
    }

    // One poll without (or before) samples; true while the silence counts as a loss.
    bool countPoll() { return ++m_TicksWithoutSamples > LostAfterTicks; }

    int ticksWithoutSamples() const { return m_TicksWithoutSamples; }
    int reconnectCountdown() const { return m_ReconnectCountdown; }

private:
    int m_TicksWithoutSamples = 0;
    int m_ReconnectCountdown = FirstReconnectTicks;
};
