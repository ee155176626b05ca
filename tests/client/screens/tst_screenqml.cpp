/*
 * Loads the client's QML screens into real Quick views and checks them the way the controllers use
 * them: cell geometry in the design space, states and colours after styling from a work scheme,
 * marking, flashing, clicks, caption fitting and rendered pixels. Every test opens its screen
 * through show(), which uses the one shared engine, sizes the view (960 by 540 by default, half
 * the 1920-wide design space) and calls the root's init. QML functions are reached through call(),
 * cells are looked up by buttonId among children named button, and pixels come from grab(). When
 * SENNOVARA_SCREENSHOT_DIR is set, the grabbed pictures are also saved there.
 */
#include "common/config/WorkScheme.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/styling/ColorHelpers.h"
#include "engine/styling/ScreenStyling.h"
#include "resources/client/ClientResources.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickImageProvider>
#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

// The shared QML elements of the matrix screens as the controllers and the patient meet them:
// the start screen and the main menu built, styled from a work scheme, flashed, marked,
// clicked and drawn.
class TestScreenQml : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any view exists, because every view takes its resources and image provider
    // from the shared engine.
    void initTestCase();
    void fontCoversEveryLayoutLanguage_data();
    void fontCoversEveryLayoutLanguage();
    void startScreenBuildsItsTwoCellsInTheDesignSpace();
    void mainMenuHidesTheCustomScreenCellUntilAsked();
    void cellLookFollowsStateAndSchemeColours_data();
    void cellLookFollowsStateAndSchemeColours();
    void markedCellShowsTheShowBorderInEveryState();
    void disabledCellIgnoresStateChangesUntilEnabled();
    void buttonIsEnabledOnlyForVisibleEnabledCells();
    void flashPictureReplacesCaptionOnlyWhileFlashed();
    void flashPictureOffKeepsEarlierPicture();
    void dialogAndNoticeShowHideAndTakeTheDialogColour();
    void connectionIndicatorColours();
    void clickReachesTheControllerOnlyInNormalAndFlash();
    void captionShrinksToTheCellOrKeepsItsSize_data();
    void captionShrinksToTheCellOrKeepsItsSize();
    void screenshotShowsCellsInSchemeColours();
    void pauseScreenCaptionsAndInstruction();
    void bodySchemesPlaceTheirCells_data();
    void bodySchemesPlaceTheirCells();
    void customScreenBuildsItsGrid_data();
    void customScreenBuildsItsGrid();
    void customScreenTakesTheSchemesWindowAndCellColours();
    void bodySchemesShowTheFigureInItsOwnColours();
    void chatKeyboardBuildsItsCellsInTheDesignSpace();
    void chatKeyboardRenumbersTheNumbersPage();
    void chatKeyboardTakesTheLongStylingForms();
    void chatKeyboardScreenshotShowsTheSchemesColours();
    void sectorKeyboardMovesAFlashedSectorOutAndBack_data();
    void sectorKeyboardMovesAFlashedSectorOutAndBack();
    void sectorKeyboardScreenshotShowsTheSchemesColours();
    void threeKeyboardsPlaceTheirBlocksAndKeepGreyedCaptions();
    void threeKeyboardsScreenshotShowsTheSchemesColours();

private:
    std::unique_ptr<QQuickView> show(const QString& file, const QSize& size = QSize(960, 540));
    QImage grab(QQuickView& view);
    QQuickItem* cell(QObject* root, int id);

    // One engine for every view, so the provider added in initTestCase serves all screens, and
    // each view borrows the engine instead of owning it.
    QQmlEngine m_Engine;
};

namespace {

// Every colour is opaque and distinct from the others, so each sampled pixel or property shows
// which scheme field it came from. ColorToHexString reports them as #RRGGBB, for example
// 0xFF102030 as #102030.
WorkScheme testScheme()
{
    WorkScheme s;
    s.m_BackgroundColorMainWindow = 0xFF204060;
    s.m_CellColorAtNormal = 0xFF102030;
    s.m_CellColorAtFlash = 0xFFF0E0D0;
    s.m_CellColorAtDisable = 0xFF708090;
    s.m_SignColorAtNormal = 0xFFFFFF00;
    s.m_SignColorAtFlash = 0xFF00FFFF;
    s.m_SignColorAtDisable = 0xFFFF00FF;
    s.m_CellBorderColor = 0xFF0000A0;
    s.m_CellBorderColorFlash = 0xFF00A000;
    s.m_CellBorderColorDisable = 0xFFA00000;
    s.m_CellBorderWidth = 6;
    s.m_TextColorInDialog = 0xFF123456;
    s.m_TextSzInCell = 40;
    return s;
}

// Invokes a QML function by name with up to ten arguments and returns its result. Arguments past
// ten are dropped and unused slots stay empty. A call that fails leaves the result invalid, which
// then reads as false, 0 or empty in the checks.
QVariant call(QObject* target, const char* name, const QVariantList& args = {})
{
    // QML functions take var parameters, so every argument travels as a QVariant.
    QGenericArgument a[10];
    for (int i = 0; i < args.size() && i < 10; ++i)
        a[i] = Q_ARG(QVariant, args[i]);
    QVariant result;
    QMetaObject::invokeMethod(target, name, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2],
                              a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    return result;
}

// Reads a colour property and turns it into the same hex form that the expected values use.
QString colourOf(QObject* item, const char* property)
{
    return ColorToHexString(item->property(property).value<QColor>());
}

// An empty string when the cell has no border object, which then fails any colour comparison
// instead of crashing.
QString borderColourOf(QQuickItem* cell)
{
    QObject* border = cell->property("border").value<QObject*>();
    return border ? ColorToHexString(border->property("color").value<QColor>()) : QString();
}

// In design pixels: the tests show the screens at half the design size.
int borderWidthOf(QQuickItem* cell)
{
    QObject* border = cell->property("border").value<QObject*>();
    // -1 marks a missing border. The half-size width is doubled and rounded, so 3 in the view
    // reads as 6.
    return border ? qRound(border->property("width").toDouble() * 2) : -1;
}

// Image 0 of the contacts provider, which the main window fills with the default contact.
class ContactsPictureProvider : public QQuickImageProvider
{
public:
    ContactsPictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    // Any id returns the same 64 by 64 black picture; the reported size is the real one, and the
    // requested size is ignored.
    QImage requestImage(const QString&, QSize* size, const QSize&) override
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::black);
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

void TestScreenQml::initTestCase()
{
    // The qrc: screens, pictures and bundled font are only available after this succeeds.
    QVERIFY(ClientResources::load());
    // The engine takes ownership of the provider, so it is never deleted here.
    m_Engine.addImageProvider(QStringLiteral("contactsimageprovider"), new ContactsPictureProvider);
}

void TestScreenQml::fontCoversEveryLayoutLanguage_data()
{
    QTest::addColumn<QString>("text");
    // Each row names the letters of one keyboard layout language, and every one of them must have
    // a glyph in the bundled font.
    QTest::newRow("Russian") << QStringLiteral("СТАРТ ТРЕВОГА ЁЖ ЩИ ЪЫЬ");
    QTest::newRow("Kazakh") << QStringLiteral("ӘҒҚҢӨҰҮҺІ әғқңөұүһі");
    QTest::newRow("Turkish") << QStringLiteral("ĞİŞÇÖÜ ğışçöü");
    QTest::newRow("German") << QStringLiteral("ÄÖÜẞ äöüß");
    QTest::newRow("French") << QStringLiteral("ÀÂÆÇÉÈÊËÎÏÔŒÙÛŸ");
}

void TestScreenQml::fontCoversEveryLayoutLanguage()
{
    QFETCH(QString, text);
    // Without the registered family, QFont would fall back to another font, and inFont would then
    // test that font instead.
    QVERIFY(QFontDatabase().families().contains(ClientResources::fontFamily()));
    const QFontMetrics metrics(QFont(ClientResources::fontFamily(), 20));
    // Spaces are skipped. Any other character without a glyph fails the row and is named in the
    // message.
    for (const QChar c : text) {
        if (!c.isSpace())
            QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
    }
}

std::unique_ptr<QQuickView> TestScreenQml::show(const QString& file, const QSize& size)
{
    // The caller owns each view, so it closes when the test's pointer goes out of scope, while the
    // engine stays shared.
    auto view = std::make_unique<QQuickView>(&m_Engine, nullptr);
    // The root follows the view's size, and that size sets the scale from the design space to the
    // window.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(size);
    view->setSource(QUrl(QStringLiteral("qrc:/QML/") + file));
    // A load error is only logged. The test's own root or cell checks then fail with the errors
    // already printed.
    if (view->status() != QQuickView::Ready)
        qWarning() << view->errors();
    view->show();
    // init is called only when a root exists, so every screen starts from the state its init sets.
    if (view->rootObject())
        call(view->rootObject(), "init");
    return view;
}

QQuickItem* TestScreenQml::cell(QObject* root, int id)
{
    // Searches the whole tree, so cells nested at any depth are found. Returns null when no cell
    // has that id.
    const auto cells = root->findChildren<QQuickItem*>(QStringLiteral("button"));
    for (QQuickItem* c : cells) {
        if (c->property("buttonId").toInt() == id)
            return c;
    }
    return nullptr;
}

void TestScreenQml::startScreenBuildsItsTwoCellsInTheDesignSpace()
{
    // Default size, so every coordinate below is half its design value.
    auto view = show(QStringLiteral("startwindow.qml"));
    QObject* root = view->rootObject();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("startwindow"));
    QCOMPARE(root->findChildren<QQuickItem*>(QStringLiteral("button")).size(), 2);
    QQuickItem* start = cell(root, 0);
    QQuickItem* alarm = cell(root, 1);
    QVERIFY(start && alarm);
    // The window is half the design space.
    QCOMPARE(start->position(), QPointF(50, 460));
    // 187.5 by 50 in the view is 375 by 100 design pixels.
    QCOMPARE(start->size(), QSizeF(187.5, 50));
    QCOMPARE(alarm->position(), QPointF(715, 460));
    QCOMPARE(start->property("text").toString(), QStringLiteral("СТАРТ"));
    QCOMPARE(alarm->property("pictureNormal").toString(), QStringLiteral("qrc:/PICTURES/attention_start.svg"));

