/*
 * Tests the console's preview screen, PresentationForm. Console::start writes a config whose
 * current work scheme a lambda adjusts, builds a MainWindow with Settings replaced by OtherScreen,
 * switches to Preview and keeps the form. Most tests stop the form's timers, hand it a
 * RecordingRoot through setQmlRoot, and drive onMainTimer or tickAt themselves, setting root.tick
 * before each call so every flash and darkening is stamped with it. The recorded calls are
 * compared with the keyboard layouts, the styling functions and the scheme's timing. The remaining
 * tests use the real QML scene: key handling, picture files and the console variant of the chat
 * screens.
 */
#include "ConsoleTestKit.h"

#include "admin/console/PresentationForm.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/styling/ScreenStyling.h"
#include "resources/admin/AdminResources.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QStringListModel>
#include <QtTest>

#include <memory>

using namespace ConsoleTestKit;

namespace {

// Each argument goes through QVariant::toString. For example, name "setBtn" with arguments 3, "A",
// "" and 0 gives "setBtn(3,A,,0)".
QString call(const char* name, const QVariantList& args)
{
    QStringList parts;
    for (const QVariant& a : args)
        parts << a.toString();
    return QString::fromLatin1(name) + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Stands in for the keyboard's QML root: records every function called on it, in order, and the
// tick each flash happened at.
class RecordingRoot : public QObject
{
    Q_OBJECT
public:
    // Holds only what REC records; flashBtn and unFlashAllBtns write to flashes and darkenings
    // instead, so flashing never changes the set-up sequence being compared.
    QStringList calls;
    int tick = 0;
    // For each flash: the tick and the cell ids lit on it.
    QList<QPair<int, QList<int>>> flashes;
    QList<int> darkenings;

// Appends the formatted call and returns an empty QVariant; the form invokes these by name, so
// each signature must match what it passes.
#define REC(name, ...) calls << call(#name, {__VA_ARGS__}); return QVariant()
    Q_INVOKABLE QVariant init() { REC(init); }
    Q_INVOKABLE QVariant changeConnectionState(QVariant a) { REC(changeConnectionState, a); }
    Q_INVOKABLE QVariant setBtn(QVariant a, QVariant b, QVariant c, QVariant d) { REC(setBtn, a, b, c, d); }
    Q_INVOKABLE QVariant setInputText(QVariant a) { REC(setInputText, a); }
    Q_INVOKABLE QVariant flashBtn(QVariant a)
    {
        // Calls on the same tick are grouped into one flash. Nine flashBtn calls at tick 1 give a
        // single entry (1, nine ids).
        if (flashes.isEmpty() || flashes.last().first != tick)
            flashes.append({tick, {}});
        flashes.last().second << a.toInt();
        return {};
    }
    Q_INVOKABLE QVariant unFlashAllBtns()
    {
        // Each darkening is stored only as the tick it happened on.
        darkenings << tick;
        return {};
    }
    Q_INVOKABLE QVariant setWindowParams(QVariant a) { REC(setWindowParams, a); }
    // Overloads by argument count, so whichever form the styling code calls is recorded.
    Q_INVOKABLE QVariant setWindowParams(QVariant a, QVariant b, QVariant c) { REC(setWindowParams, a, b, c); }
    Q_INVOKABLE QVariant setButtonBackground(QVariant a, QVariant b, QVariant c) { REC(setButtonBackground, a, b, c); }
    Q_INVOKABLE QVariant setButtonBackground(QVariant a, QVariant b, QVariant c, QVariant d) { REC(setButtonBackground, a, b, c, d); }
    Q_INVOKABLE QVariant setButtonTextColors(QVariant a, QVariant b, QVariant c) { REC(setButtonTextColors, a, b, c); }
    Q_INVOKABLE QVariant setButtonImageColors(QVariant a, QVariant b, QVariant c) { REC(setButtonImageColors, a, b, c); }
    Q_INVOKABLE QVariant setButtonBorder(QVariant a, QVariant b, QVariant c, QVariant d) { REC(setButtonBorder, a, b, c, d); }
    Q_INVOKABLE QVariant setButtonBorder(QVariant a, QVariant b, QVariant c, QVariant d, QVariant e, QVariant f) { REC(setButtonBorder, a, b, c, d, e, f); }
    Q_INVOKABLE QVariant setButtonTextSz(QVariant a, QVariant b, QVariant c) { REC(setButtonTextSz, a, b, c); }
    Q_INVOKABLE QVariant setButtonSpecialTextSz(QVariant a, QVariant b, QVariant c, QVariant d) { REC(setButtonSpecialTextSz, a, b, c, d); }
    Q_INVOKABLE QVariant setDialogTextColor(QVariant a) { REC(setDialogTextColor, a); }
    Q_INVOKABLE QVariant setUnreadnotificationTextColor(QVariant a) { REC(setUnreadnotificationTextColor, a); }
    Q_INVOKABLE QVariant setFlashImageForButtons(QVariant a, QVariant b, QVariant c, QVariant d, QVariant e) { REC(setFlashImageForButtons, a, b, c, d, e); }
#undef REC
};

// Counts the key events that get past the preview to the QML scene.
class KeyCounter : public QObject
{
public:
    int presses = 0;
    int releases = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        else if (event->type() == QEvent::KeyRelease)
            ++releases;
        // Only counts; returning false lets every event continue on its way.
        return false;
    }
};

// Installed as the Settings screen, so the test can see the preview's close land there by screen
// id.
class OtherScreen : public ConsoleScreen
{
public:
    using ConsoleScreen::ConsoleScreen;
};

struct Console
{
    // Declared before window, so the work directory exists while the window is built and outlives
    // it.
    TempWorkDir dir;
    std::unique_ptr<MainWindow> window;
    PresentationForm* form = nullptr;

