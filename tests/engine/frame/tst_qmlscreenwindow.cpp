/*
 * Checks QmlScreenWindow through TestWindow, which stubs every service and gives each window id
 * one screen. loadQml() loads a file into the view and returns the screen kept for the id, or null
 * if there is none yet. It first calls destroyDialog and destroyUnreadnotification on the old
 * root, then init with the given arguments on the new one, and routes buttonClicked to the screen.
 * callQml() calls a root function by name with up to ten arguments and reports whether the call
 * happened. The QML reports each call through the "recorder" context property, so its order can be
 * compared.
 */
#include "engine/frame/QmlScreenWindow.h"
#include "engine/stimulus/StimulusLog.h"
#include "support/engine/RecordingScreen.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <QQmlContext>
#include <QQuickWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// What the QML of a screen tells the test: each call of a function it reports, in order.
class Recorder : public QObject
{
    Q_OBJECT

public:
    // The calls as the QML reported them, in order.
    QStringList calls;

public slots:
    // A slot, so QML can call it through the context property.
    void note(const QString& call) { calls << call; }
};

// A screen's QML: the functions the window calls, each reporting itself with its arguments,
// and take0 ... take10, which return their arguments joined.
const char* const ScreenQml = R"qml(
import QtQuick 2.0
Item {
    signal buttonClicked(int id)
    signal keyClicked(int key)
    signal keyReleaseClicked(int key)
    signal exitApplication()
    function args(list) { return Array.prototype.slice.call(list).join(","); }
    function init() { recorder.note("init(" + args(arguments) + ")"); }
    function destroyDialog() { recorder.note("destroyDialog"); }
    function destroyUnreadnotification() { recorder.note("destroyUnreadnotification"); }
    function take0() { return "none"; }
    function take1(a) { return args(arguments); }
    function take6(a, b, c, d, e, f) { return args(arguments); }
    function take10(a, b, c, d, e, f, g, h, i, j) { return args(arguments); }
    function unFlashAllBtns() {}
    function showBtn(id) {}
    property bool dialogUp: false
    function buttonIsEnabled(id) { return id !== 2; }
    function dialogIsDisplayed() { return dialogUp; }
}
)qml";

// The level screen's init takes the stage, the rows and the columns.
const char* const LevelQml = R"qml(
import QtQuick 2.0
Item {
    signal buttonClicked(int id)
    signal keyClicked(int key)
    signal keyReleaseClicked(int key)
    signal exitApplication()
    function init(stage, rows, cols) { recorder.note("init(" + stage + "," + rows + "," + cols + ")"); }
    function destroyDialog() { recorder.note("destroyDialog"); }
    function destroyUnreadnotification() { recorder.note("destroyUnreadnotification"); }
}
)qml";

// The least a program's window adds to the base: one screen per window id, made on its
// first show, and nothing of a program's services.
class TestWindow : public QmlScreenWindow
{
public:
    // The recorder is exposed on the view's context before any screen loads, so every QML function
    // can reach it.
    TestWindow()
    {
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        QQuickWidget* view = createScreenView(central);
        layout->addWidget(view);
        setScreenWidgets(view, nullptr);
        setCentralWidget(central);
        view->rootContext()->setContextProperty(QStringLiteral("recorder"), &recorder);
        setManualTicks(true);
    }
    ~TestWindow() override { deleteScreens(); }

    using QmlScreenWindow::callQml;
    using QmlScreenWindow::loadQml;

    qint64 currentEegTime() override { return 0; }
    bool memoryMode() override { return false; }
    void sendEegBlock(StimulusEpoch*) override {}
    void sendResetPacket() override {}
    StimulusLog& stimulusLog() override { return m_Log; }
    SampleRowSpan samples() override { return {}; }
    // Fixed answers: a 2000 ms epoch, connected EEG, online, authorised and ready to flash.
    int epochLength() override { return 2000; }
    bool checkReadyToFlash() override { return true; }
    void connectEegDevice() override {}
    EegConnection eegConnection() override { return EegConnection::Connected; }
    void updateUnreadNotification() override {}
    void sendEvent(int, const QList<QPair<QString, QVariant>>&) override {}
    void sendWlanInfo() override {}
    QString respondentName() override { return QString(); }
    bool isOnline() override { return true; }
    bool isClassifierAuthorised() override { return true; }