    // setStartButtonText relabels only the start cell.
    call(root, "setStartButtonText", {QStringLiteral("START")});
    QCOMPARE(start->property("text").toString(), QStringLiteral("START"));
    // The start screen also carries the shared dialog, unread notice, connection indicator and
    // exit button.
    QVERIFY(root->findChild<QQuickItem*>(QStringLiteral("dialog")));
    QVERIFY(root->findChild<QQuickItem*>(QStringLiteral("unreadnotification")));
    QVERIFY(root->findChild<QQuickItem*>(QStringLiteral("connectionbutton")));
    QVERIFY(root->findChild<QQuickItem*>(QStringLiteral("exitbutton")));
}

void TestScreenQml::mainMenuHidesTheCustomScreenCellUntilAsked()
{
    auto view = show(QStringLiteral("mainwindow.qml"));
    QObject* root = view->rootObject();
    QVERIFY(root);
    // Eight cells, cell 7 included, even while it is hidden.
    QCOMPARE(root->findChildren<QQuickItem*>(QStringLiteral("button")).size(), 8);
    QCOMPARE(cell(root, 4)->position(), QPointF(440, 230));
    QCOMPARE(cell(root, 4)->size(), QSizeF(82.5, 82.5));
    QCOMPARE(cell(root, 5)->property("pictureNormal").toString(), QStringLiteral("qrc:/PICTURES/news.svg"));
    // A hidden cell reports as not enabled, and setButtonVisible alone makes it count as enabled
    // again.
    QVERIFY(!cell(root, 7)->isVisible());
    QVERIFY(!call(root, "buttonIsEnabled", {7}).toBool());
    call(root, "setButtonVisible", {7, true});
    QVERIFY(call(root, "buttonIsEnabled", {7}).toBool());
}

void TestScreenQml::cellLookFollowsStateAndSchemeColours_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("stateName");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("border");
    QTest::addColumn<int>("borderWidth");
    // Each state takes its background, sign and border colours from the scheme fields of the same
    // name, all with the single border width of 6.
    QTest::newRow("normal") << 0 << "NORMAL" << "#102030" << "#FFFF00" << "#0000A0" << 6;
    QTest::newRow("flash") << 1 << "FLASH" << "#F0E0D0" << "#00FFFF" << "#00A000" << 6;
    QTest::newRow("disable") << 2 << "DISABLE" << "#708090" << "#FF00FF" << "#A00000" << 6;
    // The short border form shows the flashed border colour at the border width.
    QTest::newRow("show") << 3 << "SHOW" << "#F0E0D0" << "#00FFFF" << "#00A000" << 6;
}

void TestScreenQml::cellLookFollowsStateAndSchemeColours()
{
    QFETCH(int, state);
    QFETCH(QString, stateName);
    QFETCH(QString, background);
    QFETCH(QString, text);
    QFETCH(QString, border);
    QFETCH(int, borderWidth);
    auto view = show(QStringLiteral("mainwindow.qml"));
    QObject* root = view->rootObject();
    // Main-menu styling sets the root's colour to the window background and restyles the cells.
    styleMainMenuScreen(testScheme(), root);
    QCOMPARE(colourOf(root, "color"), QStringLiteral("#204060"));
    QQuickItem* c = cell(root, 2);
    call(c, "setState", {state});
    QCOMPARE(c->state(), stateName);
    QCOMPARE(colourOf(c, "color"), background);
    QCOMPARE(colourOf(c, "currentText"), text);
    QCOMPARE(borderColourOf(c), border);
    QCOMPARE(borderWidthOf(c), borderWidth);
    // 40 is the scheme's m_TextSzInCell, and it is the same in every state.
    QCOMPARE(c->property("textSize").toInt(), 40);
}

void TestScreenQml::markedCellShowsTheShowBorderInEveryState()
{
    auto view = show(QStringLiteral("mainwindow.qml"));
    QObject* root = view->rootObject();
    QQuickItem* c = cell(root, 1);
    // Four border colours and two widths. The checks below show that the first colour with width 2
    // is the normal border and the fourth with width 9 is the marked one.
    call(c, "setBorder", {QStringLiteral("#111111"), QStringLiteral("#222222"), QStringLiteral("#333333"), QStringLiteral("#444444"), 2, 9});
    call(c, "setMarked", {true});
    // setEnable first brings each pass back from the disabled state left by the one before. While
    // marked, the cell keeps the marked border in the normal, flashed and disabled states.
    for (int state : {0, 1, 2}) {
        call(c, "setEnable");
        call(c, "setState", {state});
        QCOMPARE(borderColourOf(c), QStringLiteral("#444444"));
        QCOMPARE(borderWidthOf(c), 9);
    }
    // Once unmarked, the cell falls back to the normal border colour and width.
    call(c, "setMarked", {false});
    call(c, "setEnable");
    QCOMPARE(borderColourOf(c), QStringLiteral("#111111"));
    QCOMPARE(borderWidthOf(c), 2);

    // showBtn makes the chosen cell the only marked one.
    call(root, "showBtn", {3});
    // Marking cell 5 clears the mark on cell 3 and puts cell 5 in SHOW.
    call(root, "showBtn", {5});
    QVERIFY(!cell(root, 3)->property("marked").toBool());
    QVERIFY(cell(root, 5)->property("marked").toBool());
    QCOMPARE(cell(root, 5)->state(), QStringLiteral("SHOW"));
    // Clears the mark from every cell on this screen.
    call(root, "unMarkAllBtns");
    QVERIFY(!cell(root, 5)->property("marked").toBool());
}

