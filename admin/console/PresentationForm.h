#pragma once

#include "admin/console/ConsoleScreen.h"
#include "common/config/WorkScheme.h"
#include "engine/stimulus/StimulusOrderGenerators.h"
#include "engine/timing/FlashTimeline.h"
#include "engine/timing/PreciseTickTimer.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QVariant>

class ContactsImageProvider;
class QPushButton;
class QQuickWidget;
class QStringListModel;

// Screen 5 of the console: the patient's chat keyboard as the current work scheme makes it look
// and flash, with an example text and example messages. Shows only: it sends nothing to the
// server, the classifier or a device, and nothing is ever selected.
class PresentationForm : public ConsoleScreen
{
    Q_OBJECT

public:
    explicit PresentationForm(ConsoleHost& host, QWidget* parent = nullptr);
    ~PresentationForm() override;

    void retranslate() override;
    void onShown() override;
    using ConsoleScreen::onMainTimer;

    void setUpScreen();
    // One tick of the flashing, due at `dueMs` on the main timer's clock.
    void tickAt(qint64 dueMs);
    void flashCells(const QList<int>& ids);
    void unFlashAll();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QQuickWidget* quickWidget() const { return m_QuickWidget; }
    QPushButton* pushButtonExit() const { return m_PushButtonExit; }
    PreciseTickTimer& mainTimer() { return m_MainTimer; }
    QTimer& showTimer() { return m_ShowTimer; }
    // The object the QML functions are called on; null: the quick widget's root object.
    void setQmlRoot(QObject* root) { m_RootOverride = root; m_HasRootOverride = true; }

public slots:
    void onTimerShow();
    void onMainTimer();
    void on_pushButtonExit_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QObject* root() const;
    QVariant callQml(const char* function, const QVariantList& arguments = {});
    const WorkScheme& scheme() const { return m_Scheme; }

    QQuickWidget* m_QuickWidget = nullptr;
    QPushButton* m_PushButtonExit = nullptr;
    QTimer m_ShowTimer;
    PreciseTickTimer m_MainTimer{10};
    // When the tick now running was due, on the timer's clock.
    qint64 m_TickDueMs = 0;
    FlashTimeline m_Flashes;
    int m_ReadyToFlash = 1;
    QList<RowColumnPair> m_Queue;
    RowColumnPair m_Last{0, 0};
    ContactsImageProvider* m_ImageProvider = nullptr;
    int m_Rows = 5;
    int m_Cols = 9;
    QElapsedTimer m_Time;
    QList<CellFlashRecord> m_HalfA;
    QList<CellFlashRecord> m_HalfB;
    bool m_Checkerboard = false;
    int m_CellsPerFlash = 10;
    WorkScheme m_Scheme;
    bool m_Sector = false;
    QPointer<QObject> m_RootOverride;
    bool m_HasRootOverride = false;
};