    // Returns false if the config cannot be written or if the screen after switching to Preview is
    // not a PresentationForm.
    bool start(const std::function<void(WorkScheme&)>& adjust)
    {
        ProgramConfig config = localConfig();
        // The scheme is taken as a copy, so it has to be set back before the config is written.
        WorkScheme scheme = config.CurrentScheme();
        adjust(scheme);
        config.SetCurrentScheme(scheme);
        if (!writeConfig(config))
            return false;
        ConsoleSetup setup;
        setup.arguments = QStringList{QStringLiteral("SennovaraAdmin"), QStringLiteral("-noupdates")};
        setup.wlan = new FixedWlanReport(QString());
        setup.exit = [](int) {};
        setup.screens.insert(ConsoleScreens::Settings, [](ConsoleHost& host) { return new OtherScreen(host); });
        window = std::make_unique<MainWindow>(setup);
        window->SwitchScreen(ConsoleScreens::Preview);
        form = qobject_cast<PresentationForm*>(window->currentScreen());
        return form != nullptr;
    }

    // The flashing driven tick by tick, on a recording root.
    void run(RecordingRoot& root, int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            // Ticks are numbered from 1, so the first onMainTimer sees tick 1, and after the loop
            // root.tick equals ticks.
            root.tick = i + 1;
            form->onMainTimer();
        }
    }
};

} // namespace

class TestPresentationForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void keyboardIsSetUpWithTheSchemesLook_data();
    void keyboardIsSetUpWithTheSchemesLook();
    void flashAndPauseTiming_data();
    void flashAndPauseTiming();
    void sectorZeroFlashesTwicePerCycle();
    void flashesKeepTheTimelineThroughAStall();
    void checkerboardGroups_data();
    void checkerboardGroups();
    void keyPressesStopAtThePreviewAndCloseReturnsToSettings();
    void everyPictureOfTheKeyboardIsThere_data();
    void everyPictureOfTheKeyboardIsThere();
    void chatScreensTakeTheConsolesVariant_data();
    void chatScreensTakeTheConsolesVariant();
};