void TestScreenQml::disabledCellIgnoresStateChangesUntilEnabled()
{
    auto view = show(QStringLiteral("mainwindow.qml"));
    QObject* root = view->rootObject();
    QQuickItem* c = cell(root, 0);
    // flashBtn and unFlashAllBtns leave a disabled cell as it is. Only setEnable returns it to
    // NORMAL, after which flashing and unflashing work again.
    call(c, "setDisable");
    call(root, "flashBtn", {0});
    QCOMPARE(c->state(), QStringLiteral("DISABLE"));
    call(root, "unFlashAllBtns");
    QCOMPARE(c->state(), QStringLiteral("DISABLE"));
    call(c, "setEnable");
    QCOMPARE(c->state(), QStringLiteral("NORMAL"));
    call(root, "flashBtn", {0});
    QCOMPARE(c->state(), QStringLiteral("FLASH"));
    call(root, "unFlashAllBtns");
    QCOMPARE(c->state(), QStringLiteral("NORMAL"));
}

void TestScreenQml::buttonIsEnabledOnlyForVisibleEnabledCells()
{
    auto view = show(QStringLiteral("startwindow.qml"));
    QObject* root = view->rootObject();
    // Ids 2 and -1 are not cells of the two-cell start screen. A disabled cell or a hidden one
    // also counts as not enabled.
    QVERIFY(call(root, "buttonIsEnabled", {0}).toBool());
    QVERIFY(!call(root, "buttonIsEnabled", {2}).toBool());
    QVERIFY(!call(root, "buttonIsEnabled", {-1}).toBool());
    call(cell(root, 1), "setDisable");
    QVERIFY(!call(root, "buttonIsEnabled", {1}).toBool());
    call(root, "setButtonVisible", {0, false});
    QVERIFY(!call(root, "buttonIsEnabled", {0}).toBool());
}

void TestScreenQml::flashPictureReplacesCaptionOnlyWhileFlashed()
{
    auto view = show(QStringLiteral("startwindow.qml"));
    QObject* root = view->rootObject();
    WorkScheme s = testScheme();
    // Flash pictures on with no stimulus picture set, so the cell shows contacts image 0. An
    // overlay of 40 percent becomes opacity 0.4, and the margins pass through unchanged.
    s.m_UseFlashPicture = 1;
    s.m_StimulPicture.clear();
    s.m_FlashPictureOverlayOpacity = 40;
    s.m_FlashPictureMargins = 5;
    styleStartScreen(s, root);
    QQuickItem* c = cell(root, 0);
    QCOMPARE(c->property("flashImageSource").toString(), QStringLiteral("image://contactsimageprovider/0"));
    QCOMPARE(c->property("flashImageOverlayOpacity").toDouble(), 0.4);
    QCOMPARE(c->property("flashImageMargins").toInt(), 5);
    QVERIFY(!c->property("flashPictureShown").toBool());
    // The picture shows only in FLASH. showBtn moves the cell to SHOW and hides the picture again.
    call(root, "flashBtn", {0});
    QVERIFY(c->property("flashPictureShown").toBool());
    call(root, "showBtn", {0});
    QVERIFY(!c->property("flashPictureShown").toBool());

    // An empty source, or one that fails to load, becomes the empty picture.
    call(root, "setFlashImageForButtons", {1, QString(), QStringLiteral("#FFFFFF"), 0.5, 0});
    QCOMPARE(c->property("flashImageSource").toString(), QStringLiteral("qrc:/PICTURES/empty.svg"));
    call(root, "setFlashImageForButtons",
         {1, QStringLiteral("file:/no/such/picture.png"), QStringLiteral("#FFFFFF"), 0.5, 0});
    QTRY_COMPARE(c->property("flashImageSource").toString(), QStringLiteral("qrc:/PICTURES/empty.svg"));
}

void TestScreenQml::flashPictureOffKeepsEarlierPicture()
{
    auto view = show(QStringLiteral("startwindow.qml"));
    QObject* root = view->rootObject();
    WorkScheme s = testScheme();
    s.m_UseFlashPicture = 1;
    s.m_StimulPicture.clear();
    styleStartScreen(s, root);
    // Restyling with pictures off and another file keeps the earlier contacts source but stops the
    // cell from showing it when flashed.
    s.m_UseFlashPicture = 0;
    s.m_StimulPicture = QStringLiteral("other.png");
    styleStartScreen(s, root);
    QQuickItem* c = cell(root, 1);
    QVERIFY(!c->property("useFlashImage").toBool());
    QCOMPARE(c->property("flashImageSource").toString(), QStringLiteral("image://contactsimageprovider/0"));
    call(root, "flashBtn", {1});
    QVERIFY(!c->property("flashPictureShown").toBool());
}

void TestScreenQml::dialogAndNoticeShowHideAndTakeTheDialogColour()
{
    auto view = show(QStringLiteral("startwindow.qml"));
    QObject* root = view->rootObject();
    styleStartScreen(testScheme(), root);
    QObject* dialog = root->findChild<QQuickItem*>(QStringLiteral("dialog"));
    QVERIFY(!call(root, "dialogIsDisplayed").toBool());
    // The dialog takes the scheme's dialog text colour and is drawn at opacity 0.8.
    call(root, "showDialog", {QStringLiteral("СТАРТ ЧЕРЕЗ 3")});
    QVERIFY(call(root, "dialogIsDisplayed").toBool());
    QCOMPARE(colourOf(dialog, "textColor"), QStringLiteral("#123456"));
    QCOMPARE(dialog->property("opacity").toDouble(), 0.8);
    call(root, "hideDialog");
    QVERIFY(!call(root, "dialogIsDisplayed").toBool());
    // After destroyDialog, showDialog no longer displays anything.
    call(root, "destroyDialog");
    call(root, "showDialog", {QStringLiteral("after destroy")});
    QVERIFY(!call(root, "dialogIsDisplayed").toBool());

    // The unread notice starts hidden and follows its show and hide calls.
    QQuickItem* notice = root->findChild<QQuickItem*>(QStringLiteral("unreadnotification"));
    QVERIFY(!notice->isVisible());
    call(root, "showUnreadnotification", {QStringLiteral("Непрочитанные: 2")});
    QVERIFY(notice->isVisible());
    call(root, "hideUnreadnotification");
    QVERIFY(!notice->isVisible());
}

