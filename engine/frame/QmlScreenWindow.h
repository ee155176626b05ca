#pragma once

#include "common/config/ProgramConfig.h"
#include "common/services/CLogger.h"
#include "engine/eegwatch/EegMonitorHost.h"
#include "engine/frame/OpenGLVsyncWidget.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/screen/ScreenHost.h"
#include "engine/timing/PreciseTickTimer.h"
#include "engine/timing/TickMeter.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QQuickWidget>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

class ClientSounds;
class QCloseEvent;
class QUrl;
class WlanReport;

// The main window of a program that shows one QML screen at a time (the chat client, the game):
// it holds the program's log and settings, hosts the current screen's QML in a QQuickWidget and
// calls its functions, changes screens 200 ms after they are asked for and runs the current
// screen's 10 ms main tick. Each program's MainWindow derives from it and adds its own screens
// and services.
class QmlScreenWindow : public QMainWindow, public ScreenHost, public EegMonitorHost
{
    Q_OBJECT

public:
    static constexpr int ShowWindowDelayMs = 200;
    static constexpr int MainTickMs = 10;

    ~QmlScreenWindow() override;

    // Screen changes: the screen is shown ShowWindowDelayMs later; a newer request replaces the
    // pending one.
    void showWindow(int id) override;
    // The screen of that window id made so far, the latest when several have it; null for none.
    MainWindowProceedAbstract* findWindow(int id) const;
    MainWindowProceedAbstract* currentScreen() const override { return m_CurrentScreen; }
    // The root of the QML screen now loaded, or null.
    QObject* rootObject() const;

    // The current screen's QML functions; each does nothing without a loaded screen.
    void flashBtn(const QList<int>& ids) override;
    void unFlashAllBtns() override;
    void showBtn(int id) override;
    void unMarkAllBtns() override;
    void showDialog(const QString& text) override;
    void hideDialog() override;
    // False without a loaded screen.
    bool dialogIsDisplayed() override;
    // True without a loaded screen.
    bool buttonIsEnabled(int id) override;

    // What the screens and their timer states need of their host.
    qint64 steadyMs() override { return m_ClockSource ? m_ClockSource() : m_SteadyClock.elapsed(); }
    int tickMs() override { return m_TickMs; }
    qint64 tickDueMs() override { return m_TickDueMs; }
    ProgramConfig& GetConfig() override { return m_Config; }
    WorkScheme currentScheme() override { return m_Config.CurrentScheme(); }
    CLogger* logger() override { return &m_Logger; }
    void swapVsync() override;
    void playErrorSound() override;

    ClientSounds& sounds() { return *m_Sounds; }

    // The 10 ms main tick, for measuring its spacing.
    PreciseTickTimer& mainTimer() { return m_MainTimer; }
    // One main tick, as the timer gives it (for a window made with manual ticks).
    void mainTick() { onTimerMain(); }

    // The two widgets of a form, children of parent under the names the forms give them: the
    // view that shows the screens, sized to them, and the v-sync surface.
    static QQuickWidget* createScreenView(QWidget* parent);
    static OpenGLVsyncWidget* createVsyncSurface(QWidget* parent);

    // The window asked for and not shown yet, -1 for none.
    int m_RequestedWindow = -1;

protected:
    explicit QmlScreenWindow(QWidget* parent = nullptr);

    // The form's QML view and v-sync surface, once the program's window has built its form.
    void setScreenWidgets(QQuickWidget* view, OpenGLVsyncWidget* vsync);
    // Null once the form is being deleted.
    QQuickWidget* view() const { return qobject_cast<QQuickWidget*>(m_View.data()); }
    // Tests: the clock the screens count their milliseconds on, null for the monotonic clock;
    // with manual ticks the main tick never starts and whoever made the window calls mainTick().
    void setSteadyClock(std::function<qint64()> clock) { m_ClockSource = std::move(clock); }
    void setManualTicks(bool manual) { m_ManualTicks = manual; }
    // The window's sounds, muted for tests, and its wireless report: the one given (the window
    // takes it over), or this machine's.
    void setUpSoundsAndWlan(bool muteSounds, WlanReport* wlan);

