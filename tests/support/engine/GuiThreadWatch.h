#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Watches the GUI thread while a request waits elsewhere: the longest gap between the ticks of a
// 10 ms timer (each asks the widget, if one is given, to repaint) and how often the widget
// painted. A wait on the GUI thread shows as a long gap and no paints.
class GuiThreadWatch : public QObject
{
public:
    // A gap this long means a frozen window: far below the waits a blocked GUI thread would show
    // (the server client's 3 s and 5 s time-outs, the peers' delays of seconds), far above what
    // a machine running many sanitizer builds at once makes of a 10 ms timer (115 ms was seen).
    static constexpr qint64 FrozenMs = 500;
    static constexpr int MinPaints = 5;

    enum class GapsFrom {
        Construction,
        // The first tick comes after what was queued before the watch began, which is not timed.
        FirstTick,
    };

    explicit GuiThreadWatch(QWidget* widget = nullptr, GapsFrom from = GapsFrom::Construction)
        : m_Widget(widget)
    {
        if (m_Widget)
            m_Widget->installEventFilter(this);
        m_Clock.start();
        m_LastTickMs = from == GapsFrom::Construction ? 0 : -1;
        m_Tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_Tick, &QTimer::timeout, this, [this] {
            const qint64 at = m_Clock.elapsed();
            if (m_LastTickMs >= 0 && at - m_LastTickMs > m_LongestGapMs) {
                m_LongestGapMs = at - m_LastTickMs;
                m_LongestGapEndMs = at;
            }
            m_LastTickMs = at;
            ++m_Ticks;
            if (m_Widget)
                m_Widget->update();
            onTick();
        });
        m_Tick.start(10);
    }
    ~GuiThreadWatch() override
    {
        if (m_Widget)
            m_Widget->removeEventFilter(this);
    }

    qint64 longestGapMs() const { return m_LongestGapMs; }
    int paints() const { return m_Paints; }
    int ticks() const { return m_Ticks; }
    // Gaps count from now on: what the GUI thread did so far was its own work.
    void restartGaps()
    {
        m_LastTickMs = m_Clock.elapsed();
        m_LongestGapMs = 0;
    }

    // Runs the event loop for watchMs, watching the widget: true when no tick came FrozenMs or
    // more after the one before and the widget kept painting (MinPaints times: a frozen window
    // paints once or never; a machine running many sanitizer builds at once was seen to manage
    // only nine paints of a widget in a second); otherwise *report says what was seen.
    static bool keptResponsive(QWidget* widget, qint64 watchMs, QString* report)
    {
        GuiThreadWatch watch(widget, GapsFrom::FirstTick);
        while (watch.m_Clock.elapsed() < watchMs)
            QTest::qWait(20);
        *report = QStringLiteral("longest gap %1 ms, ending %2 ms into the watch; %3 paints")
                      .arg(watch.longestGapMs())
                      .arg(watch.m_LongestGapEndMs)
                      .arg(watch.paints());
        return watch.longestGapMs() < FrozenMs && watch.paints() >= MinPaints;
    }

protected:
    // Called on the GUI thread after each tick is counted.
    virtual void onTick() {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_Paints;
        return false;
    }

private:
    QPointer<QWidget> m_Widget;
    QTimer m_Tick;
    QElapsedTimer m_Clock;
    qint64 m_LastTickMs = 0;
    qint64 m_LongestGapMs = 0;
    qint64 m_LongestGapEndMs = 0;
    int m_Paints = 0;
    int m_Ticks = 0;
};