void TestPresentationForm::cleanup()
{
    // Runs deleteLater calls left by this test's window before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestPresentationForm::keyboardIsSetUpWithTheSchemesLook_data()
{
    QTest::addColumn<int>("keyboardType");
    QTest::newRow("matrix") << 0;
    QTest::newRow("sector, type 4") << 4;
}

void TestPresentationForm::keyboardIsSetUpWithTheSchemesLook()
{
    QFETCH(int, keyboardType);
    Console console;
    // keyboardType 0 is the matrix; any other value here leads the test to expect the first
    // letter-group page.
    QVERIFY(console.start([&](WorkScheme& scheme) {
        scheme.m_KeyboardType = keyboardType;
        scheme.m_TextSzInCell = 41;
    }));
    // The flash picture the styling falls back on is there to serve.
    auto* pictures = static_cast<QQuickImageProvider*>(
        console.form->quickWidget()->engine()->imageProvider(QStringLiteral("contactsimageprovider")));
    QVERIFY(pictures);
    QSize pictureSize;
    QVERIFY(!pictures->requestImage(QStringLiteral("0"), &pictureSize, QSize()).isNull());
    RecordingRoot root;
    // With the timer stopped, only the set-up calls reach the root; QTRY waits because the set-up
    // does not finish synchronously.
    console.form->mainTimer().stop();
    console.form->setQmlRoot(&root);
    QTRY_VERIFY(root.calls.contains(QStringLiteral("setInputText(TEST)")));

    const WorkScheme scheme = console.window->GetConfig()->CurrentScheme();
    QStringList expected{QStringLiteral("init()"), QStringLiteral("changeConnectionState(-1)")};
    const KeyboardLayouts layouts;
    const QList<KeyboardButtonInfo> cells =
        keyboardType == 0 ? layouts.mainKeyboard(0) : layouts.letterGroupPage(0, 0);
    // 45 cells on the matrix and 8 on the first letter-group page.
    QCOMPARE(cells.size(), keyboardType == 0 ? 45 : 8);
    for (int i = 0; i < cells.size(); ++i)
        expected << call("setBtn", {i, cells.at(i).text, cells.at(i).picture, cells.at(i).state});
    if (keyboardType == 0) {
        // After the cells, the matrix sets keys 44 and 36 again with state 2.
        for (int id : {44, 36})
            expected << call("setBtn", {id, cells.at(id).text, cells.at(id).picture, 2});
    }
    expected << QStringLiteral("setInputText(TEST)");
    // The expected styling calls come from running the same styling function on a separate root
    // with the same scheme.
    RecordingRoot styled;
    if (keyboardType == 0)
        styleChatScreenPreview(scheme, &styled);
    else
        styleChatPieScreenPreview(scheme, &styled);
    // Guards against a match that passes only because the styling produced no calls.
    QVERIFY(!styled.calls.isEmpty());
    expected << styled.calls;
    QCOMPARE(root.calls, expected);

    // The preview fills a "messages" model with four sample lines; their exact text and bgColor
    // are checked below.
    auto* messages = qvariant_cast<QObject*>(
        console.form->quickWidget()->rootContext()->contextProperty(QStringLiteral("messages")));
    auto* model = qobject_cast<QStringListModel*>(messages);
    QVERIFY(model);
    QCOMPARE(model->stringList(), (QStringList{QStringLiteral("Я: СООБЩЕНИЕ 1"), QStringLiteral("сообщение 2"),
                                               QStringLiteral("Я: СООБЩЕНИЕ 3"), QStringLiteral("сообщение 4")}));
    QCOMPARE(model->property("bgColor").toString(), QStringLiteral("black"));
}

void TestPresentationForm::flashAndPauseTiming_data()
{
    QTest::addColumn<int>("flash");
    QTest::addColumn<int>("pause");
    QTest::addColumn<QList<int>>("flashTicks");
    QTest::addColumn<int>("firstDarkening");
    // Onsets are 1 + k·(flash + pause). For 13 and 6 that gives 1, 20, 39. With no pause it gives
    // 1, 14, 27, and for 2 and 3 it gives 1, 6, 11. The first darkening lands on the tick equal to
    // flash.
    QTest::newRow("13 and 6") << 13 << 6 << QList<int>{1, 20, 39} << 13;
    QTest::newRow("no pause") << 13 << 0 << QList<int>{1, 14, 27} << 13;
    QTest::newRow("short flash") << 2 << 3 << QList<int>{1, 6, 11} << 2;
}

void TestPresentationForm::flashAndPauseTiming()
{
    QFETCH(int, flash);
    QFETCH(int, pause);
    QFETCH(QList<int>, flashTicks);
    QFETCH(int, firstDarkening);
    Console console;
    QVERIFY(console.start([&](WorkScheme& scheme) {
        scheme.m_ShowStimulTime = flash;
        scheme.m_HideStimulTime = pause;
    }));
    RecordingRoot root;
    console.form->mainTimer().stop();
    console.form->showTimer().stop();
    console.form->setQmlRoot(&root);
    // Runs exactly up to the last expected onset, so no later flash is recorded.
    console.run(root, flashTicks.last());
    QList<int> ticks;
    for (const auto& lit : root.flashes) {
        ticks << lit.first;
        // A row (9 cells) or a column (5 cells) of the matrix.
        QVERIFY2(lit.second.size() == 9 || lit.second.size() == 5, qPrintable(QString::number(lit.second.size())));
    }
    QCOMPARE(ticks, flashTicks);
    // Dark from the tick the flash time is reached: the first darkening after the first flash.
    const auto after = std::find_if(root.darkenings.cbegin(), root.darkenings.cend(), [](int t) { return t > 1; });
    QVERIFY(after != root.darkenings.cend());
    QCOMPARE(*after, firstDarkening);
}

void TestPresentationForm::flashesKeepTheTimelineThroughAStall()
{
    Console console;
    QVERIFY(console.start([](WorkScheme& scheme) {
        scheme.m_ShowStimulTime = 13;
        scheme.m_HideStimulTime = 6;
    }));
    RecordingRoot root;
    console.form->mainTimer().stop();
    console.form->showTimer().stop();
    console.form->setQmlRoot(&root);
    // Ticks due every 10 ms from 5000 ms on the timer's clock; none from 5400 to 5870 (the GUI
    // thread stalled over two onsets).
    for (int due = 5000; due <= 6500; due += 10) {
        // The skipped range drops every tick from 5410 to 5860, which covers the onsets due at
        // 5570 and 5760.
        if (due > 5400 && due < 5870)
            continue;
        root.tick = due;
        console.form->tickAt(due);
    }
    QList<int> onsets;
    for (const auto& lit : root.flashes)
        onsets << lit.first;
    // An onset every 190 ms, lit 120 ms: the later onset of the stall is shown at once and the
    // one before it is skipped; the ones after keep to the timeline.
    QCOMPARE(onsets, (QList<int>{5000, 5190, 5380, 5870, 5950, 6140, 6330}));
    // The flash shown late still ends when the one due at 5760 would have.
    QVERIFY(root.darkenings.contains(5880));
    // 5990 would be the end timed from the late show at 5870, not from the timeline.
    QVERIFY(!root.darkenings.contains(5870 + 120));
}

void TestPresentationForm::sectorZeroFlashesTwicePerCycle()
{
    Console console;
    QVERIFY(console.start([](WorkScheme& scheme) {
        scheme.m_KeyboardType = 1;
        scheme.m_ShowStimulTime = 2;
        scheme.m_HideStimulTime = 1;
    }));
    RecordingRoot root;
    console.form->mainTimer().stop();
    console.form->showTimer().stop();
    console.form->setQmlRoot(&root);
    // One row and eight columns, three ticks each.
    console.run(root, 9 * 3);
    QList<int> ids;
    for (const auto& lit : root.flashes) {
        QCOMPARE(lit.second.size(), 1);
        ids << lit.second.first();
    }
    std::sort(ids.begin(), ids.end());
    // The row's -1 stands for sector 0 in the sector QML.
    QCOMPARE(ids, (QList<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7}));
}