void TestScreenQml::connectionIndicatorColours()
{
    auto view = show(QStringLiteral("mainwindow.qml"));
    QObject* root = view->rootObject();
    QQuickItem* indicator = root->findChild<QQuickItem*>(QStringLiteral("connectionbutton"));
    // States 0, 1 and 2 give three different colours, red-dominant at 0 and green-dominant at 2.
    // State -1 hides the indicator.
    call(root, "changeConnectionState", {0});
    QVERIFY(indicator->isVisible());
    const QString red = colourOf(indicator, "color");
    call(root, "changeConnectionState", {1});
    const QString orange = colourOf(indicator, "color");
    call(root, "changeConnectionState", {2});
    const QString green = colourOf(indicator, "color");
    QCOMPARE(QSet<QString>({red, orange, green}).size(), 3);
    QVERIFY(HexStringToColor(red).red() > HexStringToColor(red).green());
    QVERIFY(HexStringToColor(green).green() > HexStringToColor(green).red());
    call(root, "changeConnectionState", {-1});
    QVERIFY(!indicator->isVisible());
}

void TestScreenQml::clickReachesTheControllerOnlyInNormalAndFlash()
{
    auto view = show(QStringLiteral("mainwindow.qml"));
    // Mouse clicks only reach the scene once the window has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QObject* root = view->rootObject();
    // buttonClicked is declared in QML, so the spy is built from the signal signature string.
    QSignalSpy clicks(root, SIGNAL(buttonClicked(int)));
    const auto centreOf = [](QQuickItem* c) {
        return c->mapToScene(QPointF(c->width() / 2, c->height() / 2)).toPoint();
    };
    // Cell 4 is normal and cell 5 is flashed, so both report. Cell 6 is disabled and cell 2 is
    // shown, so neither does, and exactly two clicks arrive in that order.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centreOf(cell(root, 4)));
    call(root, "flashBtn", {5});
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centreOf(cell(root, 5)));
    call(cell(root, 6), "setDisable");
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centreOf(cell(root, 6)));
    call(root, "showBtn", {2});
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centreOf(cell(root, 2)));
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(clicks.at(0).at(0).toInt(), 4);
    QCOMPARE(clicks.at(1).at(0).toInt(), 5);
}

void TestScreenQml::captionShrinksToTheCellOrKeepsItsSize_data()
{
    QTest::addColumn<bool>("fitText");
    QTest::addColumn<bool>("fits");
    // With fitText the long caption must fit inside its item; without it the caption keeps its set
    // size and overflows.
    QTest::newRow("fitted, as in the client and the console") << true << true;
    QTest::newRow("set size, as in the game") << false << false;
}

void TestScreenQml::captionShrinksToTheCellOrKeepsItsSize()
{
    QFETCH(bool, fitText);
    QFETCH(bool, fits);
    auto view = show(QStringLiteral("chatwindow.qml"));
    // Cell 36 is a wide cell of the chat keyboard, 132.5 wide, which is still too narrow for this
    // caption at size 40.
    QQuickItem* wide = cell(view->rootObject(), 36);
    QVERIFY(wide);
    wide->setProperty("fitText", fitText);
    // Three sizes and then three texts are passed; the first size and the first text are the ones
    // under test.
    call(wide, "setTextSz", {40, 30, 30});
    call(wide, "setText", {QStringLiteral("ПОСМОТРЕТЬ ВСЕ СООБЩЕНИЯ"), QString(), QString()});
    auto* caption = wide->findChild<QQuickItem*>(QStringLiteral("caption"));
    QVERIFY(caption);
    // The caption fits only if its content is no wider and no taller than the caption item.
    const bool inside = caption->property("contentWidth").toReal() <= caption->width()
                        && caption->property("contentHeight").toReal() <= caption->height();
    QCOMPARE(inside, fits);
}

// The offscreen platform keeps no window image, so the scene is grabbed through the root
// item, which renders the same scene graph.
QImage TestScreenQml::grab(QQuickView& view)
{
    // A null result means the grab could not start. The image arrives asynchronously, so the spy
    // waits up to five seconds and an empty image is returned on timeout.
    const QSharedPointer<QQuickItemGrabResult> result = view.rootObject()->grabToImage();
    if (!result)
        return QImage();
    QSignalSpy ready(result.data(), &QQuickItemGrabResult::ready);
    if (!ready.wait(5000))
        return QImage();
    return result->image();
}

void TestScreenQml::screenshotShowsCellsInSchemeColours()
{
    // Set to a folder to keep the pictures for a look.
    const QString outDir = qEnvironmentVariable("SENNOVARA_SCREENSHOT_DIR");
    const WorkScheme s = testScheme();
    for (const QString& file : {QStringLiteral("startwindow.qml"), QStringLiteral("mainwindow.qml")}) {
        // 1280 by 720 is two thirds of the design size, which leaves cells big enough to sample
        // inside.
        auto view = show(file, QSize(1280, 720));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QObject* root = view->rootObject();
        // Main-menu styling is applied to the start screen as well, so both screens share the same
        // colours.
        styleMainMenuScreen(s, root);
        call(root, "setButtonVisible", {7, true});
        call(root, "changeConnectionState", {2});
        // The four cell states side by side: 0 normal, 1 flashed, 2 disabled, 3 shown.
        call(root, "flashBtn", {1});
        // The start screen has only cells 0 and 1, so cell 2 may be absent.
        if (QQuickItem* c = cell(root, 2))
            call(c, "setDisable");
        call(root, "showBtn", {3});
        // The pictures load on their own; both screens' cell 1 is flashed and its picture is
        // solid in the middle, drawn in the flashed image colour once it is there.
        const auto pixelAtCentre = [&](const QImage& image, int id) {
            QQuickItem* c = cell(root, id);
            const QPointF p = c->mapToScene(QPointF(c->width() / 2, c->height() / 2));
            return ColorToHexString(image.pixelColor(p.toPoint()));
        };
        QImage shot;
        // The comma expression grabs again on every retry and samples the centre of flashed cell
        // 1. It retries for up to five seconds, until the picture has loaded in the flashed sign
        // colour #00FFFF.
        QTRY_COMPARE_WITH_TIMEOUT((shot = grab(*view), pixelAtCentre(shot, 1)), QStringLiteral("#00FFFF"), 5000);
        const QString name = QString(file).replace(QStringLiteral(".qml"), QString());
        if (!outDir.isEmpty())
            shot.save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));

        const auto pixelBeside = [&](int id) {
            QQuickItem* c = cell(root, id);
            // 4 percent into the width at mid-height lies past the border but short of the caption
            // and picture, so it shows the cell background.
            const QPointF p = c->mapToScene(QPointF(c->width() * 0.04, c->height() * 0.5));
            return ColorToHexString(shot.pixelColor(p.toPoint()));
        };
        // A point near the top edge shows the window background.
        QCOMPARE(ColorToHexString(shot.pixelColor(view->width() / 2, 5)), QStringLiteral("#204060"));
        QCOMPARE(pixelBeside(0), QStringLiteral("#102030"));
        QCOMPARE(pixelBeside(1), QStringLiteral("#F0E0D0"));
        // Only the main menu has cells 2 and 3, so these checks are skipped on the start screen.
        if (cell(root, 3)) {
            QCOMPARE(pixelBeside(2), QStringLiteral("#708090"));
            QCOMPARE(pixelBeside(3), QStringLiteral("#F0E0D0"));
            // The normal cell's picture (the middle of the speech bubble) in the normal
            // image colour.
            QCOMPARE(pixelAtCentre(shot, 0), QStringLiteral("#FFFF00"));
        }

        if (!outDir.isEmpty()) {
            // The default scheme, as a new installation shows it.
            styleMainMenuScreen(WorkScheme(), root);
            call(root, "showDialog", {QStringLiteral("СТАРТ ЧЕРЕЗ 3")});
            call(root, "showUnreadnotification", {QStringLiteral("Количество непрочитанных сообщений: 2")});
            grab(*view).save(outDir + QLatin1Char('/') + name + QStringLiteral("_dialog.png"));
        }
    }
}

