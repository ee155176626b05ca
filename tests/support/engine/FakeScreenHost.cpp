/*
 * Plays the host side of one screen. tick moves the fake clock forward before it runs the screen's
 * tick. Each call the screen makes is logged with the clock's time, and epochs and reset packets
 * are also passed to the link when one is set.
 */
#include "FakeScreenHost.h"

#include "common/services/DataNetworkWorker.h"
#include "engine/screen/MainWindowProceedAbstract.h"

FakeScreenHost::FakeScreenHost()
{
    m_Config.m_EegEmulator = 0;
}

void FakeScreenHost::tick(MainWindowProceedAbstract& screen)
{
    m_NowMs += m_TickMs;
    screen.tick();
}

void FakeScreenHost::runTicks(MainWindowProceedAbstract& screen, int count)
{
    for (int i = 0; i < count; ++i)
        tick(screen);
}

void FakeScreenHost::deliverSamples(MainWindowProceedAbstract& screen, const QVector<SampleRow>& rows)
{
    m_Samples += rows;
    // With the default epoch length of 2000, at most 6000 rows stay: delivering 100 rows onto 5950
    // drops the 50 oldest.
    const int keep = 3 * m_EpochLength;
    if (m_Samples.size() > keep)
        m_Samples.erase(m_Samples.begin(), m_Samples.begin() + (m_Samples.size() - keep));
    screen.collectEpochs(rows);
}

void FakeScreenHost::sendEegBlock(StimulusEpoch* epoch)
{
    m_SentEpochs.append({m_NowMs, epoch->stimulusIds, epoch->flashTime, epoch->windowId, epoch->rows});
    if (m_Link)
        m_Link->SendEegBlock(nullptr, epoch);
}

void FakeScreenHost::sendResetPacket()
{
    ++m_ResetPackets;
    if (m_Link)
        m_Link->SendControlPacket(nullptr, m_EpochLength);
}

void FakeScreenHost::flashBtn(const QList<int>& ids)
{
    m_Flashes.append({m_NowMs, ids});
    m_Lit = true;
}

void FakeScreenHost::unFlashAllBtns()
{
    ++m_UnflashCalls;
    // A darkening is logged only while cells are lit after some flash, so repeated unflashes
    // record a single time.
    if (m_Lit && !m_Flashes.isEmpty()) {
        m_DarkenedAt.append(m_NowMs);
        m_Lit = false;
    }
}

void FakeScreenHost::showDialog(const QString& text)
{
    // Putting up the text already shown adds nothing to the history.
    if (!m_DialogUp || text != m_DialogText)
        m_DialogHistory.append(text);
    m_DialogText = text;
    m_DialogUp = true;
}

void FakeScreenHost::hideDialog()
{
    if (m_DialogUp)
        m_DialogHistory.append(QString());
    m_DialogUp = false;
    m_DialogText.clear();
}
