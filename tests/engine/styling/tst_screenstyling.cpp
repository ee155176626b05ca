/*
 * Checks that the screen stylers push a WorkScheme's colours, sizes and flash picture into a
 * screen's QML root as an exact, ordered list of method calls. A recording root turns each call
 * into 'name(type:value, ...)' text. A scheme with a distinct value in every field makes any
 * misplaced field show, and expectedCalls builds the sequence each layout should produce. The
 * tests cover the window-id dispatch, the direct per-layout functions, ids that style nothing, a
 * null root, the flash-picture arguments, per-page special sizes, a root lacking methods, and
 * unchecked values.
 */
#include "common/config/WorkScheme.h"
#include "engine/styling/ScreenStyling.h"

#include <QtTest>

namespace {

// Writes a variant as its type name, a colon and its text. For example, a QString '#000001'
// becomes 'QString:#000001' and an int 3 becomes 'int:3', so the tests check types as well as
// values.
QString describe(const QVariant& v)
{
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
}

// Joins the described arguments into 'name(a, b)', so one string pins down the method, the
// argument count, the types and the order.
QString call(const char* name, const QVariantList& args)
{
    QStringList parts;
    for (const QVariant& a : args)
        parts << describe(a);
    return QString::fromLatin1(name) + QLatin1Char('(') + parts.join(QLatin1String(", "))
           + QLatin1Char(')');
}

} // namespace