void TestScreenQml::pauseScreenCaptionsAndInstruction()
{
    auto view = show(QStringLiteral("blockedwindow.qml"));
    QObject* root = view->rootObject();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("blockedwindow"));
    // At half size, the pause screen's two cells sit side by side on one row.
    QCOMPARE(cell(root, 0)->position(), QPointF(140, 315));
    QCOMPARE(cell(root, 1)->position(), QPointF(550, 315));
    QCOMPARE(cell(root, 1)->size(), QSizeF(270, 65));
    QCOMPARE(cell(root, 1)->property("text").toString(), QStringLiteral("ПРОДОЛЖИТЬ ОТДЫХ"));
    call(root, "setUnlockButtonText", {QStringLiteral("ПРОДОЛЖИТЬ РАБОТУ")});
    // setUnlockButtonText relabels cell 0 only, and cell 1 keeps its caption.
    QCOMPARE(cell(root, 0)->property("text").toString(), QStringLiteral("ПРОДОЛЖИТЬ РАБОТУ"));
    call(root, "showTextData", {QStringLiteral("Инструкция")});
    QObject* text = root->findChild<QObject*>(QStringLiteral("textfieldtext"));
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(), QStringLiteral("Инструкция"));
    // The instruction is grey #5C5C5C, darkens to #1E1E1E while the dialog shows, and returns to
    // grey once it is hidden.
    QCOMPARE(colourOf(text, "color"), QStringLiteral("#5C5C5C"));
    call(root, "showDialog", {QStringLiteral("СТАРТ ЧЕРЕЗ 1")});
    QCOMPARE(colourOf(text, "color"), QStringLiteral("#1E1E1E"));
    call(root, "hideDialog");
    QCOMPARE(colourOf(text, "color"), QStringLiteral("#5C5C5C"));
    // Marks stay: the chosen cell keeps its frame while the captions change.
    call(root, "showBtn", {0});
    call(root, "unMarkAllBtns");
    QVERIFY(cell(root, 0)->property("marked").toBool());
}

void TestScreenQml::bodySchemesPlaceTheirCells_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("probe");
    QTest::addColumn<QRectF>("geometry");
    // 13 cells on the caption figure and 17 on the pieced one. The geometries are half-size values
    // for one inner cell and the exit cell of each.
    QTest::newRow("captions: chest") << "bodyschemewindow.qml" << 13 << 2 << QRectF(437.5, 140, 90, 50);
    QTest::newRow("captions: exit") << "bodyschemewindow.qml" << 13 << 12 << QRectF(740, 445, 132.5, 50);
    QTest::newRow("pieces: left foot") << "bodyschemepartedwindow.qml" << 17 << 9 << QRectF(490, 366, 45, 30);
    QTest::newRow("pieces: exit") << "bodyschemepartedwindow.qml" << 17 << 16 << QRectF(413.75, 432.5, 132.5, 55);
}

void TestScreenQml::bodySchemesPlaceTheirCells()
{
    QFETCH(QString, file);
    QFETCH(int, cells);
    QFETCH(int, probe);
    QFETCH(QRectF, geometry);
    auto view = show(file);
    QObject* root = view->rootObject();
    QVERIFY(root);
    // Both files give their root the same object name.
    QCOMPARE(root->objectName(), QStringLiteral("bodyschemewindow"));
    QCOMPARE(root->findChildren<QQuickItem*>(QStringLiteral("button")).size(), cells);
    QQuickItem* c = cell(root, probe);
    QCOMPARE(QRectF(c->position(), c->size()), geometry);
    // setBtn takes a caption, a picture and a state. The checks show the picture landing in
    // pictureDisable and state 2 in buttonState.
    call(root, "setBtn", {probe, QStringLiteral("ВЫХОД"), QStringLiteral("qrc:/PICTURES/body/head.png"), 2});
    QCOMPARE(c->property("text").toString(), QStringLiteral("ВЫХОД"));
    QCOMPARE(c->property("pictureDisable").toString(), QStringLiteral("qrc:/PICTURES/body/head.png"));
    QCOMPARE(c->property("buttonState").toInt(), 2);
    // The picture screens' long border form reaches the cells.
    stylePictureScreen(testScheme(), root);
    QCOMPARE(borderWidthOf(cell(root, 0)), 6);
    // When the figure item exists, it must finish loading; status 1 is Image.Ready.
    if (QQuickItem* figure = root->findChild<QQuickItem*>(QStringLiteral("bodyscheme")))
        QTRY_COMPARE(figure->property("status").toInt(), 1);
}

void TestScreenQml::customScreenBuildsItsGrid_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("cells");
    // A single row builds no cells and no dialog.
    QTest::newRow("4 x 4") << 4 << 4 << 16;
    QTest::newRow("6 x 10") << 6 << 10 << 60;
    QTest::newRow("one row builds nothing") << 1 << 5 << 0;
}

void TestScreenQml::customScreenBuildsItsGrid()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, cells);
    auto view = show(QStringLiteral("customscreendesigner.qml"));
    QObject* root = view->rootObject();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("customwindow"));
    // The last four arguments are passed as given. For every grid size, the last cell then ends at
    // (860, 440) in the view.
    call(root, "init_custom", {rows, cols, 300, 200, 200, 200});
    QCOMPARE(root->findChildren<QQuickItem*>(QStringLiteral("button")).size(), cells);
    QCOMPARE(bool(root->findChild<QQuickItem*>(QStringLiteral("dialog"))), cells > 0);
    if (cells == 0)
        return;
    // The last cell touches the far corner of the work area.
    QQuickItem* last = cell(root, cells - 1);
    QCOMPARE(last->position() + QPointF(last->width(), last->height()), QPointF(860, 440));
    // hideButton makes a cell not enabled. setButton with a caption brings it back and marks it as
    // forced clickable.
    call(root, "hideButton", {1});
    QVERIFY(!call(root, "buttonIsEnabled", {1}).toBool());
    call(root, "setButton", {1, QStringLiteral("Свет"), QString(), QString(), 0});
    QVERIFY(call(root, "buttonIsEnabled", {1}).toBool());
    QVERIFY(cell(root, 1)->property("forcedClickable").toBool());
    // The image opacity applies to every cell, and cell 0 is checked.
    call(root, "setButtonImageOpacity", {0.25});
    QCOMPARE(cell(root, 0)->property("imageOpacity").toDouble(), 0.25);
}

void TestScreenQml::customScreenTakesTheSchemesWindowAndCellColours()
{
    auto view = show(QStringLiteral("customscreendesigner.qml"));
    QObject* root = view->rootObject();
    call(root, "init_custom", {2, 2, 300, 200, 200, 200});
    // Picture-screen styling colours the custom screen's window and its cells.
    stylePictureScreen(testScheme(), root);
    QCOMPARE(colourOf(root, "color"), QStringLiteral("#204060"));
    QCOMPARE(colourOf(cell(root, 3), "backgroundNormal"), QStringLiteral("#102030"));
}

