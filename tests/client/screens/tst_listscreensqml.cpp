/*
 * Loads the client's QML screens from the resources into QQuickView windows and checks them
 * through object names, properties and invokable QML functions. show() creates a view over one
 * shared engine, whose context exposes a QStringListModel as messagesHist, and calls the root's
 * init. cell() finds a cell by object name and buttonId, and call() invokes a QML function with up
 * to ten QVariant arguments. Positions and sizes are written in design coordinates and halved,
 * because the view is 960x540 and the root is sized to it.
 */
#include "resources/client/ClientResources.h"

#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

#include <memory>

// The page screen of the contact list and the two list screens (message history, notes) as
// their controllers and the patient meet them: cells where the design puts them, captions,
// pictures, unread markers and the list's scrolling.
class TestListScreensQml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesAreInTheResources_data();
    void picturesAreInTheResources();
    void pageScreenPlacesEighteenHiddenCells();
    void pageCellsTakeEntriesArrowsAndStates();
    void unreadMarkerShowsCountOrExclamation_data();
    void unreadMarkerShowsCountOrExclamation();
    void listScreensPlaceTheirCells_data();
    void listScreensPlaceTheirCells();
    void historyCaptionsAndWriteCell();
    void notesCaptions();
    void listFollowsTheModelAndScrollsByItem();

private:
    std::unique_ptr<QQuickView> show(const QString& file);
    QQuickItem* cell(QObject* root, const char* name, int id);

    // One engine shared by all views, so the context property set in initTestCase reaches every
    // screen loaded later.
    QQmlEngine m_Engine;
    // Backs messagesHist; listFollowsTheModelAndScrollsByItem fills it before loading the notes
    // screen.
    QStringListModel m_Model;
};

namespace {

// Each argument is passed as a QVariant, matching QML functions whose parameters arrive as var;
// arguments past the tenth are dropped. Unused slots stay as default QGenericArgument, so
// invokeMethod passes only the filled ones. Whether the invocation succeeded is not checked, so a
// missing function just leaves result as an invalid QVariant.
QVariant call(QObject* target, const char* name, const QVariantList& args = {})
{
    QGenericArgument a[10];
    for (int i = 0; i < args.size() && i < 10; ++i)
        a[i] = Q_ARG(QVariant, args[i]);
    QVariant result;
    QMetaObject::invokeMethod(target, name, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3], a[4], a[5],
                              a[6], a[7], a[8], a[9]);
    return result;
}

} // namespace

void TestListScreensQml::initTestCase()
{
    // Registers the resource data so the qrc:/QML and :/PICTURES paths resolve; every later test
    // depends on it.
    QVERIFY(ClientResources::load());
    // Set before any view exists, so every screen can bind to messagesHist when it is created.
    m_Engine.rootContext()->setContextProperty(QStringLiteral("messagesHist"), &m_Model);
}

std::unique_ptr<QQuickView> TestListScreensQml::show(const QString& file)
{
    auto view = std::make_unique<QQuickView>(&m_Engine, nullptr);
    // The root item follows the view size, so the 960x540 window shows the 1920x1080 design at
    // half scale.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Half the design space.
    view->resize(960, 540);
    view->setSource(QUrl(QStringLiteral("qrc:/QML/") + file));
    // A load failure is only logged; the tests then fail on a null root or a missing child.
    if (view->status() != QQuickView::Ready)
        qWarning() << view->errors();
    view->show();
    // init is called only when a root exists, so a broken QML file does not crash here.
    if (view->rootObject())
        call(view->rootObject(), "init");
    return view;
}

QQuickItem* TestListScreensQml::cell(QObject* root, const char* name, int id)
{
    // Cells share one object name, so the buttonId property tells them apart; null comes back when
    // no cell has that id.
    const auto cells = root->findChildren<QQuickItem*>(QString::fromLatin1(name));
    for (QQuickItem* c : cells) {
        if (c->property("buttonId").toInt() == id)
            return c;
    }
    return nullptr;
}