// Stands in for a screen's QML root: offers every styling function in every form and records
// each call with the type and value of its arguments, in order.
class RecordingRoot : public QObject
{
    Q_OBJECT
public:
    // Every call received, in the order it arrived.
    QStringList calls;

// Records the call and returns an empty QVariant. The overloads differ only in argument count, so
// the record shows which arity each styler chose.
#define REC(name, ...) calls << call(#name, {__VA_ARGS__}); return QVariant()
    Q_INVOKABLE QVariant setWindowParams(QVariant a) { REC(setWindowParams, a); }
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

// A screen whose QML lacks the image colours, as the sector keyboard's does.
class RootWithoutImageColors : public QObject
{
    Q_OBJECT
public:
    // This root offers only these two methods, so any other call a styler makes finds no target
    // and leaves no record.
    QStringList calls;
    Q_INVOKABLE QVariant setWindowParams(QVariant a) { calls << call("setWindowParams", {a}); return {}; }
    Q_INVOKABLE QVariant setFlashImageForButtons(QVariant a, QVariant b, QVariant c, QVariant d, QVariant e)
    {
        calls << call("setFlashImageForButtons", {a, b, c, d, e});
        return {};
    }
};

class TestScreenStyling : public QObject
{
    Q_OBJECT

private slots:
    void eachWindowGetsItsLayoutsCallsInOrder_data();
    void eachWindowGetsItsLayoutsCallsInOrder();
    void directLayoutFunctionsMatchTheDispatch_data();
    void directLayoutFunctionsMatchTheDispatch();
    void windowsLeftOutStyleNothing_data();
    void windowsLeftOutStyleNothing();
    void nullRootIsSkipped();
    void flashPictureArguments_data();
    void flashPictureArguments();
    void chatKeyboardSpecialSizesPerPage_data();
    void chatKeyboardSpecialSizesPerPage();
    void missingQmlFunctionDoesNotStopTheRest();
    void unrangedValuesReachQmlUnchanged();
};

namespace {

// Every read field distinct, so a value sent in the wrong place shows.
WorkScheme distinctScheme()
{
    WorkScheme s;
    // Colours are opaque and their low byte counts up, so the expected strings read #000001,
    // #000002 and so on, with 0x10 and 0x11 following 0x0F.
    s.m_BackgroundColorMainWindow = 0xFF000001;
    s.m_BackgroundColorChatWindow = 0xFF000002;
    s.m_TextColorInChatWindow = 0xFF000003;
    s.m_TextToDelColorInChatWindow = 0xFF000004;
    s.m_CellColorAtNormal = 0xFF000005;
    s.m_CellColorAtFlash = 0xFF000006;
    s.m_CellColorAtDisable = 0xFF000007;
    s.m_SignColorAtNormal = 0xFF000008;
    s.m_SignColorAtFlash = 0xFF000009;
    s.m_SignColorAtDisable = 0xFF00000A;
    s.m_CellBorderColor = 0xFF00000B;
    s.m_CellBorderColorFlash = 0xFF00000C;
    s.m_CellBorderColorDisable = 0xFF00000D;
    s.m_TextColorInDialog = 0xFF00000E;
    s.m_ColorOverlayFlashPicture = 0xFF00000F;
    s.m_ColorChatWindowBorder = 0xFF000010;
    s.m_CellShowBorderColor = 0xFF000011;
    // Widths and text sizes are distinct small numbers, for the same reason as the colours.
    s.m_CellBorderWidth = 3;
    s.m_CellShowBorderWidth = 7;
    s.m_TextSzInCell = 31;
    s.m_Text2SzInCell = 32;
    s.m_Text3SzInCell = 33;
    s.m_TextSzInCellFast = 21;
    s.m_UseFlashPicture = 1;
    // Expected to reach QML with a 'file:' prefix.
    s.m_StimulPicture = QStringLiteral("/pics/star.png");
    // A percentage: 50 is expected to arrive as the double 0.5.
    s.m_FlashPictureOverlayOpacity = 50;
    s.m_FlashPictureMargins = 9;
    return s;
}

// Selects the setButtonBorder form. Short sends three colours and one width. ShowIsFlash repeats
// the flash border colour as a fourth colour, and ShowIsDemo sends the show border colour there
// instead; both of these add a second width.
enum Border { Short, ShowIsFlash, ShowIsDemo };
// The first argument of setButtonTextSz: the cell size, the fast size, or, for None, no
// setButtonTextSz call at all.
enum FirstSize { Cell, Quick, None };

// The calls of the distinct scheme for one row of the layouts' table.
QStringList expectedCalls(bool threeWindowParams, bool fourBackgrounds, bool transparentImages,
                          Border border, FirstSize firstSize, int specialPage = -1)
{
    QStringList c;
    // The one-argument form carries only the main window background; the three-argument form adds
    // the chat background and the chat text colour.
    if (threeWindowParams)
        c << "setWindowParams(QString:#000001, QString:#000002, QString:#000003)";
    else
        c << "setWindowParams(QString:#000001)";
    // The fourth background is the chat window border colour, 0x10.
    if (fourBackgrounds)
        c << "setButtonBackground(QString:#000005, QString:#000006, QString:#000007, QString:#000010)";
    else
        c << "setButtonBackground(QString:#000005, QString:#000006, QString:#000007)";
    c << "setButtonTextColors(QString:#000008, QString:#000009, QString:#00000A)";
    // Picture screens send 'transparent' for all three image colours instead of the sign colours.
    if (transparentImages)
        c << "setButtonImageColors(QString:transparent, QString:transparent, QString:transparent)";
    else
        c << "setButtonImageColors(QString:#000008, QString:#000009, QString:#00000A)";
    if (border == Short)
        c << "setButtonBorder(QString:#00000B, QString:#00000C, QString:#00000D, int:3)";
    else if (border == ShowIsFlash)
        c << "setButtonBorder(QString:#00000B, QString:#00000C, QString:#00000D, QString:#00000C, int:3, int:7)";
    else
        c << "setButtonBorder(QString:#00000B, QString:#00000C, QString:#00000D, QString:#000011, int:3, int:7)";
    if (firstSize == Cell)
        c << "setButtonTextSz(int:31, int:32, int:33)";
    else if (firstSize == Quick)
        c << "setButtonTextSz(int:21, int:32, int:33)";
    // These three calls close every layout, ahead of any special sizes. The dialog text colour
    // goes to both text setters.
    c << "setDialogTextColor(QString:#00000E)"
      << "setUnreadnotificationTextColor(QString:#00000E)"
      << "setFlashImageForButtons(int:1, QString:file:/pics/star.png, QString:#00000F, double:0.5, int:9)";
    // Each special-size call carries a button id and its size, then the second and third cell text
    // sizes, 32 and 33.
    const auto special = [&c](int id, int size) {
        c << QStringLiteral("setButtonSpecialTextSz(int:%1, int:%2, int:32, int:33)").arg(id).arg(size);
    };
    // Letters page: ids 0, 9, 18, 27 and 36 take the fast size 21, ids 38 and 39 take 51, and id
    // 40 takes 46, giving eight calls.
    if (specialPage == 0) {
        for (int id : {0, 9, 18, 27, 36})
            special(id, 21);
        special(38, 51);
        special(39, 51);
        special(40, 46);
    } else if (specialPage == 1) {
        // Numbers page: six ids, all at size 46.
        for (int id : {3, 9, 15, 24, 25, 26})
            special(id, 46);
    }
    return c;
}

// Chat keyboard: the long forms throughout, with the flash border colour shown again and the
// special sizes of the given page.
QStringList chatLayout(int page) { return expectedCalls(true, true, false, ShowIsFlash, Cell, page); }
QStringList startLayout() { return expectedCalls(false, false, false, Short, Cell); }
QStringList contactsLayout() { return expectedCalls(false, false, false, Short, None); }
QStringList listLayout() { return expectedCalls(true, true, false, Short, Quick); }
QStringList threeKeyboardLayout() { return expectedCalls(true, true, false, Short, Cell); }
// The chat preview always gets page 0's special sizes, so window 6's row with page 1 still expects
// them.
QStringList chatPreviewLayout() { return expectedCalls(true, true, false, ShowIsDemo, Cell, 0); }
QStringList pieLayout() { return expectedCalls(true, true, false, ShowIsFlash, Cell); }
QStringList piePreviewLayout() { return expectedCalls(true, true, false, ShowIsDemo, Cell); }
// Only this layout sends transparent image colours.
QStringList pictureLayout() { return expectedCalls(true, true, true, ShowIsDemo, Cell); }
QStringList memoryLayout() { return expectedCalls(true, true, false, ShowIsDemo, Quick); }

} // namespace

void TestScreenStyling::eachWindowGetsItsLayoutsCallsInOrder_data()
{
    QTest::addColumn<int>("windowId");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("expected");
    // Each row names a window id and its screen; windows that share a layout expect identical call
    // lists.
    QTest::newRow("0 chat letters") << 0 << 0 << chatLayout(0);
    QTest::newRow("0 chat numbers") << 0 << 1 << chatLayout(1);
    QTest::newRow("20 notebook keyboard") << 20 << 0 << chatLayout(0);
    QTest::newRow("1 start") << 1 << 0 << startLayout();
    QTest::newRow("18 pause") << 18 << 0 << startLayout();
    QTest::newRow("2 main menu") << 2 << 0 << startLayout();
    QTest::newRow("13 game start") << 13 << 0 << startLayout();
    QTest::newRow("3 contacts") << 3 << 0 << contactsLayout();
    QTest::newRow("10 news feeds") << 10 << 0 << contactsLayout();
    QTest::newRow("4 history") << 4 << 0 << listLayout();
    QTest::newRow("11 news") << 11 << 0 << listLayout();
    QTest::newRow("19 notes") << 19 << 0 << listLayout();
    QTest::newRow("22 memory records") << 22 << 0 << listLayout();
    QTest::newRow("5 three keyboards") << 5 << 0 << threeKeyboardLayout();
    QTest::newRow("6 chat preview, page ignored") << 6 << 1 << chatPreviewLayout();
    QTest::newRow("7 sector keyboard") << 7 << 0 << pieLayout();
    QTest::newRow("16 body scheme") << 16 << 0 << pieLayout();
    QTest::newRow("8 sector preview") << 8 << 0 << piePreviewLayout();
    QTest::newRow("12 custom") << 12 << 0 << pictureLayout();
    QTest::newRow("14 game level") << 14 << 0 << pictureLayout();
    QTest::newRow("17 detailed body scheme") << 17 << 0 << pictureLayout();
    QTest::newRow("21 memory board") << 21 << 0 << memoryLayout();
}

void TestScreenStyling::eachWindowGetsItsLayoutsCallsInOrder()
{
    QFETCH(int, windowId);
    QFETCH(int, page);
    QFETCH(QStringList, expected);
    RecordingRoot root;
    // page changes only the chat keyboard's calls; the other windows ignore it.
    applyWorkSchemeToScreen(windowId, distinctScheme(), &root, page);
    QCOMPARE(root.calls, expected);
}

void TestScreenStyling::directLayoutFunctionsMatchTheDispatch_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("styleStartScreen") << 0 << startLayout();
    QTest::newRow("styleMainMenuScreen") << 1 << startLayout();
    QTest::newRow("styleListScreen") << 2 << listLayout();
    QTest::newRow("styleMemoryGameScreen") << 3 << memoryLayout();
    QTest::newRow("stylePictureScreen") << 4 << pictureLayout();
    QTest::newRow("styleChatPieScreen") << 5 << pieLayout();
}

