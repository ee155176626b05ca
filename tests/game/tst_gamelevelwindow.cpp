/*
 * Loads qrc:/QML/gamelevelwindow.qml afresh for each case and lets GameLevelWindowProceed fill its
 * matrix through LevelServices, which plays the main window by handing over the root and a record
 * from Stages. Cells are found as direct children named "button" by their buttonId property, and
 * geometry is compared in the root's own pixels. The cases cover each stage's layout and alphabet,
 * the growth of the stage 1 target when flashed, repeated showBtn calls that must emit no change,
 * refusal of every prediction, and matrices of a single row that must produce nothing.
 */
#include "game/screens/GameLevelWindowProceed.h"
#include "game/screens/GameScreenServices.h"
#include "resources/game/GameResources.h"
#include "support/engine/FakeScreenHost.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// Indexed by level index 0 to 5; the rows and cols members passed to load give 16 cells for the
// first three stages, 25 for the fourth and 45 for the last two.
const GameLevelRecord Stages[] = {
    {1, 4, 4, 50, 20, QString()}, {2, 4, 4, 55, 25, QString()}, {3, 4, 4, 60, 30, QString()},
    {4, 5, 5, 70, 35, QString()}, {5, 5, 9, 80, 40, QString()}, {6, 5, 9, 80, 40, QString()},
};

// The game's main window as the level screen sees it: the loaded QML root and the stage.
class LevelServices : public GameScreenServices
{
public:
    QObject* rootObject() override { return root; }
    bool isOnline() override { return true; }
    bool isEegConnected() override { return true; }
    int levelIndex() override { return level; }
    void setLevelIndex(int index) override { level = index; }
    // The index is not range-checked, so level must stay within the six records.
    GameLevelRecord currentLevelRecord() const override { return Stages[level]; }
    void sendEvent(int, const QList<QPair<QString, QVariant>>&) override {}
    void closeMainWindow() override {}

    QObject* root = nullptr;
    int level = 0;
};

// A snapshot of one cell's text, geometry, visibility and normal picture, taken after init.
struct Cell
{
    QString text;
    QRectF rect;
    bool visible;
    QString picture;
};

} // namespace

// The level screen: its QML matrix filled by its controller, on a 1920 x 1080 root (design
// pixels are screen pixels).
class TestGameLevelWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matrixOfEachStage_data();
    void matrixOfEachStage();
    void onlyTheStageOneTargetGrows_data();
    void onlyTheStageOneTargetGrows();
    void showingTheTargetAgainChangesNoCell();
    void refusesEveryChoice();
    void noMatrixBelowTwoRowsOrColumns();

private:
    // Replaces the current root, calls its QML init with level, rows and cols, and returns null if
    // creation failed.
    QObject* load(int level, int rows, int cols);
    QList<Cell> cells(QObject* root) const;
    // Returns the direct child named "button" whose buttonId equals id, or null.
    QQuickItem* cell(QObject* root, int id) const;

    // m_Root is declared after m_Engine, so it is destroyed before the engine that created it.
    QQmlEngine m_Engine;
    std::unique_ptr<QObject> m_Root;
};

void TestGameLevelWindow::initTestCase()
{
    GameResources::load();
}

QObject* TestGameLevelWindow::load(int level, int rows, int cols)
{
    QQmlComponent component(&m_Engine, QUrl(QStringLiteral("qrc:/QML/gamelevelwindow.qml")));
    // Resetting deletes the previous root, so any pointer taken from an earlier load dangles after
    // this.
    m_Root.reset(component.create());
    // Creation errors are printed, and a null root is returned for the test to catch.
    if (!m_Root)
        qWarning() << component.errors();
    if (m_Root)
        QMetaObject::invokeMethod(m_Root.get(), "init", Q_ARG(QVariant, level), Q_ARG(QVariant, rows),
                                  Q_ARG(QVariant, cols));
    return m_Root.get();
}

QQuickItem* TestGameLevelWindow::cell(QObject* root, int id) const
{
    const auto items = root->findChildren<QQuickItem*>(QStringLiteral("button"), Qt::FindDirectChildrenOnly);
    for (QQuickItem* item : items) {
        if (item->property("buttonId").toInt() == id)
            return item;
    }
    return nullptr;
}

QList<Cell> TestGameLevelWindow::cells(QObject* root) const
{
    QList<Cell> list;
    // Ids are collected from 0 until the first missing one, so a gap in buttonId ends the list
    // there.
    for (int id = 0;; ++id) {
        QQuickItem* item = cell(root, id);
        if (!item)
            return list;
        list.append({item->property("text").toString(), QRectF(item->x(), item->y(), item->width(), item->height()),
                     item->isVisible(), item->property("pictureNormal").toString()});
    }
}