void TestListScreensQml::picturesAreInTheResources_data()
{
    QTest::addColumn<QString>("file");
    for (const char* name : {"unknown_contact.svg", "Zametki.png", "arrow_vertical_top.svg", "arrow_vertical_bottom.svg",
                             "arrow_horizontal_right.svg", "scroll_vertical_top.svg", "scroll_vertical_bottom.svg",
                             "attention.svg"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestListScreensQml::picturesAreInTheResources()
{
    QFETCH(QString, file);
    // A null image means the file is absent from :/PICTURES or could not be decoded; the width
    // check also requires at least 64 pixels.
    const QImage image(QStringLiteral(":/PICTURES/") + file);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 64);
}

void TestListScreensQml::pageScreenPlacesEighteenHiddenCells()
{
    auto view = show(QStringLiteral("contactswindow.qml"));
    QObject* root = view->rootObject();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("contactswindow"));
    // Eighteen cells, laid out as three rows of six.
    QCOMPARE(root->findChildren<QQuickItem*>(QStringLiteral("contactbutton")).size(), 18);
    for (int i = 0; i < 18; ++i) {
        QQuickItem* c = cell(root, "contactbutton", i);
        QVERIFY(c);
        // Cell i sits in column i % 6 and row i / 6 on a 265-unit pitch from design origin (215,
        // 185), halved for the view; cell 7, column 1 and row 1, lands at ((215+265)/2,
        // (185+265)/2) = (240, 225).
        QCOMPARE(c->position(), QPointF((215 + 265 * (i % 6)) / 2.0, (185 + 265 * (i / 6)) / 2.0));
        // 82.5 is half of a 165-unit design cell.
        QCOMPARE(c->size(), QSizeF(82.5, 82.5));
        // Every cell starts hidden until setButton fills it.
        QVERIFY(!c->isVisible());
    }
    QVERIFY(root->findChild<QQuickItem*>(QStringLiteral("dialog")));
    QVERIFY(root->findChild<QQuickItem*>(QStringLiteral("exitbutton")));
}

void TestListScreensQml::pageCellsTakeEntriesArrowsAndStates()
{
    auto view = show(QStringLiteral("contactswindow.qml"));
    QObject* root = view->rootObject();
    QVERIFY(root);
    // The arguments are cell id, visibility, cell kind, state, caption and picture. Kind 0 keeps
    // the given caption and picture, while kinds 1, 3 and 2 replace them with the top, right and
    // bottom arrows, as the checks below show.
    call(root, "setButton", {0, true, 0, 0, QStringLiteral("Анна Б"), QStringLiteral("qrc:/PICTURES/Zametki.png")});
    call(root, "setButton", {5, true, 1, 2, QStringLiteral(" "), QStringLiteral(" ")});
    call(root, "setButton", {11, true, 3, 0, QStringLiteral(" "), QStringLiteral(" ")});
    call(root, "setButton", {17, true, 2, 0, QStringLiteral(" "), QStringLiteral(" ")});
    call(root, "setButton", {3, false, 4, 0, QStringLiteral(" "), QStringLiteral(" ")});

    QQuickItem* entry = cell(root, "contactbutton", 0);
    QVERIFY(entry->isVisible());
    QCOMPARE(entry->property("text").toString(), QStringLiteral("Анна Б"));
    QCOMPARE(entry->property("picture").toString(), QStringLiteral("qrc:/PICTURES/Zametki.png"));
    QQuickItem* picture = entry->findChild<QQuickItem*>(QStringLiteral("picture"));
    // The picture loads asynchronously, so QTRY_COMPARE waits for the Image status Ready, whose
    // value is 1.
    QTRY_COMPARE(picture->property("status").toInt(), 1);

    QQuickItem* up = cell(root, "contactbutton", 5);
    QCOMPARE(up->property("picture").toString(), QStringLiteral("qrc:/PICTURES/arrow_vertical_top.svg"));
    QCOMPARE(up->property("buttonState").toInt(), 2);
    // The placeholder caption " " given to a scroll cell comes out as empty text.
    QCOMPARE(up->property("text").toString(), QString());
    // A disabled cell ignores flashing and reports itself not selectable.
    call(root, "flashBtn", {5});
    QCOMPARE(up->property("buttonState").toInt(), 2);
    QCOMPARE(call(root, "buttonIsEnabled", {5}).toBool(), false);
    QCOMPARE(cell(root, "contactbutton", 11)->property("picture").toString(),
             QStringLiteral("qrc:/PICTURES/arrow_horizontal_right.svg"));
    QQuickItem* down = cell(root, "contactbutton", 17);
    QCOMPARE(down->property("picture").toString(), QStringLiteral("qrc:/PICTURES/arrow_vertical_bottom.svg"));
    QCOMPARE(call(root, "buttonIsEnabled", {17}).toBool(), true);
    call(root, "flashBtn", {17});
    // An enabled cell moves to state 1 when flashed, unlike disabled cell 5 above.
    QCOMPARE(down->property("buttonState").toInt(), 1);
    // Cell 3 was set invisible, which also makes it unselectable.
    QVERIFY(!cell(root, "contactbutton", 3)->isVisible());
    QCOMPARE(call(root, "buttonIsEnabled", {3}).toBool(), false);

    // The page changes: the scroll cell enabled again.
    call(root, "setButton", {5, true, 1, 0, QStringLiteral(" "), QStringLiteral(" ")});
    // The fourth setButton argument overwrites buttonState, so resending cell 5 with 0 enables it
    // again.
    QCOMPARE(up->property("buttonState").toInt(), 0);

    // The spy is attached after the setup calls, so it counts only the click sent below.
    QSignalSpy clicked(root, SIGNAL(buttonClicked(int)));
    call(root, "sendBtnClickMessage", {0});
    QCOMPARE(clicked.size(), 1);
}

void TestListScreensQml::unreadMarkerShowsCountOrExclamation_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    // A positive count is shown as digits and -1 as an exclamation mark, while 0 or anything below
    // -1 hides the marker and leaves the label empty.
    QTest::newRow("a count") << 7 << "7";
    QTest::newRow("uncounted") << -1 << "!";
    QTest::newRow("none") << 0 << "";
    QTest::newRow("below -1") << -5 << "";
}