void TestScreenStyling::directLayoutFunctionsMatchTheDispatch()
{
    QFETCH(int, layout);
    QFETCH(QStringList, expected);
    RecordingRoot root;
    const WorkScheme s = distinctScheme();
    // Each direct styling function must produce the same calls as the dispatch does for its
    // windows; styleMainMenuScreen matches the start layout.
    switch (layout) {
    case 0: styleStartScreen(s, &root); break;
    case 1: styleMainMenuScreen(s, &root); break;
    case 2: styleListScreen(s, &root); break;
    case 3: styleMemoryGameScreen(s, &root); break;
    case 4: stylePictureScreen(s, &root); break;
    case 5: styleChatPieScreen(s, &root); break;
    }
    QCOMPARE(root.calls, expected);
}

void TestScreenStyling::windowsLeftOutStyleNothing_data()
{
    QTest::addColumn<int>("windowId");
    // Ids that no layout claims, both inside and outside the used range, must produce no calls at
    // all.
    QTest::newRow("9 sector keyboard shown again") << 9;
    QTest::newRow("15 browser") << 15;
    QTest::newRow("23 memory start") << 23;
    QTest::newRow("-1") << -1;
    QTest::newRow("24") << 24;
    // The most negative int.
    QTest::newRow("very negative") << int(0x80000000);
}

