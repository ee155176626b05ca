#pragma once

#include <QtGlobal>

// The timeline of one run of flashes, shared by every flashing loop of the programs: onset k
// is due at the run's first onset + k periods on the monotonic clock, and each flash ends its
// flash time after its onset. A loop asks at every tick what is due by the time the tick was
// due, so a late tick delays only the transition it falls on and never the onsets after it;
// onsets whose time passed during a stall are skipped, not made up. Owned by the loop.
class FlashTimeline
{
public:
    enum Step {
        // The flash now showing stays lit.
        Lit,
        // The cells are dark until the next onset (the flash has ended, or nothing flashes).
        Dark,
        // The next flash is due: the loop shows it (or ends its run).
        Onset,
    };

    // Milliseconds. A flash time or period of 0 or less never flashes. A change during a run
    // keeps the onset now showing and times the next ones from it.
    void setTiming(qint64 flashMs, qint64 periodMs);
    // The next step starts a new run: its first onset is due at that tick.
    void restart();
    bool running() const { return m_FirstOnsetMs >= 0; }

    // What the tick due at `nowMs` (monotonic milliseconds) has to do.
    Step step(qint64 nowMs);

    qint64 periodMs() const { return m_PeriodMs; }
    qint64 flashMs() const { return m_FlashMs; }
    // When the onset now showing was due; -1 before the run's first.
    qint64 onsetMs() const { return running() ? m_FirstOnsetMs + m_OnsetIndex * m_PeriodMs : -1; }
    // How far the run has come since that onset, at `nowMs`; 0 outside a run.
    qint64 sinceOnsetMs(qint64 nowMs) const { return running() ? nowMs - onsetMs() : 0; }
    // How late the last onset was shown after it was due.
    qint64 onsetLatenessMs() const { return m_OnsetLatenessMs; }
    // Onsets skipped in stalls since the timeline was made.
    qint64 skippedOnsets() const { return m_SkippedOnsets; }

private:
    qint64 m_FlashMs = 0;
    qint64 m_PeriodMs = 0;
    qint64 m_FirstOnsetMs = -1;
    qint64 m_OnsetIndex = 0;
    qint64 m_OnsetLatenessMs = 0;
    qint64 m_SkippedOnsets = 0;
};