    Recorder recorder;
    QMap<int, QUrl> files;
    QList<int> checked;

protected:
    // Loads the file listed for the id; an unlisted id gives an empty URL. When loadQml() returns
    // no screen, it makes a RecordingScreen for the id and keeps it. It always reports success.
    bool switchScreen(int id) override
    {
        m_CurrentScreen = loadQml(files.value(id), id);
        if (!m_CurrentScreen) {
            m_CurrentScreen = new RecordingScreen(this, id, 2, 2);
            keepScreen(m_CurrentScreen);
        }
        return true;
    }
    // Notes each shown id, so a test can wait until showWindow() has finished.
    void checkNewScreen(int shownId) override { checked << shownId; }
    void closeProgram() override {}
    void onKeyClicked(int) override {}

private:
    StimulusLog m_Log;
};

// Writes the text to dir/name. It returns an empty URL if the file cannot be opened.
QUrl writeQml(const QString& dir, const QString& name, const char* text)
{
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly))
        return QUrl();
    file.write(text);
    return QUrl::fromLocalFile(file.fileName());
}

} // namespace

// The window base that the chat client's and the game's main windows share.
class TestQmlScreenWindow : public QObject
{
    Q_OBJECT

private slots:
    void qmlCallsForwardTheirArgumentsInOrder_data();
    void qmlCallsForwardTheirArgumentsInOrder();
    void withoutAScreenTheCallsAnswerTheirDefaults();
    void loadingAScreenLetsTheOldOneGoAndInitsTheNew();
};

void TestQmlScreenWindow::qmlCallsForwardTheirArgumentsInOrder_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QVariant>("result");

    // A missing function and a call with the wrong number of arguments both report no call and
    // return an invalid result.
    QTest::newRow("none") << QByteArray("take0") << QVariantList() << true << QVariant(QStringLiteral("none"));
    QTest::newRow("one") << QByteArray("take1") << QVariantList{7} << true << QVariant(QStringLiteral("7"));
    // The notes screen's six captions.
    QTest::newRow("six") << QByteArray("take6") << QVariantList{"a", 2, true, "d", 5.5, "f"} << true
                         << QVariant(QStringLiteral("a,2,true,d,5.5,f"));
    QTest::newRow("ten, the most")
        << QByteArray("take10") << QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << true
        << QVariant(QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
    QTest::newRow("function missing") << QByteArray("absent") << QVariantList{1} << false << QVariant();
    // take1 declares one parameter, so two arguments find no matching function.
    QTest::newRow("other number of parameters") << QByteArray("take1") << QVariantList{1, 2} << false << QVariant();
}

void TestQmlScreenWindow::qmlCallsForwardTheirArgumentsInOrder()
{
    QFETCH(QByteArray, function);
    QFETCH(QVariantList, args);
    QFETCH(bool, called);
    QFETCH(QVariant, result);

    TempWorkDir dir;
    TestWindow window;
    // No screen exists yet for id 1, so null comes back, but the root object is still made.
    QVERIFY(window.loadQml(writeQml(dir.path(), QStringLiteral("screen.qml"), ScreenQml), 1) == nullptr);
    QVERIFY(window.rootObject());

    // Preset to the opposite of the expected value, so the check proves callQml() wrote it.
    bool wasCalled = !called;
    const QVariant returned = window.callQml(function.constData(), args, &wasCalled);
    QCOMPARE(wasCalled, called);
    QCOMPARE(returned.isValid(), result.isValid());
    // The JavaScript functions return strings, so the results are compared as text.
    if (result.isValid())
        QCOMPARE(returned.toString(), result.toString());
}