void TestScreenQml::bodySchemesShowTheFigureInItsOwnColours()
{
    const QString outDir = qEnvironmentVariable("SENNOVARA_SCREENSHOT_DIR");
    const KeyboardLayouts layouts;
    // Both body screens are filled from their layout tables with argument 0, one setBtn per entry.
    const QList<QPair<QString, QList<KeyboardButtonInfo>>> screens{
        {QStringLiteral("bodyschemewindow.qml"), layouts.bodySchemeCaptions(0)},
        {QStringLiteral("bodyschemepartedwindow.qml"), layouts.bodySchemePictures(0)}};
    for (const auto& screen : screens) {
        auto view = show(screen.first, QSize(1280, 720));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QObject* root = view->rootObject();
        for (int i = 0; i < screen.second.size(); ++i)
            call(root, "setBtn", {i, screen.second.at(i).text, screen.second.at(i).picture, screen.second.at(i).state});
        // The default scheme is used, since the figure's colour must not depend on the scheme.
        stylePictureScreen(WorkScheme(), root);
        call(root, "flashBtn", {1});
        // The skin of the head: the figure behind the captions, or the head cell's own piece,
        // drawn in its own colours rather than the scheme's sign colour.
        const QPoint head = screen.first.startsWith(QLatin1String("bodyschemewindow")) ? QPoint(640, 95)
                                                                                       : cell(root, 0)->mapToScene(
                                                                                             QPointF(cell(root, 0)->width() / 2,
                                                                                                     cell(root, 0)->height() / 2))
                                                                                             .toPoint();
        QImage shot;
        // Retried until the figure has loaded and shows its own skin colour #E8B896 at that point.
        QTRY_COMPARE_WITH_TIMEOUT((shot = grab(*view), ColorToHexString(shot.pixelColor(head))), QStringLiteral("#E8B896"),
                                  5000);
        if (!outDir.isEmpty())
            shot.save(outDir + QLatin1Char('/') + QString(screen.first).replace(QStringLiteral(".qml"), QStringLiteral(".png")));
    }
}

void TestScreenQml::chatKeyboardBuildsItsCellsInTheDesignSpace()
{
    auto view = show(QStringLiteral("chatwindow.qml"));
    QObject* root = view->rootObject();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("chatwindow"));
    // 45 cells.
    QCOMPARE(root->findChildren<QQuickItem*>(QStringLiteral("button")).size(), 45);
    // Shown at half the design size.
    const auto rectOf = [&](int id) {
        QQuickItem* c = cell(root, id);
        return c ? QRectF(c->x(), c->y(), c->width(), c->height()) : QRectF();
    };
    // The letter grid starts at x 297.5 with a pitch of 72.5, which is 145 design pixels. Cell 44,
    // eight columns and five rows in, therefore sits at 297.5 + 7 * 72.5 across and 165 + 4 * 72.5
    // down.
    QCOMPARE(rectOf(0), QRectF(42.5, 165, 132.5, 50));
    QCOMPARE(rectOf(36), QRectF(42.5, 455, 132.5, 50));
    QCOMPARE(rectOf(1), QRectF(297.5, 165, 50, 50));
    QCOMPARE(rectOf(44), QRectF(297.5 + 72.5 * 7, 165 + 72.5 * 4, 50, 50));
    // Cell 27's caption spans two lines.
    QCOMPARE(call(root, "getBtnText", {27}).toString(), QStringLiteral("ДОБАВИТЬ\nВ ЗАМЕТКИ"));

    call(root, "setBtn", {1, QStringLiteral("А"), QString(), 0});
    QCOMPARE(call(root, "getBtnText", {1}).toString(), QStringLiteral("А"));
    // Rich text goes in, and the markup is stripped with &lt; decoded, leaving 2<3: three
    // characters, with the cursor placed at the end.
    call(root, "setInputText", {QStringLiteral("<body>2&lt;3</body>")});
    QObject* input = root->findChild<QObject*>(QStringLiteral("inputField"));
    QVERIFY(input);
    QCOMPARE(input->property("length").toInt(), 3);
    QCOMPARE(input->property("cursorPosition").toInt(), 3);
}

void TestScreenQml::chatKeyboardRenumbersTheNumbersPage()
{
    auto view = show(QStringLiteral("chatwindow.qml"));
    QObject* root = view->rootObject();
    const QList<KeyboardButtonInfo> table = KeyboardLayouts().numericKeyboard(0);
    call(root, "enableAllBtn");
    for (int i = 0; i < table.size(); ++i)
        call(root, "setBtn", {i, table.at(i).text, table.at(i).picture, table.at(i).state});
    // recalculateBtnIds numbers the enabled cells from 0 and gives the others a negative id. The
    // numbers page leaves 30 selectable cells, so id 29 is enabled and id 30 is not.
    call(root, "recalculateBtnIds");
    int selectable = 0;
    for (QQuickItem* c : root->findChildren<QQuickItem*>(QStringLiteral("button")))
        selectable += c->property("buttonId").toInt() >= 0 ? 1 : 0;
    QCOMPARE(selectable, 30);
    QVERIFY(call(root, "buttonIsEnabled", {29}).toBool());
    QVERIFY(!call(root, "buttonIsEnabled", {30}).toBool());
    // After renumbering, ids 4 and 11 point at the smiley cells of the numbers page.
    QCOMPARE(cell(root, 4)->property("pictureNormal").toString(), QStringLiteral("qrc:/PICTURES/smile_1.svg"));
    QCOMPARE(cell(root, 11)->property("pictureNormal").toString(), QStringLiteral("qrc:/PICTURES/smile_4.svg"));

    // Back to the letters: every cell again, ids in creation order.
    call(root, "enableAllBtn");
    call(root, "recalculateBtnIds");
    QVERIFY(call(root, "buttonIsEnabled", {44}).toBool());
}

void TestScreenQml::chatKeyboardTakesTheLongStylingForms()
{
    auto view = show(QStringLiteral("chatwindow.qml"));
    QObject* root = view->rootObject();
    WorkScheme s = testScheme();
    s.m_BackgroundColorChatWindow = 0xFFE0E0C0;
    s.m_TextColorInChatWindow = 0xFF300000;
    s.m_ColorChatWindowBorder = 0xFF00C0C0;
    s.m_CellShowBorderWidth = 9;
    s.m_TextSzInCellFast = 17;
    // The long chat styling form takes the screen's scheme together with the extra 0 argument.
    styleChatScreen(s, root, 0);
    // The window background still comes from the main window colour, while the text window takes
    // the chat window fields.
    QCOMPARE(colourOf(root, "color"), QStringLiteral("#204060"));
    QCOMPARE(colourOf(root, "textWindowBackground"), QStringLiteral("#E0E0C0"));
    QCOMPARE(colourOf(root, "textWindowText"), QStringLiteral("#300000"));
    QCOMPARE(colourOf(root, "textWindowBorder"), QStringLiteral("#00C0C0"));
    QCOMPARE(colourOf(cell(root, 5), "backgroundNormal"), QStringLiteral("#102030"));
    // The show border uses the scheme's flashed border colour together with its own show border
    // width of 9.
    QCOMPARE(colourOf(cell(root, 5), "borderShow"), QStringLiteral("#00A000"));
    QCOMPARE(cell(root, 5)->property("borderShowWidth").toInt(), 9);
    // Cell 5 takes m_TextSzInCell of 40 and cell 9 the fast size of 17. Cell 38 keeps 60, which
    // comes from neither field set here.
    QCOMPARE(cell(root, 5)->property("textSize").toInt(), 40);
    QCOMPARE(cell(root, 9)->property("textSize").toInt(), 17);
    QCOMPARE(cell(root, 38)->property("textSize").toInt(), 60);
}