void TestGameLevelWindow::matrixOfEachStage_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QRectF>("cell0");
    QTest::addColumn<QRectF>("last");

    // 4 x 4 over 1520 x 680 from (200, 200): gaps (1520 - 440) / 3 = 360 and (680 - 440) / 3 = 80.
    QTest::newRow("stage 1, animals") << 0 << 0 << 16 << QString() << QRectF(200, 200, 110, 110)
                                      << QRectF(200 + 3 * 470, 200 + 3 * 190, 110, 110);
    // The last cell sits at 200 + 3 × (110 + 360) = 1610 and 200 + 3 × (110 + 80) = 770.
    QTest::newRow("stage 3, Turkish letters") << 2 << 2 << 16 << QStringLiteral("ABCÇ") << QRectF(200, 200, 110, 110)
                                              << QRectF(1610, 770, 110, 110);
    // 5 x 5: gaps (1520 - 550) / 4 = 242.5 and (680 - 550) / 4 = 32.5.
    QTest::newRow("stage 4, Russian letters") << 3 << 0 << 25 << QStringLiteral("АБВГД") << QRectF(200, 200, 110, 110)
                                              << QRectF(1610, 770, 110, 110);
    // The chat keyboard: wide column 0, the last row's wide key at 735 + ... and cells of 100.
    QTest::newRow("stage 5, keyboard") << 4 << 1 << 45 << QString() << QRectF(85, 290, 265, 100)
                                       << QRectF(595 + 145 * 7, 290 + 145 * 4, 100, 100);
    // Only stage 5 has the keyboard layout; index 5 spreads 5 x 9 cells of 110 like the grids.
    QTest::newRow("index 5, letters then empty") << 5 << 1 << 45 << QStringLiteral("ABCDE") << QRectF(200, 200, 110, 110)
                                                 << QRectF(1610, 770, 110, 110);
}

void TestGameLevelWindow::matrixOfEachStage()
{
    QFETCH(int, level);
    QFETCH(int, language);
    QFETCH(int, count);
    QFETCH(QString, firstRow);
    QFETCH(QRectF, cell0);
    QFETCH(QRectF, last);

    FakeScreenHost host;
    // The host's language picks the alphabet; the rows show 0 for Russian, 1 for Latin and 2 for
    // Turkish.
    host.m_Config.m_Language = language;
    LevelServices services;
    services.level = level;
    services.root = load(level, Stages[level].rows, Stages[level].cols);
    QVERIFY(services.root);
    GameLevelWindowProceed screen(&host, &services);
    screen.init();
    // The controller must report screen 14 and exactly as many buttons as the QML created.
    QCOMPARE(screen.windowId, 14);
    QCOMPARE(screen.buttonCount, count);

    const QList<Cell> list = cells(services.root);
    QCOMPARE(list.size(), count);
    for (const Cell& c : list)
        QVERIFY(c.visible);
    QCOMPARE(list.first().rect, cell0);
    QCOMPARE(list.last().rect, last);
    QString read;
    // Joins the texts of the first firstRow.size() cells; an empty firstRow skips the text check.
    for (int i = 0; i < firstRow.size(); ++i)
        read += list.at(i).text;
    QCOMPARE(read, firstRow);

    // Stages 1 and 2 show the animal GIFs, numbered from 01 for cell 0 to 16 for cell 15.
    if (level <= 1) {
        QCOMPARE(list.at(0).picture, QStringLiteral("qrc:/PICTURES/GIF/animals-01.gif"));
        QCOMPARE(list.at(15).picture, QStringLiteral("qrc:/PICTURES/GIF/animals-16.gif"));
    }
    if (level == 4) {
        // The wide keys of column 0 and the last row's irregular 735.
        QCOMPARE(list.at(27).rect, QRectF(85, 735, 265, 100));
        QCOMPARE(list.at(36).rect, QRectF(85, 870, 265, 100));
        // The chat screen's two framed fields are shown.
        QVERIFY(services.root->findChild<QQuickItem*>(QStringLiteral("textField"))->isVisible());
    }
    if (level == 5) {
        QCOMPARE(list.at(24).text, QStringLiteral("Y"));
        QCOMPARE(list.at(25).text, QString());
    }

    // On a display, SENNOVARA_SCREENSHOTS=<folder> keeps a picture of each stage with cell 5
    // the target and its row lit, for looking at the screen without running a level.
    const QString shots = qEnvironmentVariable("SENNOVARA_SCREENSHOTS");
    if (!shots.isEmpty()) {
        QMetaObject::invokeMethod(services.root, "showBtn", Q_ARG(QVariant, 5));
        QMetaObject::invokeMethod(services.root, "unFlashAllBtns");
        // Integer division finds the start of the target's row; with 4 columns that is 5 / 4 × 4 =
        // 4, which lights cells 4 to 7.
        const int rowStart = (5 / Stages[level].cols) * Stages[level].cols;
        for (int id = rowStart; id < rowStart + Stages[level].cols; ++id)
            QMetaObject::invokeMethod(services.root, "flashBtn", Q_ARG(QVariant, id));
        QMetaObject::invokeMethod(services.root, "setProgress", Q_ARG(QVariant, 40));
        // The window is local, so the root is attached to its content item only while it is
        // grabbed and detached afterwards.
        QQuickWindow window;
        window.resize(1920, 1080);
        auto* item = qobject_cast<QQuickItem*>(services.root);
        item->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300);
        // Files are named stage1.png to stage6.png after the level index plus one.
        QVERIFY(window.grabWindow().save(shots + QStringLiteral("/stage%1.png").arg(level + 1)));
        item->setParentItem(nullptr);
    }
}