void TestPresentationForm::checkerboardGroups_data()
{
    QTest::addColumn<int>("perFlash");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("flashes");
    QTest::addColumn<int>("groupSize");
    // At 3 ticks per flash, 30 ticks fit 10 flashes. A groupSize of -1 marks the case where each
    // flash lights about half of the 45 cells (22 or 23). Zero cycles gives no flash at all.
    QTest::newRow("five a flash") << 5 << 1 << 10 << 5;
    QTest::newRow("below 1 counts as 1") << 0 << 1 << 10 << 1;
    QTest::newRow("a half a flash when it asks for all cells") << 45 << 2 << 10 << -1;
    QTest::newRow("no cycle, no flash") << 5 << 0 << 0 << 0;
}

void TestPresentationForm::checkerboardGroups()
{
    QFETCH(int, perFlash);
    QFETCH(int, cycles);
    QFETCH(int, flashes);
    QFETCH(int, groupSize);
    Console console;
    QVERIFY(console.start([&](WorkScheme& scheme) {
        scheme.m_CheckboardParadigm = 1;
        scheme.m_CheckboardParadigmStimulusCount = perFlash;
        scheme.m_CalibCirclesCount = cycles;
        scheme.m_ShowStimulTime = 2;
        scheme.m_HideStimulTime = 1;
    }));
    RecordingRoot root;
    console.form->mainTimer().stop();
    console.form->showTimer().stop();
    console.form->setQmlRoot(&root);
    console.run(root, 10 * 3);
    QCOMPARE(root.flashes.size(), flashes);
    QSet<int> seen;
    for (const auto& lit : root.flashes) {
        if (groupSize >= 0)
            QCOMPARE(lit.second.size(), groupSize);
        else
            QVERIFY2(lit.second.size() == 22 || lit.second.size() == 23, qPrintable(QString::number(lit.second.size())));
        for (int id : lit.second) {
            // Every lit id must be one of the matrix's 45 cells, 0 to 44.
            QVERIFY(id >= 0 && id < 45);
            seen.insert(id);
        }
    }
    if (groupSize < 0) {
        // Each group is one whole half of the board, and both halves take their turns.
        QCOMPARE(seen.size(), 45);
    }
}