void TestScreenQml::chatKeyboardScreenshotShowsTheSchemesColours()
{
    const QString outDir = qEnvironmentVariable("SENNOVARA_SCREENSHOT_DIR");
    auto view = show(QStringLiteral("chatwindow.qml"), QSize(1280, 720));
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QObject* root = view->rootObject();
    const QList<KeyboardButtonInfo> table = KeyboardLayouts().mainKeyboard(0);
    call(root, "enableAllBtn");
    // Renumbering after enabling everything makes ids follow the creation order, so table entry i
    // reaches cell i.
    call(root, "recalculateBtnIds");
    for (int i = 0; i < table.size(); ++i)
        call(root, "setBtn", {i, table.at(i).text, table.at(i).picture, table.at(i).state});
    WorkScheme s = testScheme();
    s.m_BackgroundColorChatWindow = 0xFFE0E0C0;
    s.m_ColorChatWindowBorder = 0xFF00C0C0;
    styleChatScreen(s, root, 0);
    call(root, "setInputText", {QStringLiteral("<body>ПРИВЕТ</body>")});
    call(root, "flashBtn", {1});
    QImage shot;
    const auto pixelBeside = [&](int id) {
        QQuickItem* c = cell(root, id);
        // Inside the border, short of the caption and picture.
        const QPointF p = c->mapToScene(QPointF(c->width() * 0.1, c->height() * 0.5));
        return ColorToHexString(shot.pixelColor(p.toPoint()));
    };
    // Retried until the flashed cell 1 shows the flashed background.
    QTRY_COMPARE_WITH_TIMEOUT((shot = grab(*view), pixelBeside(1)), QStringLiteral("#F0E0D0"), 5000);
    if (!outDir.isEmpty())
        shot.save(outDir + QStringLiteral("/chatwindow.png"));
    QCOMPARE(ColorToHexString(shot.pixelColor(view->width() / 2, 2)), QStringLiteral("#204060"));
    QCOMPARE(pixelBeside(0), QStringLiteral("#102030"));
    QCOMPARE(pixelBeside(43), QStringLiteral("#102030"));
    // Inside the input and history windows, away from their text.
    const double k = 1280.0 / 1920.0;
    // Points inside the input window and the history window show the chat window background, and x
    // 31 falls on the text window's border.
    QCOMPARE(ColorToHexString(shot.pixelColor(qRound(860 * k), qRound(240 * k))), QStringLiteral("#E0E0C0"));
    QCOMPARE(ColorToHexString(shot.pixelColor(qRound(1880 * k), qRound(240 * k))), QStringLiteral("#E0E0C0"));
    QCOMPARE(ColorToHexString(shot.pixelColor(qRound(31 * k), qRound(150 * k))), QStringLiteral("#00C0C0"));
}

namespace {

// Finds a sector by its buttonId among the children named piePiece; null when no sector has that
// id.
QQuickItem* sector(QObject* root, int id)
{
    for (QQuickItem* p : root->findChildren<QQuickItem*>(QStringLiteral("piePiece"))) {
        if (p->property("buttonId").toInt() == id)
            return p;
    }
    return nullptr;
}

// The sectors' rest and flashed positions in design units.
constexpr int SectorRest[8][2] = {{0, 165}, {-5, 165}, {-5, 160}, {-5, 155}, {0, 155}, {5, 155}, {5, 160}, {5, 165}};
// Sector 0 moves 50 design units down when flashed and sector 4 moves 50 up. Sectors 2 and 6 move
// out to the left and right, and the rest move along their diagonals.
constexpr int SectorFlashed[8][2] = {{0, 215}, {-30, 190}, {-55, 160}, {-30, 130},
                                     {0, 105}, {30, 130}, {55, 160}, {30, 190}};

} // namespace

void TestScreenQml::sectorKeyboardMovesAFlashedSectorOutAndBack_data()
{
    QTest::addColumn<int>("id");
    // One row per sector, named by its id.
    for (int id = 0; id < 8; ++id)
        QTest::newRow(qPrintable(QString::number(id))) << id;
}

void TestScreenQml::sectorKeyboardMovesAFlashedSectorOutAndBack()
{
    QFETCH(int, id);
    auto view = show(QStringLiteral("chatpiewindow.qml"));
    QObject* root = view->rootObject();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("chatpiewindow"));
    QCOMPARE(root->findChildren<QQuickItem*>(QStringLiteral("piePiece")).size(), 8);
    QQuickItem* piece = sector(root, id);
    QVERIFY(piece);
    // Shown at half the design size.
    QCOMPARE(piece->width(), 960.0);
    QCOMPARE(piece->height(), 305.0);
    QCOMPARE(QPointF(piece->x(), piece->y()), QPointF(SectorRest[id][0] / 2.0, SectorRest[id][1] / 2.0));

    call(root, "flashBtn", {id});
    QCOMPARE(piece->property("state").toString(), QStringLiteral("FLASH"));
    // The move is animated, so the position is polled until it reaches the flashed offset.
    QTRY_COMPARE(QPointF(piece->x(), piece->y()), QPointF(SectorFlashed[id][0] / 2.0, SectorFlashed[id][1] / 2.0));
    // Flashing one sector leaves every other sector unlit.
    int lit = 0;
    for (QQuickItem* p : root->findChildren<QQuickItem*>(QStringLiteral("piePiece")))
        lit += p->property("buttonState").toInt() == 1 ? 1 : 0;
    QCOMPARE(lit, 1);
    call(root, "unFlashAllBtns");
    QCOMPARE(piece->property("state").toString(), QStringLiteral("NORMAL"));
    // Unflashing brings the sector back to its rest offset, again over time.
    QTRY_COMPARE(QPointF(piece->x(), piece->y()), QPointF(SectorRest[id][0] / 2.0, SectorRest[id][1] / 2.0));

    // A disabled sector stays where it is.
    call(root, "setBtn", {id, QStringLiteral("X"), QString(), 2});
    call(root, "flashBtn", {id});
    QCOMPARE(piece->property("state").toString(), QStringLiteral("DISABLE"));
    QCOMPARE(call(root, "getBtnText", {id}).toString(), QStringLiteral("X"));
}

void TestScreenQml::sectorKeyboardScreenshotShowsTheSchemesColours()
{
    const QString outDir = qEnvironmentVariable("SENNOVARA_SCREENSHOT_DIR");
    auto view = show(QStringLiteral("chatpiewindow.qml"), QSize(1280, 720));
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QObject* root = view->rootObject();
    const QList<KeyboardButtonInfo> table = KeyboardLayouts().letterGroupPage(0, 0);
    call(root, "enableAllBtn");
    for (int i = 0; i < table.size(); ++i)
        call(root, "setBtn", {i, table.at(i).text, table.at(i).picture, table.at(i).state});
    WorkScheme s = testScheme();
    s.m_BackgroundColorChatWindow = 0xFFE0E0C0;
    s.m_ColorChatWindowBorder = 0xFF00C0C0;
    styleChatPieScreen(s, root);
    call(root, "setInputText", {QStringLiteral("<body>ПРИВЕТ</body>")});
    call(root, "flashBtn", {4});
    const double k = 1280.0 / 1920.0;
    QImage shot;
    // On the sector's axis, between the apex and the caption.
    const auto insideSector = [&](int id) {
        QQuickItem* p = sector(root, id);
        // Angles step by 45 degrees per sector. The sample point lies 80 design units from the
        // apex at (960, 305) along the sector's axis: (960, 385) for sector 0 and (960, 225) for
        // sector 4, each then scaled by k.
        const double angle = M_PI / 4 * id;
        const QPointF local((960 - 80 * std::sin(angle)) * k, (305 + 80 * std::cos(angle)) * k);
        return ColorToHexString(shot.pixelColor(p->mapToScene(local).toPoint()));
    };
    QTRY_COMPARE_WITH_TIMEOUT((shot = grab(*view), insideSector(4)), QStringLiteral("#F0E0D0"), 5000);
    // Also waits for the flashed sector to finish its move: y reaches 105 * k, which is 70.
    QTRY_COMPARE_WITH_TIMEOUT((shot = grab(*view), sector(root, 4)->y()), SectorFlashed[4][1] * k, 5000);
    if (!outDir.isEmpty())
        shot.save(outDir + QStringLiteral("/chatpiewindow.png"));
    // The unflashed sectors sampled here show the normal cell background.
    for (int id : {0, 2, 6, 7})
        QCOMPARE(insideSector(id), QStringLiteral("#102030"));
    QCOMPARE(ColorToHexString(shot.pixelColor(view->width() / 2, 2)), QStringLiteral("#204060"));
    // The history window, away from its text and from the up-right sector's reach.
    QCOMPARE(ColorToHexString(shot.pixelColor(qRound(1880 * k), qRound(45 * k))), QStringLiteral("#E0E0C0"));
    // Sector captions take the scheme's text size and normal sign colour.
    QCOMPARE(sector(root, 1)->property("textSize").toInt(), 40);
    QCOMPARE(colourOf(sector(root, 1), "textNormal"), QStringLiteral("#FFFF00"));
}