void TestScreenStyling::windowsLeftOutStyleNothing()
{
    QFETCH(int, windowId);
    RecordingRoot root;
    applyWorkSchemeToScreen(windowId, distinctScheme(), &root, 0);
    QVERIFY(root.calls.isEmpty());
}

void TestScreenStyling::nullRootIsSkipped()
{
    // Passes if neither call crashes; there is nothing to compare.
    applyWorkSchemeToScreen(1, distinctScheme(), nullptr, 0);
    styleStartScreen(distinctScheme(), nullptr);
}

void TestScreenStyling::flashPictureArguments_data()
{
    QTest::addColumn<int>("use");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no opacity") << 1 << "a.png" << 0
        << "setFlashImageForButtons(int:1, QString:file:a.png, QString:#00000F, double:0, int:9)";
    QTest::newRow("37 percent") << 1 << "a.png" << 37
        << "setFlashImageForButtons(int:1, QString:file:a.png, QString:#00000F, double:0.37, int:9)";
    QTest::newRow("full opacity") << 1 << "a.png" << 100
        << "setFlashImageForButtons(int:1, QString:file:a.png, QString:#00000F, double:1, int:9)";
    // A use flag of 2 is expected to be sent as 1.
    QTest::newRow("flag 2 sent as 1") << 2 << "a.png" << 50
        << "setFlashImageForButtons(int:1, QString:file:a.png, QString:#00000F, double:0.5, int:9)";
    // With no stored path, the provider's first contact image is sent instead of a file: url.
    QTest::newRow("empty path uses the default contact picture") << 1 << "" << 50
        << "setFlashImageForButtons(int:1, QString:image://contactsimageprovider/0, QString:#00000F, double:0.5, int:9)";
    QTest::newRow("path kept exactly as stored") << 1 << "C:\\pics/star one.png" << 50
        << "setFlashImageForButtons(int:1, QString:file:C:\\pics/star one.png, QString:#00000F, double:0.5, int:9)";
    // With the flash picture off, an empty path is not replaced, so only 'file:' is sent.
    QTest::newRow("off with empty path") << 0 << "" << 50
        << "setFlashImageForButtons(int:0, QString:file:, QString:#00000F, double:0.5, int:9)";
    QTest::newRow("off with a path") << 0 << "b.png" << 50
        << "setFlashImageForButtons(int:0, QString:file:b.png, QString:#00000F, double:0.5, int:9)";
}