void TestPresentationForm::keyPressesStopAtThePreviewAndCloseReturnsToSettings()
{
    Console console;
    QVERIFY(console.start([](WorkScheme&) {}));
    // The keys are stopped before any QML function runs; the scene itself is the real one.
    RecordingRoot root;
    // The main timer keeps running here; its flashes go to the recording root and never reach the
    // scene.
    console.form->setQmlRoot(&root);
    QVERIFY(console.form->quickWidget()->quickWindow());
    KeyCounter counter;
    // A filter on the quick window sees only the events that get through the widget.
    console.form->quickWidget()->quickWindow()->installEventFilter(&counter);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(console.form->quickWidget(), &press);
    QCoreApplication::sendEvent(console.form->quickWidget(), &release);
    // The press is stopped at the preview, while the release still gets through.
    QCOMPARE(counter.presses, 0);
    QCOMPARE(counter.releases, 1);

    // Clicking exit switches the window to the Settings screen, which here is OtherScreen.
    console.form->pushButtonExit()->click();
    QTRY_COMPARE(console.window->currentScreenId(), int(ConsoleScreens::Settings));
}

void TestPresentationForm::everyPictureOfTheKeyboardIsThere_data()
{
    QTest::addColumn<int>("keyboardType");
    QTest::addColumn<QByteArray>("pictureProperty");
    QTest::newRow("matrix") << 0 << QByteArray("pictureNormal");
    QTest::newRow("sector, type 4") << 4 << QByteArray("picture");
}