    // Opens the day's log in "logs" beside the program and writes the program's first line.
    void openLog(const char* firstLine);
    // The translation file of a language of the settings ("<prefix>_ru" for 0, "_de" for 4,
    // "_en" for any other), with its log line.
    QString translationFile(const QString& prefix, int language);
    // Loads the file from the working directory and installs it; without it the texts stay
    // untranslated.
    void installTranslation(const QString& file);
    // Emulations and the ignored detachment are for the developers' desk only: without
    // "-debugtab" a patient's session always runs on the real devices.
    void clearDebugFlags();

    // A function of the current screen's QML root, with its arguments; see callQmlFunction.
    QVariant callQml(const char* function, const QVariantList& args = {}, bool* called = nullptr);
    // A signal of every screen's QML root and the slot of this window it goes to, beside the
    // ones every program handles (buttonClicked, keyClicked, keyReleaseClicked, exitApplication).
    void addRootSignal(const char* signal, const char* slot);
    // Loads a QML file into the view: the old root's signals are let go and its dialog and
    // notification destroyed, the new root's signals connected and its init called with the
    // arguments; a file that does not load is logged. Returns the screen kept for the window id.
    MainWindowProceedAbstract* loadQml(const QUrl& url, int windowId, const QVariantList& initArgs = {});
    // A screen made for its first show, kept until the window goes.
    void keepScreen(MainWindowProceedAbstract* screen) { m_Screens.append(screen); }
    // Stops the timers and deletes the screens, before the services they use go.
    void deleteScreens();

    // The program's side of a screen change: shows the window id
    // and makes its screen current. Returns false when the change goes on with the id it has
    // put into m_RequestedWindow, 200 ms later.
    virtual bool switchScreen(int id) = 0;
    // After the change (the main tick runs again): what the program checks on the new screen.
    virtual void checkNewScreen(int shownId) = 0;
    // Shows the EEG-unavailable text, or the detached electrodes unless they are ignored, as the
    // new screen's error. Returns the text shown, empty when there was none.
    QString showNewScreenTrouble(int shownId, bool eegAvailable, const QString& eegUnavailableText,
                                 const QList<int>& detached);
    // The program's closing, run once, at the first close event; the event is then accepted.
    virtual void closeProgram() = 0;
    // One main tick of the current screen.
    virtual void tickScreen(MainWindowProceedAbstract* screen) { screen->tick(); }
    // The clicked cell goes to the current screen as if the classifier had chosen it; true
    // when the screen took it.
    bool clickCell(int id);

    // Destroyed after the program window's members and this base's own: all may log through it.
    CLogger m_Logger;
    ProgramConfig m_Config;
    QVector<MainWindowProceedAbstract*> m_Screens;
    MainWindowProceedAbstract* m_CurrentScreen = nullptr;
    QTimer m_ShowWindowTimer;
    PreciseTickTimer m_MainTimer{MainTickMs};
    ClientSounds* m_Sounds = nullptr;
    // Shared with a read still running on a worker when the window goes.
    std::shared_ptr<WlanReport> m_WlanReport;
    // The report's reads: cancelled and waited for when the window goes, so that none outlives it.
    QThreadPool m_WlanReads;

protected slots:
    virtual void onButtonClicked(int id);
    virtual void onKeyClicked(int id) = 0;
    void onKeyReleased(int id);
    void exitApplication();
    void onNewClassificationData(QMap<int, int> mapdata);

private slots:
    void onTimerShowNewWindow();
    void onTimerMain();

private:
    void closeEvent(QCloseEvent* event) override;
    void connectRoot(QObject* root);
    void disconnectRoot(QObject* root);

    // The form's widgets, which the program's window deletes before this base goes; read
    // through qobject_cast, which answers null while they are being deleted.
    QPointer<QWidget> m_View;
    QPointer<QWidget> m_Vsync;
    QList<QPair<const char*, const char*>> m_RootSignals;
    QTranslator m_Translator;
    TickMeter m_TickClock;
    int m_TickMs = 0;
    // The due time of the main tick now running, on steadyMs's clock.
    qint64 m_TickDueMs = 0;
    QElapsedTimer m_SteadyClock;
    std::function<qint64()> m_ClockSource;
    bool m_ManualTicks = false;
    // The closing has run; a later close event only accepts.
    bool m_Closed = false;
};