void TestGameLevelWindow::onlyTheStageOneTargetGrows_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<qreal>("growth");
    // Growth 20 means adjusted(-10, -10, 10, 10): the 110 cell becomes 130 around the same centre.
    QTest::newRow("stage 1") << 0 << qreal(20);
    QTest::newRow("stage 2") << 1 << qreal(0);
    QTest::newRow("stage 3") << 2 << qreal(0);
}

void TestGameLevelWindow::onlyTheStageOneTargetGrows()
{
    QFETCH(int, level);
    QFETCH(qreal, growth);
    FakeScreenHost host;
    LevelServices services;
    services.level = level;
    services.root = load(level, 4, 4);
    GameLevelWindowProceed screen(&host, &services);
    screen.init();

    QObject* root = services.root;
    QQuickItem* target = cell(root, 5);
    QQuickItem* other = cell(root, 6);
    const QRectF before(target->x(), target->y(), target->width(), target->height());
    QMetaObject::invokeMethod(root, "showBtn", Q_ARG(QVariant, 5));
    QMetaObject::invokeMethod(root, "unFlashAllBtns");
    // Two rounds check that unflashing restores the original rectangle and that the growth can
    // happen again.
    for (int round = 0; round < 2; ++round) {
        QMetaObject::invokeMethod(root, "flashBtn", Q_ARG(QVariant, 5));
        QMetaObject::invokeMethod(root, "flashBtn", Q_ARG(QVariant, 6));
        QCOMPARE(QRectF(target->x(), target->y(), target->width(), target->height()),
                 before.adjusted(-growth / 2, -growth / 2, growth / 2, growth / 2));
        // Cell 6 is flashed too, but as a non-target it keeps its width of 110.
        QCOMPARE(other->width(), qreal(110));
        QVERIFY(target->property("marked").toBool());
        QMetaObject::invokeMethod(root, "unFlashAllBtns");
        QCOMPARE(QRectF(target->x(), target->y(), target->width(), target->height()), before);
    }
}

void TestGameLevelWindow::showingTheTargetAgainChangesNoCell()
{
    // The level shows its target on every main tick for four seconds.
    FakeScreenHost host;
    LevelServices services;
    services.root = load(0, 4, 4);
    GameLevelWindowProceed screen(&host, &services);
    screen.init();
    QObject* root = services.root;
    QMetaObject::invokeMethod(root, "showBtn", Q_ARG(QVariant, 3));
    QMetaObject::invokeMethod(root, "showBtn", Q_ARG(QVariant, 5));

    // 16 cells × 3 signals gives 48 spies, all created after the target is first shown.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int id = 0; id < 16; ++id) {
        for (const char* signal : {SIGNAL(markedChanged()), SIGNAL(pictureAsAnimationChanged()), SIGNAL(buttonStateChanged())})
            spies.push_back(std::make_unique<QSignalSpy>(cell(root, id), signal));
    }
    // Showing the same target a second time must emit none of the 48 signals.
    QMetaObject::invokeMethod(root, "showBtn", Q_ARG(QVariant, 5));
    for (const auto& spy : spies)
        QCOMPARE(spy->count(), 0);
    for (int id = 0; id < 16; ++id) {
        // Showing 3 and then 5 leaves only cell 5 marked and animated.
        QCOMPARE(cell(root, id)->property("marked").toBool(), id == 5);
        QCOMPARE(cell(root, id)->property("pictureAsAnimation").toBool(), id == 5);
    }
    QCOMPARE(cell(root, 5)->property("buttonState").toInt(), 3);
}

void TestGameLevelWindow::refusesEveryChoice()
{
    FakeScreenHost host;
    LevelServices services;
    GameLevelWindowProceed screen(&host, &services);
    // Both out-of-range ids and valid ones are refused, even on a screen that was never given
    // init; each refusal also sets the requested state from FREEZE back to BLINK.
    for (int id : {-1, 0, 5, 44}) {
        screen.requestedState = STATE_FREEZE;
        QVERIFY(!screen.acceptPrediction(id));
        QCOMPARE(screen.requestedState, STATE_BLINK);
    }
}

void TestGameLevelWindow::noMatrixBelowTwoRowsOrColumns()
{
    // A single row with 4 columns yields no cells and no exit button, although the root itself is
    // still created.
    QObject* root = load(2, 1, 4);
    QVERIFY(root);
    QVERIFY(cells(root).isEmpty());
    QVERIFY(!root->findChild<QQuickItem*>(QStringLiteral("exitbutton")));
}

// Needs a full application object, because the QML items are created and, when screenshots are
// taken, shown.
QTEST_MAIN(TestGameLevelWindow)
#include "tst_gamelevelwindow.moc"