void TestScreenStyling::flashPictureArguments()
{
    QFETCH(int, use);
    QFETCH(QString, path);
    QFETCH(int, opacity);
    QFETCH(QString, expected);
    WorkScheme s = distinctScheme();
    s.m_UseFlashPicture = use;
    s.m_StimulPicture = path;
    s.m_FlashPictureOverlayOpacity = opacity;
    RecordingRoot root;
    styleMainMenuScreen(s, &root);
    // The flash call is index 8 in the start layout, which styleMainMenuScreen produces; value()
    // gives an empty string if fewer calls arrived.
    QCOMPARE(root.calls.value(8), expected);
}

void TestScreenStyling::chatKeyboardSpecialSizesPerPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("specialCalls");
    QTest::newRow("letters") << 0 << 8;
    QTest::newRow("numbers") << 1 << 6;
    QTest::newRow("other page") << 2 << 0;
}

void TestScreenStyling::chatKeyboardSpecialSizesPerPage()
{
    QFETCH(int, page);
    QFETCH(int, specialCalls);
    RecordingRoot root;
    styleChatScreen(distinctScheme(), &root, page);
    // Nine layout calls plus the page's special sizes: 8 on letters, 6 on numbers and none on any
    // other page.
    QCOMPARE(root.calls.size(), 9 + specialCalls);
    QCOMPARE(root.calls.filter(QStringLiteral("setButtonSpecialTextSz")).size(), specialCalls);
}

void TestScreenStyling::missingQmlFunctionDoesNotStopTheRest()
{
    RootWithoutImageColors root;
    styleStartScreen(distinctScheme(), &root);
    // Calls to absent methods are skipped without stopping the styler, so only this root's two
    // methods are recorded, with the flash call last.
    QCOMPARE(root.calls.size(), 2);
    QVERIFY(root.calls.last().startsWith(QLatin1String("setFlashImageForButtons(")));
}

void TestScreenStyling::unrangedValuesReachQmlUnchanged()
{
    WorkScheme s = distinctScheme();
    // A negative width and a negative size must be passed on as they are.
    s.m_CellBorderWidth = -4;
    s.m_TextSzInCell = -1;
    RecordingRoot root;
    styleStartScreen(s, &root);
    // Index 4 is the border call and index 5 the text-size call in the start layout.
    QCOMPARE(root.calls.value(4),
             QStringLiteral("setButtonBorder(QString:#00000B, QString:#00000C, QString:#00000D, int:-4)"));
    QCOMPARE(root.calls.value(5), QStringLiteral("setButtonTextSz(int:-1, int:32, int:33)"));
}

QTEST_GUILESS_MAIN(TestScreenStyling)
#include "tst_screenstyling.moc"