void TestListScreensQml::unreadMarkerShowsCountOrExclamation()
{
    QFETCH(int, count);
    QFETCH(QString, shown);
    auto view = show(QStringLiteral("contactswindow.qml"));
    QObject* root = view->rootObject();
    call(root, "setButton", {2, true, 0, 0, QStringLiteral("Имя"), QStringLiteral("qrc:/PICTURES/Zametki.png")});
    call(root, "setUnreadedMessagesCount", {2, count});
    QQuickItem* c = cell(root, "contactbutton", 2);
    QQuickItem* marker = c->findChild<QQuickItem*>(QStringLiteral("unread"));
    QObject* label = c->findChild<QObject*>(QStringLiteral("unreadLabel"));
    QVERIFY(marker && label);
    QCOMPARE(marker->isVisible(), !shown.isEmpty());
    QCOMPARE(label->property("text").toString(), shown);
    // Clearing hides the marker again, even one just shown.
    call(root, "clearAllUnreadedMessages");
    QVERIFY(!marker->isVisible());
}

void TestListScreensQml::listScreensPlaceTheirCells_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addColumn<QRect>("list");
    // Points are design coordinates halved in the comparison; in both screens cell 0 scrolls up
    // and the last cell carries the attention picture.
    QTest::newRow("message history")
        << "viewmessageswindow.qml"
        << QList<QPoint>{{1230, 120}, {1230, 395}, {1230, 670}, {1505, 120}, {1505, 395}, {1505, 670}}
        << QRect(60, 105, 960, 720);
    QTest::newRow("notes") << "noteswindow.qml"
                           << QList<QPoint>{{1095, 120}, {1370, 120}, {1645, 120}, {1095, 395}, {1370, 395},
                                            {1645, 395}, {1095, 670}, {1370, 670}, {1645, 670}}
                           << QRect(60, 105, 875, 720);
}

void TestListScreensQml::listScreensPlaceTheirCells()
{
    QFETCH(QString, file);
    QFETCH(QList<QPoint>, cells);
    QFETCH(QRect, list);
    auto view = show(file);
    QObject* root = view->rootObject();
    QVERIFY(root);
    // The number of cells named button must equal the number of expected positions, so an extra or
    // missing cell fails here.
    QCOMPARE(root->findChildren<QQuickItem*>(QStringLiteral("button")).size(), cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        QQuickItem* c = cell(root, "button", i);
        QVERIFY(c);
        QCOMPARE(c->position(), QPointF(cells.at(i)) / 2.0);
        // 80 is half of a 160-unit design cell.
        QCOMPARE(c->size(), QSizeF(80, 80));
    }
    QQuickItem* frame = root->findChild<QQuickItem*>(QStringLiteral("listframe"));
    QVERIFY(frame);
    // Both corner and size are halved; for notes, (60, 105, 875, 720) becomes (30, 52.5, 437.5,
    // 360).
    QCOMPARE(QRectF(frame->position(), frame->size()), QRectF(QRectF(list).topLeft() / 2, QRectF(list).size() / 2));
    QCOMPARE(cell(root, "button", cells.size() - 1)->property("pictureNormal").toString(),
             QStringLiteral("qrc:/PICTURES/attention.svg"));
    QCOMPARE(cell(root, "button", 0)->property("pictureNormal").toString(),
             QStringLiteral("qrc:/PICTURES/scroll_vertical_top.svg"));
}