void TestQmlScreenWindow::withoutAScreenTheCallsAnswerTheirDefaults()
{
    TempWorkDir dir;
    TestWindow window;
    QVERIFY(!window.rootObject());
    bool called = true;
    QVERIFY(!window.callQml("take0", {}, &called).isValid());
    QVERIFY(!called);
    // Without a root, buttonIsEnabled() answers true and dialogIsDisplayed() false, whatever the
    // id.
    QVERIFY(window.buttonIsEnabled(2));
    QVERIFY(!window.dialogIsDisplayed());

    window.loadQml(writeQml(dir.path(), QStringLiteral("screen.qml"), ScreenQml), 1);
    // With a root, the answer comes from the QML, which disables only id 2.
    QVERIFY(!window.buttonIsEnabled(2));
    QVERIFY(window.buttonIsEnabled(1));
    QVERIFY(!window.dialogIsDisplayed());
    // Changing the property changes the answer, so dialogIsDisplayed() asks the QML on every call.
    window.rootObject()->setProperty("dialogUp", true);
    QVERIFY(window.dialogIsDisplayed());
}

void TestQmlScreenWindow::loadingAScreenLetsTheOldOneGoAndInitsTheNew()
{
    TempWorkDir dir;
    TestWindow window;
    window.files.insert(1, writeQml(dir.path(), QStringLiteral("screen.qml"), ScreenQml));
    // showWindow() leads to switchScreen(), which calls loadQml() with no arguments, hence
    // "init()".
    window.showWindow(1);
    // Retried, as checkNewScreen() may run only after events are processed.
    QTRY_COMPARE(window.checked, QList<int>{1});
    // switchScreen() made a RecordingScreen, because loadQml() found no screen for id 1.
    auto* screen = static_cast<RecordingScreen*>(window.currentScreen());
    QVERIFY(screen);
    QCOMPARE(window.recorder.calls, QStringList{QStringLiteral("init()")});

    // A click on the screen's cell reaches the screen through the window.
    screen->currentState = STATE_BLINK;
    // Emitting the signal on the root reaches the screen through the connection loadQml() made.
    QMetaObject::invokeMethod(window.rootObject(), "buttonClicked", Q_ARG(int, 3));
    QCOMPARE(screen->selectedId, 3);

    // The next file: the old screen's dialog and notification go first, then the new init
    // with its arguments; the screen made for the window id is found again.
    QObject* oldRoot = window.rootObject();
    const QUrl level = writeQml(dir.path(), QStringLiteral("level.qml"), LevelQml);
    // The level screen's init receives 2, 4 and 5 in order, and the screen kept for id 1 comes
    // back.
    QCOMPARE(window.loadQml(level, 1, {2, 4, 5}), screen);
    QVERIFY(window.rootObject() != oldRoot);
    QCOMPARE(window.recorder.calls,
             (QStringList{QStringLiteral("init()"), QStringLiteral("destroyDialog"),
                          QStringLiteral("destroyUnreadnotification"), QStringLiteral("init(2,4,5)")}));
    screen->currentState = STATE_BLINK;
    QMetaObject::invokeMethod(window.rootObject(), "buttonClicked", Q_ARG(int, 1));
    QCOMPARE(screen->selectedId, 1);

    // A file that does not load leaves no root: nothing is called and nothing connected.
    window.recorder.calls.clear();
    // A missing file still lets the old root clean up first. It then leaves no root, so no init
    // runs.
    window.loadQml(QUrl::fromLocalFile(dir.path() + QStringLiteral("/missing.qml")), 1);
    QVERIFY(!window.rootObject());
    QCOMPARE(window.recorder.calls,
             (QStringList{QStringLiteral("destroyDialog"), QStringLiteral("destroyUnreadnotification")}));
}

QTEST_MAIN(TestQmlScreenWindow)
#include "tst_qmlscreenwindow.moc"
