#pragma once

#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "engine/screen/ScreenHost.h"
#include "engine/stimulus/StimulusLog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class DataNetworkWorker;
class MainWindowProceedAbstract;

// A window that hosts one screen for tests: its clocks advance only when told, and it records
// every QML call, epoch and reset packet the screen makes. Given a classifier link, it hands
// the epochs and reset packets to it as the main window does.
class FakeScreenHost : public ScreenHost
{
public:
    struct Flash
    {
        qint64 atMs = 0;
        QList<int> ids;
    };
    struct SentEpoch
    {
        qint64 atMs = 0;
        QList<int> stimulusIds;
        qint64 flashTime = 0;
        int windowId = 0;
        QVector<SampleRow> rows;
    };

    FakeScreenHost();

    // Advances both clocks by the tick interval and runs one screen tick.
    void tick(MainWindowProceedAbstract& screen);
    void runTicks(MainWindowProceedAbstract& screen, int count);
    void advance(qint64 ms) { m_NowMs += ms; }
    // Appends rows to the sample buffer (dropping the oldest beyond three epochs) and hands
    // them to the screen, as the main window's sample handler does.
    void deliverSamples(MainWindowProceedAbstract& screen, const QVector<SampleRow>& rows);
    void setLink(DataNetworkWorker* link) { m_Link = link; }

    qint64 currentEegTime() override { return m_EegBaseMs + m_NowMs; }
    qint64 steadyMs() override { return m_NowMs; }
    int tickMs() override { return m_TickMs; }
    qint64 tickDueMs() override { return m_NowMs - m_LateMs; }
    ProgramConfig& GetConfig() override { return m_Config; }
    WorkScheme currentScheme() override { return m_Scheme; }
    CLogger* logger() override { return m_Logger; }
    bool memoryMode() override { return m_MemoryMode; }
    void sendEegBlock(StimulusEpoch* epoch) override;
    void sendResetPacket() override;
    StimulusLog& stimulusLog() override { return m_Log; }
    SampleRowSpan samples() override { return m_Samples; }
    int epochLength() override { return m_EpochLength; }
    void showWindow(int windowId) override { m_ShownWindows.append(windowId); }
    bool checkReadyToFlash() override { return m_ReadyToFlash; }
    void connectEegDevice() override { ++m_ConnectCalls; }
    EegConnection eegConnection() override { return m_Connection; }
    void swapVsync() override { ++m_VsyncSwaps; }
    void updateUnreadNotification() override { ++m_UnreadRefreshes; }
    void flashBtn(const QList<int>& ids) override;
    void unFlashAllBtns() override;
    void showBtn(int id) override { m_ShownButtons.append(id); }
    void unMarkAllBtns() override { ++m_UnmarkCalls; }
    void showDialog(const QString& text) override;
    void hideDialog() override;
    bool dialogIsDisplayed() override { return m_DialogUp; }
    bool buttonIsEnabled(int id) override { return !m_DisabledButtons.contains(id); }

    // What the screen asked for, in order.
    qint64 m_NowMs = 1000000;
    qint64 m_EegBaseMs = 0;
    int m_TickMs = 10;
    // How late the next ticks come after their due time.
    int m_LateMs = 0;
    ProgramConfig m_Config;
    WorkScheme m_Scheme;
    CLogger* m_Logger = nullptr;
    bool m_MemoryMode = false;
    StimulusLog m_Log;
    QVector<SampleRow> m_Samples;
    int m_EpochLength = 2000;
    bool m_ReadyToFlash = true;
    // Where the connection stands; a test moves it on as the device would answer.
    EegConnection m_Connection = EegConnection::Connected;
    int m_ConnectCalls = 0;
    int m_VsyncSwaps = 0;
    int m_UnreadRefreshes = 0;
    int m_ResetPackets = 0;
    int m_UnflashCalls = 0;
    // The time of the last unFlashAllBtns that put out lit cells.
    QList<qint64> m_DarkenedAt;
    int m_UnmarkCalls = 0;
    QList<Flash> m_Flashes;
    QList<SentEpoch> m_SentEpochs;
    QList<int> m_ShownWindows;
    QList<int> m_ShownButtons;
    QList<int> m_DisabledButtons;
    // Each distinct dialog text as it was put up; "" marks a hide of a shown dialog.
    QStringList m_DialogHistory;
    QString m_DialogText;
    bool m_DialogUp = false;
    DataNetworkWorker* m_Link = nullptr;

private:
    bool m_Lit = false;
};
