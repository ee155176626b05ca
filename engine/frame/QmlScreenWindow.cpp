/*
 * A main window that hosts one QML view and a list of screen objects, and drives the current
 * screen from a periodic tick. Screen switches are requested through a single-shot timer, which
 * retries until the switch succeeds. The QML root's signals reach slots through a table of signal
 * and slot pairs, which is reconnected each time loadQml replaces the source. Calls into QML go to
 * the current root through callQml. The window also owns the sounds, the wireless report with its
 * read pool, the log and the translator.
 */
#include "engine/frame/QmlScreenWindow.h"

#include "common/platform/LinuxWlanReport.h"
#include "engine/eegwatch/ElectrodeWatch.h"
#include "engine/frame/ClientSounds.h"
#include "engine/frame/OpenGLVsyncWidget.h"
#include "engine/screen/QmlCall.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QUrl>

namespace {

// When a text needs more glyphs than the scene graph's distance-field cache holds, the cache
// grows: by default it copies the old texture on the GPU through a shader program that is
// made then, and with Mesa's software OpenGL compiling that program held the GUI thread 50-80 ms
// the first time a dialog's text appeared. Qt's own alternative re-uploads the glyphs from
// their copy in memory: the same glyphs, without the program. Read by Qt once, at the first
// growth, so it is set before main; a value given in the environment wins.
void preferGlyphCacheUpload()
{
    // A value already set in the environment is kept. Only an unset variable gets "1".
    if (!qEnvironmentVariableIsSet("QML_USE_GLYPHCACHE_WORKAROUND"))
        qputenv("QML_USE_GLYPHCACHE_WORKAROUND", "1");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(preferGlyphCacheUpload)

QmlScreenWindow::QmlScreenWindow(QWidget* parent)
    : QMainWindow(parent)
{
    m_SteadyClock.start();
    m_TickClock.start();
    // Registered under this spelling so that QMap<int,int> arguments can travel through queued and
    // string-based connections.
    qRegisterMetaType<QMap<int, int>>("QMap<int,int>");

    // These are the default root signals. Pairs added later through addRootSignal take effect only
    // for roots connected after that call.
    m_RootSignals = {{SIGNAL(buttonClicked(int)), SLOT(onButtonClicked(int))},
                     {SIGNAL(keyClicked(int)), SLOT(onKeyClicked(int))},
                     {SIGNAL(keyReleaseClicked(int)), SLOT(onKeyReleased(int))},
                     {SIGNAL(exitApplication()), SLOT(exitApplication())}};

    m_ShowWindowTimer.setTimerType(Qt::CoarseTimer);
    // showWindow restarts this timer on every call, so several requests within ShowWindowDelayMs
    // show only the last id.
    m_ShowWindowTimer.setSingleShot(true);
    m_ShowWindowTimer.setInterval(ShowWindowDelayMs);
    connect(&m_ShowWindowTimer, &QTimer::timeout, this, &QmlScreenWindow::onTimerShowNewWindow);
    m_MainTimer.setObjectName(QStringLiteral("mainTick"));
    connect(&m_MainTimer, &PreciseTickTimer::timeout, this, &QmlScreenWindow::onTimerMain);
}

QmlScreenWindow::~QmlScreenWindow()
{
    // A wireless query still running must not hold the program's end: cancelled, its read ends
    // at once, and the window waits only for that.
    if (m_WlanReport)
        m_WlanReport->cancel();
    // Blocks until every queued and running read has returned, so none of them is still running
    // when the screens and members go.
    m_WlanReads.waitForDone();
    deleteScreens();
}

QQuickWidget* QmlScreenWindow::createScreenView(QWidget* parent)
{
    auto* view = new QQuickWidget(parent);
    view->setObjectName(QStringLiteral("quickWidget"));
    view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    return view;
}

OpenGLVsyncWidget* QmlScreenWindow::createVsyncSurface(QWidget* parent)
{
    auto* vsync = new OpenGLVsyncWidget(parent);
    vsync->setObjectName(QStringLiteral("openGLWidgetVsync"));
    // One pixel rather than none: an OpenGL widget of no size gets no framebuffer, and the
    // window that composes it then shows black instead of the screen.
    vsync->setMinimumSize(1, 1);
    vsync->setMaximumSize(1, 1);
    return vsync;
}

void QmlScreenWindow::setScreenWidgets(QQuickWidget* view, OpenGLVsyncWidget* vsync)
{
    m_View = view;
    m_Vsync = vsync;
}

void QmlScreenWindow::setUpSoundsAndWlan(bool muteSounds, WlanReport* wlan)
{
    // The window takes ownership of wlan. A null argument gets a report that queries "iw dev" on
    // this machine.
    m_WlanReport.reset(wlan);
    if (!m_WlanReport) {
        auto* thisMachine = new LinuxWlanReport;
        thisMachine->setQuery(QStringLiteral("iw"), {QStringLiteral("dev")});
        m_WlanReport.reset(thisMachine);
    }
    // Parented to the window, so it is deleted with it.
    m_Sounds = new ClientSounds(this);
    m_Sounds->setMuted(muteSounds);
}

void QmlScreenWindow::deleteScreens()
{
    // Both timers stop before the screens are deleted, so no tick or pending switch reaches a
    // deleted screen.
    m_ShowWindowTimer.stop();
    m_MainTimer.stop();
    qDeleteAll(m_Screens);
    m_Screens.clear();
    // Cleared so that nothing keeps pointing at a deleted screen.
    m_CurrentScreen = nullptr;
}

// ---- Log, translation, command line ----

void QmlScreenWindow::openLog(const char* firstLine)
{
    m_Logger.OpenDaily(QCoreApplication::applicationDirPath() + QStringLiteral("/logs"), 15);
    CLogger::Info(&m_Logger, "%s", firstLine);
}

QString QmlScreenWindow::translationFile(const QString& prefix, int language)
{
    // Language 0 gives ru, 4 gives de and any other value gives en. For example, prefix "chat"
    // with language 4 gives "chat_de".
    const char* code = language == 0 ? "ru" : language == 4 ? "de" : "en";
    CLogger::Info(&m_Logger, "Обновление перевода...%s\n", code);
    return prefix + QLatin1Char('_') + QLatin1String(code);
}

void QmlScreenWindow::installTranslation(const QString& file)
{
    CLogger::Info(&m_Logger, "Загрузка файла перевода:'%s'\n", qUtf8Printable(file));
    // The file is looked up in the current working directory. If loading fails, nothing is
    // installed and the texts stay as written.
    if (m_Translator.load(file, QDir::currentPath()))
        QCoreApplication::installTranslator(&m_Translator);
    else
        CLogger::Warning(&m_Logger, "Ошибка загрузки файла перевода\n");
}

void QmlScreenWindow::clearDebugFlags()
{
    m_Config.m_EegEmulator = 0;
    m_Config.m_WebEmulator = 0;
    m_Config.m_ClassificationEmulator = 0;
    m_Config.m_IgnoreElectrodeLoss = 0;
}

// ---- Screens ----

void QmlScreenWindow::showWindow(int id)
{
    m_RequestedWindow = id;
    m_ShowWindowTimer.start();
}

MainWindowProceedAbstract* QmlScreenWindow::findWindow(int id) const
{
    // The search runs from the end, so when two screens share an id the one added later wins.
    for (int i = m_Screens.size() - 1; i >= 0; --i) {
        if (m_Screens.at(i)->windowId == id)
            return m_Screens.at(i);
    }
    return nullptr;
}

void QmlScreenWindow::addRootSignal(const char* signal, const char* slot)
{
    m_RootSignals.append(qMakePair(signal, slot));
}

void QmlScreenWindow::connectRoot(QObject* root)
{
    // The connections are string-based, so a signal the root lacks fails only at run time, with a
    // warning.
    for (const auto& pair : qAsConst(m_RootSignals))
        connect(root, pair.first, this, pair.second);
}

void QmlScreenWindow::disconnectRoot(QObject* root)
{
    for (const auto& pair : qAsConst(m_RootSignals))
        disconnect(root, pair.first, this, pair.second);
}

MainWindowProceedAbstract* QmlScreenWindow::loadQml(const QUrl& url, int windowId, const QVariantList& initArgs)
{
    // Before the source changes, the old root loses its connections and its dialog and unread
    // notification are destroyed through its own QML functions.
    if (QObject* old = rootObject()) {
        disconnectRoot(old);
        callQml("destroyDialog");
        callQml("destroyUnreadnotification");
    }
    view()->setSource(url);
    if (QObject* root = rootObject()) {
        connectRoot(root);
        callQml("init", initArgs);
    } else {
        const QList<QQmlError> errors = view()->errors();
        for (const QQmlError& error : errors)
            CLogger::Error(&m_Logger, "%s\n", qUtf8Printable(error.toString()));
    }
    // The screen is looked up whether or not the QML loaded. The result is null when no screen has
    // this id.
    return findWindow(windowId);
}

void QmlScreenWindow::onTimerShowNewWindow()
{
    // The main tick is stopped, so the current screen gets no tick while the switch runs.
    m_MainTimer.stop();
    const int shownId = m_RequestedWindow;
    CLogger::Info(&m_Logger, "Отображение нового окна #%i\n", shownId);
    const bool done = switchScreen(shownId);
    // The requested id is cleared only on success. A failed switch keeps it and starts the show
    // timer again, so the switch is retried after another ShowWindowDelayMs.
    if (done)
        m_RequestedWindow = -1;
    // In manual-tick mode the timer is not restarted here.
    if (!m_ManualTicks)
        m_MainTimer.start();
    if (!done) {
        m_ShowWindowTimer.start();
        return;
    }
    // checkNewScreen runs only after a switch that succeeded.
    checkNewScreen(shownId);
}

QString QmlScreenWindow::showNewScreenTrouble(int shownId, bool eegAvailable, const QString& eegUnavailableText,
                                              const QList<int>& detached)
{
    // A lost headset takes precedence: the electrode list is not looked at, and this is the only
    // case that also opens a dialog.
    if (!eegAvailable) {
        CLogger::Warning(&m_Logger, "При отображении нового окна #%i замечен отвал гарнитуры!\n", shownId);
        m_CurrentScreen->setErrorText(eegUnavailableText);
        showDialog(eegUnavailableText);
        m_CurrentScreen->requestedState = STATE_SHOW_ERROR;
        return eegUnavailableText;
    }
    // An empty result means no trouble. This includes detached electrodes when the configuration
    // ignores electrode loss.
    if (detached.isEmpty() || m_Config.m_IgnoreElectrodeLoss)
        return QString();
    // The programs' translations hold this text under their main window's name.
    const QString text = ElectrodeWatch::offListText(
        QCoreApplication::translate("MainWindow", "Следующие контакты отошли: "), detached);
    CLogger::Warning(&m_Logger, "При отображении нового окна #%i замечен отвал электродов:\n%s", shownId,
                     qUtf8Printable(text));
    // Unlike the headset case, no dialog is shown here. Only the screen's error text and state are
    // set.
    m_CurrentScreen->setErrorText(text);
    m_CurrentScreen->requestedState = STATE_SHOW_ERROR;
    return text;
}

// ---- Main tick ----

void QmlScreenWindow::onTimerMain()
{
    // In manual mode the tick takes the current steady time. Otherwise it takes the time the timer
    // was due, put on m_SteadyClock's timeline, rather than the time it actually ran.
    m_TickDueMs = m_ManualTicks ? steadyMs() : m_MainTimer.dueMs() - m_SteadyClock.msecsSinceReference();
    m_TickMs = m_TickClock.tick();
    if (m_CurrentScreen)
        tickScreen(m_CurrentScreen);
}

// ---- QML of the current screen ----

QObject* QmlScreenWindow::rootObject() const
{
    QQuickWidget* shown = view();
    // Null when no view is set or the view has no root. callQml passes that null on.
    return shown ? shown->rootObject() : nullptr;
}

QVariant QmlScreenWindow::callQml(const char* function, const QVariantList& args, bool* called)
{
    return callQmlFunction(rootObject(), function, args, called);
}

void QmlScreenWindow::flashBtn(const QList<int>& ids)
{
    for (int id : ids)
        callQml("flashBtn", {id});
}

void QmlScreenWindow::unFlashAllBtns()
{
    callQml("unFlashAllBtns");
}

void QmlScreenWindow::showBtn(int id)
{
    callQml("showBtn", {id});
}

void QmlScreenWindow::unMarkAllBtns()
{
    callQml("unMarkAllBtns");
}

void QmlScreenWindow::showDialog(const QString& text)
{
    callQml("showDialog", {text});
}

void QmlScreenWindow::hideDialog()
{
    callQml("hideDialog");
}

bool QmlScreenWindow::dialogIsDisplayed()
{
    bool called = false;
    const QVariant result = callQml("dialogIsDisplayed", {}, &called);
    // If the function could not be called, no dialog is assumed to be displayed.
    return called ? result.toBool() : false;
}

bool QmlScreenWindow::buttonIsEnabled(int id)
{
    bool called = false;
    const QVariant result = callQml("buttonIsEnabled", {id}, &called);
    // If the call fails, the button counts as enabled.
    return called ? result.toBool() : true;
}

void QmlScreenWindow::swapVsync()
{
    // The cast gives null when the surface is gone or of another type, and then nothing is
    // swapped.
    if (auto* vsync = qobject_cast<OpenGLVsyncWidget*>(m_Vsync.data()))
        vsync->swapVsync();
}

void QmlScreenWindow::playErrorSound()
{
    // m_Sounds is set only by setUpSoundsAndWlan, which therefore has to run before this.
    m_Sounds->playErrorSound();
}

void QmlScreenWindow::closeEvent(QCloseEvent* event)
{
    // A signal may close the window after its exit button did: the closing runs once.
    if (m_Closed) {
        event->accept();
        return;
    }
    // The flag is set before closeProgram runs, so a close arriving during it is only accepted.
    m_Closed = true;
    closeProgram();
    event->accept();
    qDebug() << "close";
}

// ---- Slots of the QML signals ----

bool QmlScreenWindow::clickCell(int id)
{
    if (!m_CurrentScreen)
        return false;
    CLogger::Info(&m_Logger, "Ручное нажатие кнопки #%i в окне #%i\n", id, m_CurrentScreen->windowId);
    // The result is whatever the screen's acceptPrediction returns.
    return m_CurrentScreen->acceptPrediction(id);
}

void QmlScreenWindow::onButtonClicked(int id)
{
    clickCell(id);
}

void QmlScreenWindow::onKeyReleased(int id)
{
    // The id plays no part: any key release counts as manual input.
    Q_UNUSED(id);
    if (!m_CurrentScreen)
        return;
    CLogger::Info(&m_Logger, "Ручной ввод в окне #%i\n", m_CurrentScreen->windowId);
    m_CurrentScreen->onManualInput();
}

void QmlScreenWindow::exitApplication()
{
    if (!m_CurrentScreen)
        return;
    CLogger::Info(&m_Logger, "Выход из приложения с окна #%i\n", m_CurrentScreen->windowId);
    // This closes every top-level window, and a top-level window that is this one then goes
    // through closeEvent.
    QApplication::closeAllWindows();
}

void QmlScreenWindow::onNewClassificationData(QMap<int, int> mapdata)
{
    // Classification data that arrives with no current screen is dropped.
    if (m_CurrentScreen)
        m_CurrentScreen->onClassification(mapdata);
}