// The keys with pictures (space, erase, enter, next page) show them as in the client.
void TestPresentationForm::everyPictureOfTheKeyboardIsThere()
{
    QFETCH(int, keyboardType);
    QFETCH(QByteArray, pictureProperty);
    Console console;
    QVERIFY(console.start([&](WorkScheme& scheme) { scheme.m_KeyboardType = keyboardType; }));
    QObject* root = console.form->quickWidget()->rootObject();
    QVERIFY(root);
    // The input's text is the last thing the set-up gives the screen.
    QObject* input = root->findChild<QObject*>(QStringLiteral("inputField"));
    QVERIFY(input);
    // TEST, the preview's sample input, is 4 characters, so this waits for the set-up to reach the
    // scene.
    QTRY_COMPARE(input->property("length").toInt(), 4);
    int pictures = 0;
    for (const QVariant& cell : root->property("cells").toList()) {
        // The matrix and the sector keyboard keep the picture under different property names, so
        // the name comes from the data row.
        const QString picture = cell.value<QObject*>()->property(pictureProperty.constData()).toString();
        if (picture.isEmpty())
            continue;
        ++pictures;
        // mid(3) turns "qrc:/x.png" into ":/x.png", the resource path that QFile::exists
        // understands.
        QVERIFY2(picture.startsWith(QLatin1String("qrc:")) && QFile::exists(picture.mid(3)), qPrintable(picture));
    }
    // Requires at least two keys with pictures.
    QVERIFY(pictures >= 2);
}

void TestPresentationForm::chatScreensTakeTheConsolesVariant_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("inConsole");
    QTest::addColumn<QRectF>("input");
    QTest::addColumn<QRectF>("history");
    // The y of the first letter row, or -1 for the sectors, which stay where they are.
    QTest::addColumn<qreal>("lettersY");

    // The expected frames are in pixels of the 1920×1080 view built below.
    QTest::newRow("chat keyboard, client") << "chatwindow" << false << QRectF(30, 30, 850, 230)
                                           << QRectF(910, 30, 985, 230) << qreal(330);
    QTest::newRow("chat keyboard, console") << "chatwindow" << true << QRectF(55, 40, 985, 170)
                                            << QRectF(1085, 40, 770, 170) << qreal(290);
    QTest::newRow("sector keyboard, client") << "chatpiewindow" << false << QRectF(30, 30, 850, 230)
                                             << QRectF(910, 30, 985, 230) << qreal(-1);
    QTest::newRow("sector keyboard, console") << "chatpiewindow" << true << QRectF(55, 40, 985, 170)
                                              << QRectF(1085, 40, 770, 170) << qreal(-1);
}

// The chat keyboards are the client's; in the console they sit in its window, carry the
// calibration's progress bar and result panel, and go without the client's exit mark.
void TestPresentationForm::chatScreensTakeTheConsolesVariant()
{
    QFETCH(QString, screen);
    QFETCH(bool, inConsole);
    QFETCH(QRectF, input);
    QFETCH(QRectF, history);
    QFETCH(qreal, lettersY);
    // Loads the admin resources so the qrc:/QML/ files can be found.
    AdminResources::load();
    QQuickView view;
    // The root takes the view's 1920×1080 size, so the frames can be compared with fixed
    // rectangles.
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1920, 1080);
    view.setSource(QUrl(QStringLiteral("qrc:/QML/") + screen + QStringLiteral(".qml")));
    QQuickItem* root = view.rootObject();
    QVERIFY(root);
    // Set before init is invoked, so init runs with the chosen variant already in place.
    root->setProperty("inConsole", inConsole);
    QMetaObject::invokeMethod(root, "init");

    const auto frameOf = [root](const char* name) {
        // The frame checked is the named item's parent, and its position is relative to that
        // frame's own parent.
        const QQuickItem* frame = root->findChild<QQuickItem*>(QLatin1String(name))->parentItem();
        return QRectF(frame->x(), frame->y(), frame->width(), frame->height());
    };
    QCOMPARE(frameOf("inputField"), input);
    QCOMPARE(frameOf("historyList"), history);
    if (lettersY >= 0)
        QCOMPARE(root->property("cells").toList().value(1).value<QQuickItem*>()->y(), lettersY);
    // In the console the progress bar is shown and the result panel exists, while the exit button
    // is absent; in the client it is the other way round.
    QCOMPARE(root->findChild<QQuickItem*>(QStringLiteral("progressBar"))->isVisible(), inConsole);
    QCOMPARE(root->property("dialogWithButtons").value<QObject*>() != nullptr, inConsole);
    QCOMPARE(root->findChild<QQuickItem*>(QStringLiteral("exitbutton")) != nullptr, !inConsole);
}

QTEST_MAIN(TestPresentationForm)
#include "tst_presentationform.moc"