void TestListScreensQml::historyCaptionsAndWriteCell()
{
    auto view = show(QStringLiteral("viewmessageswindow.qml"));
    QObject* root = view->rootObject();
    // Before setTextBtnText, cell 3 shows its default two-line caption.
    QCOMPARE(cell(root, "button", 3)->property("text").toString(), QStringLiteral("К списку\nчатов"));
    // The three captions go to cells 1, 3 and 4, in that order.
    call(root, "setTextBtnText", {QStringLiteral("W"), QStringLiteral("C"), QStringLiteral("M")});
    QCOMPARE(cell(root, "button", 1)->property("text").toString(), QStringLiteral("W"));
    QCOMPARE(cell(root, "button", 3)->property("text").toString(), QStringLiteral("C"));
    QCOMPARE(cell(root, "button", 4)->property("text").toString(), QStringLiteral("M"));
    // Cell 1 is the write cell, whose enabled state and picture the next calls change.
    call(root, "setWriteButtonDisabled");
    QCOMPARE(call(root, "buttonIsEnabled", {1}).toBool(), false);
    call(root, "setWriteButtonEnabled");
    QCOMPARE(call(root, "buttonIsEnabled", {1}).toBool(), true);
    call(root, "setPictureForWriteBtn", {QStringLiteral("qrc:/PICTURES/news.svg")});
    QCOMPARE(cell(root, "button", 1)->property("pictureNormal").toString(), QStringLiteral("qrc:/PICTURES/news.svg"));
}

void TestListScreensQml::notesCaptions()
{
    auto view = show(QStringLiteral("noteswindow.qml"));
    QObject* root = view->rootObject();
    // Six captions map in order onto cells 1, 2, 3, 4, 5 and 7.
    call(root, "setTextBtnText", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                  QStringLiteral("5"), QStringLiteral("7")});
    for (int id : {1, 2, 3, 4, 5, 7})
        QCOMPARE(cell(root, "button", id)->property("text").toString(), QString::number(id));
}

void TestListScreensQml::listFollowsTheModelAndScrollsByItem()
{
    // Forty rich-text lines, enough to overflow the list frame so it can scroll; i = 3 gives
    // "<b>(10:03) Я:</b> строка 03", since both placeholders take the same zero-padded value.
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("<b>(10:%1) Я:</b> строка %1").arg(i, 2, 10, QLatin1Char('0'));
    m_Model.setStringList(lines);
    auto view = show(QStringLiteral("noteswindow.qml"));
    QObject* root = view->rootObject();
    QQuickItem* list = root->findChild<QQuickItem*>(QStringLiteral("listMessagesHist"));
    QVERIFY(list);
    // The list builds its delegates after loading, so the count is polled.
    QTRY_COMPARE(list->property("count").toInt(), 40);
    // The signal carries the new current index.
    QSignalSpy scrolled(root, SIGNAL(newsListScrolled(int)));

    // With false as the second argument, scrollingListToItem moves the current index without
    // emitting newsListScrolled; with true it emits, as the call with 0 below shows.
    call(root, "scrollingListToItem", {5, false});
    QCOMPARE(list->property("currentIndex").toInt(), 5);
    QCOMPARE(scrolled.size(), 0);
    // false steps one entry toward the end and reports it (5 to 6); true steps back (6 to 5).
    call(root, "scrollingListByItem", {false});
    QCOMPARE(scrolled.size(), 1);
    QCOMPARE(scrolled.last().at(0).toInt(), 6);
    call(root, "scrollingListByItem", {true});
    QCOMPARE(scrolled.last().at(0).toInt(), 5);
    call(root, "scrollingListToItem", {0, true});
    QCOMPARE(scrolled.last().at(0).toInt(), 0);
    // Past the first entry the index stays.
    call(root, "scrollingListByItem", {true});
    QCOMPARE(scrolled.last().at(0).toInt(), 0);

    // The end of a long list, then back to its beginning.
    call(root, "scrollList", {false});
    // The scroll is animated, so contentY is polled until it is more than 10 past originY, showing
    // the list moved toward its end.
    QTRY_VERIFY(list->property("contentY").toDouble() > list->property("originY").toDouble() + 10);
    call(root, "scrollList", {true});
    // Scrolling to the beginning brings contentY back exactly to originY.
    QTRY_COMPARE(list->property("contentY").toDouble(), list->property("originY").toDouble());
}

QTEST_MAIN(TestListScreensQml)
#include "tst_listscreensqml.moc"