void TestScreenQml::threeKeyboardsPlaceTheirBlocksAndKeepGreyedCaptions()
{
    auto view = show(QStringLiteral("threekeybchatwindow.qml"));
    QObject* root = view->rootObject();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("threekeybchatwindow"));
    // 65 cells.
    QCOMPARE(root->findChildren<QQuickItem*>(QStringLiteral("button")).size(), 65);
    const auto rectOf = [&](int id) {
        QQuickItem* c = cell(root, id);
        return c ? QRectF(c->x(), c->y(), c->width(), c->height()) : QRectF();
    };
    // Shown at half the design size; blocks of 4, 4 and 5 columns with their gaps.
    QCOMPARE(rectOf(0), QRectF(25, 135, 50, 50));
    // Each block gap adds 130 design pixels. Cell 4 is at 25 + 4 * 60 + 65 = 330 and cell 8 at 25
    // + 8 * 60 + 130 = 635.
    QCOMPARE(rectOf(4), QRectF(330, 135, 50, 50));
    QCOMPARE(rectOf(8), QRectF(635, 135, 50, 50));
    QCOMPARE(rectOf(64), QRectF(875, 405, 50, 50));

    const KeyboardLayouts layouts;
    // Enables every cell, fills it from the table and then renumbers, the same sequence a page
    // change goes through.
    const auto fill = [&](const QList<KeyboardButtonInfo>& table) {
        call(root, "enableAllBtn");
        for (int i = 0; i < table.size(); ++i)
            call(root, "setBtn", {i, table.at(i).text, table.at(i).picture, table.at(i).state});
        call(root, "recalculateBtnIds");
    };
    // Pages are filled in the order 3, 1 and then 2. After the last pass, 20 cells stay
    // selectable, with id 0 showing О and id 19 showing К3.
    fill(layouts.threeKeyboardPage3(0));
    fill(layouts.threeKeyboardPage1(0));
    fill(layouts.threeKeyboardPage2(0));
    QStringList firstRow;
    int selectable = 0;
    for (QQuickItem* c : root->findChildren<QQuickItem*>(QStringLiteral("button"))) {
        // Cells at y 135 form the first row, read in creation order across all three blocks.
        if (c->y() == 135)
            firstRow << c->property("text").toString();
        selectable += c->property("buttonId").toInt() >= 0 ? 1 : 0;
    }
    QCOMPARE(firstRow, (QStringList{"Ы", "Ь", "З", "Б", "О", "А", "Е", "И", "Щ", "Ф", "Э", "Ъ", "0"}));
    QCOMPARE(selectable, 20);
    QCOMPARE(call(root, "getBtnText", {0}).toString(), QStringLiteral("О"));
    QCOMPARE(call(root, "getBtnText", {19}).toString(), QStringLiteral("К3"));
}

void TestScreenQml::threeKeyboardsScreenshotShowsTheSchemesColours()
{
    const QString outDir = qEnvironmentVariable("SENNOVARA_SCREENSHOT_DIR");
    auto view = show(QStringLiteral("threekeybchatwindow.qml"), QSize(1280, 720));
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QObject* root = view->rootObject();
    const KeyboardLayouts layouts;
    for (const QList<KeyboardButtonInfo>& table :
         {layouts.threeKeyboardPage3(0), layouts.threeKeyboardPage1(0), layouts.threeKeyboardPage2(0)}) {
        call(root, "enableAllBtn");
        for (int i = 0; i < table.size(); ++i)
            call(root, "setBtn", {i, table.at(i).text, table.at(i).picture, table.at(i).state});
        call(root, "recalculateBtnIds");
    }
    WorkScheme s = testScheme();
    s.m_BackgroundColorChatWindow = 0xFFE0E0C0;
    s.m_ColorChatWindowBorder = 0xFF00C0C0;
    // Three-keyboard styling applies the scheme's cell, window and chat window colours.
    styleThreeKeyboardScreen(s, root);
    call(root, "setInputText", {QStringLiteral("<body>ПРИВЕТ</body>")});
    call(root, "flashBtn", {5});
    const double k = 1280.0 / 1920.0;
    QImage shot;
    // Inside the cell of the design grid, short of its caption.
    const auto pixelAt = [&](int row, int column) {
        // Columns 4 to 7 sit after one block gap and columns 8 to 12 after two. For row 1 and
        // column 5, the point is (50 + 600 + 130 + 15) * k = 530 across and (270 + 135 + 50) * k =
        // 303 down.
        const int gap = column >= 8 ? 260 : (column >= 4 ? 130 : 0);
        return ColorToHexString(
            shot.pixelColor(qRound((50 + 120 * column + gap + 15) * k), qRound((270 + 135 * row + 50) * k)));
    };
    // Retried until flashed cell 5 in row 1 shows the flashed background.
    QTRY_COMPARE_WITH_TIMEOUT((shot = grab(*view), pixelAt(1, 5)), QStringLiteral("#F0E0D0"), 5000);
    if (!outDir.isEmpty())
        shot.save(outDir + QStringLiteral("/threekeybchatwindow.png"));
    QCOMPARE(pixelAt(0, 4), QStringLiteral("#102030"));
    // The corner cells (0, 0) and (4, 12) show the disabled background on the final page.
    QCOMPARE(pixelAt(0, 0), QStringLiteral("#708090"));
    QCOMPARE(pixelAt(4, 12), QStringLiteral("#708090"));
    QCOMPARE(ColorToHexString(shot.pixelColor(view->width() / 2, 2)), QStringLiteral("#204060"));
    // The first point shows the chat window background, and x 56 falls on the text window's
    // border.
    QCOMPARE(ColorToHexString(shot.pixelColor(qRound(1000 * k), qRound(200 * k))), QStringLiteral("#E0E0C0"));
    QCOMPARE(ColorToHexString(shot.pixelColor(qRound(56 * k), qRound(150 * k))), QStringLiteral("#00C0C0"));
}

// A full GUI application is needed, since the tests show windows, render them and click in them.
QTEST_MAIN(TestScreenQml)
#include "tst_screenqml.moc"
