/*
 * Checks how CustomScreenDocument writes and reads the custom-screen XML. The frame of
 * CustomScreenInfo settings sits on the data root element, the CCustomButton records are child
 * elements, and read fills a problems list on errors. The helpers write a document into an
 * in-memory QBuffer and read bytes into a new document whose frame is preset, so attributes the
 * input lacks show up as values left untouched. The cases pin the exact written bytes and a
 * write-read round trip. They then test each frame and button attribute rule, unknown root
 * attributes carried through, partial results after an XML error, unopenable devices, opacity
 * parsing and QVariant registration.
 */
#include "common/config/CustomScreenXml.h"

#include <QBuffer>
#include <QtTest>

// The custom-screen file as the designer writes it and both programs read it.
class TestCustomScreenXml : public QObject
{
    Q_OBJECT

private slots:
    void writesTheFileByteForByte();
    void writtenScreenReadsBackUnchanged();
    void frameAttributesRead_data();
    void frameAttributesRead();
    void buttonAttributesRead_data();
    void buttonAttributesRead();
    void attributesNotEditedAreWrittenBack();
    void xmlErrorKeepsWhatWasReadBefore();
    void unreadableDeviceChangesNothing();
    void opacityParsesWithAPoint_data();
    void opacityParsesWithAPoint();
    void recordsTravelInVariants();
};

namespace {

// Returns an empty array when write reports failure, so a failed write shows up as a byte mismatch
// in the comparing test. The buffer is handed over unopened, so write has to open the device
// itself.
QByteArray writeBytes(const CustomScreenDocument& document)
{
    QBuffer buffer;
    if (!document.write(&buffer))
        return QByteArray();
    buffer.close();
    return buffer.data();
}

// Presets the frame to before, so attributes missing from the bytes show up as the earlier values
// left in place. The result of read is ignored; callers check the frame, buttons and problems list
// instead.
CustomScreenDocument readBytes(const QByteArray& bytes, const CustomScreenInfo& before = CustomScreenInfo())
{
    CustomScreenDocument document;
    document.frame = before;
    QBuffer buffer;
    buffer.setData(bytes);
    document.read(&buffer);
    return document;
}

// One visible button with every field set and one invisible button left at its defaults, so both
// element names and the default values get written.
CustomScreenDocument sampleScreen()
{
    CustomScreenDocument document;
    document.frame.singleFlashing = true;
    document.frame.imagesOpacity = QStringLiteral("0.75");
    document.frame.rows = 3;
    document.frame.cols = 5;
    document.frame.buttonWidth = 210;
    document.frame.buttonHeight = 120;
    document.frame.screenOffsetX = 90;
    document.frame.screenOffsetY = 80;
    CCustomButton first;
    first.id = 0;
    // Holds all four characters that XML must escape in an attribute, plus Cyrillic text that has
    // to pass through UTF-8 unchanged.
    first.name = QStringLiteral("Чай & <сахар> \"2\"");
    first.image = QStringLiteral("Image0.png");
    first.image_flashed = QStringLiteral("Image1.jpg");
    first.load_screen = QStringLiteral("rooms/Kitchen.xml");
    first.message = QStringLiteral("Хочу чаю");
    // 2^40 is beyond the 32-bit range, so the value only survives if the contact id is carried as
    // 64 bits both ways.
    first.contactId = Q_INT64_C(1099511627776);
    first.contactType = 3;
    CCustomButton hidden;
    hidden.visible = false;
    hidden.id = 1;
    // Leading and trailing spaces must come back as written, so the reader may not trim attribute
    // text.
    hidden.message = QStringLiteral(" spaced ");
    document.buttons << first << hidden;
    return document;
}

} // namespace

void TestCustomScreenXml::writesTheFileByteForByte()
{
    // Frame attributes come in a fixed order after version 0, and each button sits on its own line
    // indented by four spaces. The invisible button writes its untouched fields as empty strings,
    // load_screen as no screen, contact id 0 and contact type -1.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<data version=\"0\" single_flashing_mode=\"1\" images_opacity=\"0.75\" row_count=\"3\" col_count=\"5\""
        " button_width=\"210\" button_height=\"120\" screen_offset_x=\"90\" screen_offset_y=\"80\">\n"
        "    <button id=\"0\" name=\"Чай &amp; &lt;сахар&gt; &quot;2&quot;\" image=\"Image0.png\""
        " image_flashed=\"Image1.jpg\" load_screen=\"rooms/Kitchen.xml\" message=\"Хочу чаю\""
        " send_messsage_to_contact_id=\"1099511627776\" send_messsage_to_contact_type=\"3\"/>\n"
        "    <invisible_button id=\"1\" name=\"\" image=\"\" image_flashed=\"\" load_screen=\"no screen\""
        " message=\" spaced \" send_messsage_to_contact_id=\"0\" send_messsage_to_contact_type=\"-1\"/>\n"
        "</data>\n";
    // Compared as QString so that a mismatch prints as readable text.
    QCOMPARE(QString::fromUtf8(writeBytes(sampleScreen())), QString::fromUtf8(expected));
}

void TestCustomScreenXml::writtenScreenReadsBackUnchanged()
{
    const CustomScreenDocument written = sampleScreen();
    const CustomScreenDocument back = readBytes(writeBytes(written));
    // An empty problems list means the reader reported nothing for bytes the writer produced.
    QVERIFY(back.problems.isEmpty());
    QCOMPARE(back.frame.singleFlashing, true);
    QCOMPARE(back.frame.imagesOpacity, QStringLiteral("0.75"));
    QCOMPARE(back.frame.rows, 3);
    QCOMPARE(back.frame.cols, 5);
    QCOMPARE(back.frame.buttonWidth, 210);
    QCOMPARE(back.frame.buttonHeight, 120);
    QCOMPARE(back.frame.screenOffsetX, 90);
    QCOMPARE(back.frame.screenOffsetY, 80);
    QCOMPARE(back.buttons.size(), 2);
    // Both buttons must match field by field, including the visible flag, which is carried only by
    // the element name.
    for (int i = 0; i < 2; ++i) {
        const CCustomButton& a = written.buttons.at(i);
        const CCustomButton& b = back.buttons.at(i);
        QCOMPARE(b.visible, a.visible);
        QCOMPARE(b.id, a.id);
        QCOMPARE(b.name, a.name);
        QCOMPARE(b.image, a.image);
        QCOMPARE(b.image_flashed, a.image_flashed);
        QCOMPARE(b.load_screen, a.load_screen);
        QCOMPARE(b.message, a.message);
        QCOMPARE(b.contactId, a.contactId);
        QCOMPARE(b.contactType, a.contactType);
    }
}

void TestCustomScreenXml::frameAttributesRead_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("opacity");
    // The frame before each read: 5 rows, 6 columns, opacity "0.3", single flashing off.
    QTest::newRow("missing attributes keep the earlier frame") << QByteArray("<data col_count=\"3\"/>") << false << 5
                                                               << 3 << "0.3";
    // Mode 2 reads as on. The opacity text is kept verbatim, spaces and comma included, because
    // the reader does not parse it.
    QTest::newRow("any non-zero mode is single flashing")
        << QByteArray("<data single_flashing_mode=\"2\" images_opacity=\" 1,5 \"/>") << true << 5 << 6 << " 1,5 ";
    // Non-numeric or empty text overwrites rows and columns with 0 instead of keeping 5 and 6, and
    // mode x reads as off.
    QTest::newRow("text that is no number reads as 0")
        << QByteArray("<data row_count=\"four\" col_count=\"\" single_flashing_mode=\"x\"/>") << false << 0 << 0
        << "0.3";
    // The data element is found even below another root element; the missing col_count keeps the
    // earlier 6.
    QTest::newRow("data nested anywhere counts") << QByteArray("<outer><data row_count=\"2\"/></outer>") << false << 2
                                                 << 6 << "0.3";
}

void TestCustomScreenXml::frameAttributesRead()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, single);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QString, opacity);
    // singleFlashing and buttonWidth stay at their defaults, which is why every row expects width
    // 250 and, unless the mode attribute says otherwise, off.
    CustomScreenInfo before;
    before.rows = 5;
    before.cols = 6;
    before.imagesOpacity = QStringLiteral("0.3");
    const CustomScreenDocument document = readBytes(data, before);
    QCOMPARE(document.frame.singleFlashing, single);
    QCOMPARE(document.frame.rows, rows);
    QCOMPARE(document.frame.cols, cols);
    QCOMPARE(document.frame.imagesOpacity, opacity);
    // No row carries button_width, so the default 250 must survive every read.
    QCOMPARE(document.frame.buttonWidth, 250);
    // "2" reads as on and goes back as "1".
    QVERIFY(writeBytes(document).contains(single ? "single_flashing_mode=\"1\"" : "single_flashing_mode=\"0\""));
}

void TestCustomScreenXml::buttonAttributesRead_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("flashed");
    QTest::addColumn<QString>("loadScreen");
    // When image_flashed is absent the flashed picture copies image, and an absent load_screen
    // reads as no screen.
    QTest::newRow("image alone fills the flashed picture")
        << QByteArray("<button id=\"0\" message=\"m\" image=\"Image3.png\"/>") << 1 << true << "Image3.png"
        << "Image3.png"
        << "no screen";
    QTest::newRow("flashed picture wins over the copy")
        << QByteArray("<button id=\"0\" message=\"m\" image=\"a.png\" image_flashed=\"b.png\"/>") << 1 << true
        << "a.png"
        << "b.png"
        << "no screen";
    // An empty image_flashed does not replace the copy taken from image.
    QTest::newRow("empty flashed picture keeps the copy")
        << QByteArray("<button id=\"0\" message=\"m\" image=\"a.png\" image_flashed=\"\"/>") << 1 << true << "a.png"
        << "a.png"
        << "no screen";
    // An empty load_screen stays empty instead of becoming no screen, and the invisible_button
    // element gives visible false.
    QTest::newRow("empty go-to target stays empty")
        << QByteArray("<invisible_button id=\"0\" message=\"m\" load_screen=\"\"/>") << 1 << false << ""
        << ""
        << "";
    // Backslashes become slashes in both picture paths, the flashed copy included, but load_screen
    // keeps its backslash.
    QTest::newRow("Windows separators in pictures")
        << QByteArray("<button id=\"0\" message=\"m\" image=\"sub\\a.png\" load_screen=\"rooms\\K.xml\"/>") << 1
        << true << "sub/a.png"
        << "sub/a.png"
        << "rooms\\K.xml";
    // A button without an id is dropped, so count is 0 and the remaining columns go unused.
    QTest::newRow("without id") << QByteArray("<button message=\"m\"/>") << 0 << true << ""
                                << ""
                                << "";
    // A missing message drops the element too, whether it is visible or not.
    QTest::newRow("without message") << QByteArray("<invisible_button id=\"3\"/>") << 0 << true << ""
                                     << ""
                                     << "";
    // Only button and invisible_button are read as buttons; other element names leave the list
    // empty.
    QTest::newRow("other names are skipped") << QByteArray("<knopka id=\"3\" message=\"m\"/>") << 0 << true << ""
                                             << ""
                                             << "";
}

void TestCustomScreenXml::buttonAttributesRead()
{
    QFETCH(QByteArray, element);
    QFETCH(int, count);
    QFETCH(bool, visible);
    QFETCH(QString, image);
    QFETCH(QString, flashed);
    QFETCH(QString, loadScreen);
    // Each element is wrapped in a data root so that it reaches the reader as a child of the frame
    // element.
    const CustomScreenDocument document = readBytes("<data>" + element + "</data>");
    QCOMPARE(document.buttons.size(), count);
    // Rows that expect the element to be dropped stop here, because first() must not be called on
    // an empty list.
    if (count == 0)
        return;
    const CCustomButton& b = document.buttons.first();
    QCOMPARE(b.visible, visible);
    QCOMPARE(b.image, image);
    QCOMPARE(b.image_flashed, flashed);
    QCOMPARE(b.load_screen, loadScreen);
    // No row gives contact attributes, so each button read must show the defaults 0 and -1.
    QCOMPARE(b.contactId, Q_INT64_C(0));
    QCOMPARE(b.contactType, -1);
}

void TestCustomScreenXml::attributesNotEditedAreWrittenBack()
{
    // Unknown root attributes sit both before and after row_count, and version is 7, to show how
    // each is written back.
    CustomScreenDocument document =
        readBytes("<data udp_ip=\"127.0.0.5\" row_count=\"2\" udp_port=\"7000\" note=\"a&amp;b\" version=\"7\">"
                  "<button id=\"0\" message=\"m\"/></data>");
    document.frame.rows = 3;
    const QByteArray bytes = writeBytes(document);
    // Known frame attributes come first in their fixed order, with the edited row count 3 and
    // defaults for the rest, and version is rewritten as 0. The unknown attributes follow in the
    // order they were read, with note escaped again as a&amp;b.
    QVERIFY2(bytes.contains("<data version=\"0\" single_flashing_mode=\"0\" images_opacity=\"0.5\" row_count=\"3\""
                            " col_count=\"4\" button_width=\"250\" button_height=\"100\" screen_offset_x=\"200\""
                            " screen_offset_y=\"100\" udp_ip=\"127.0.0.5\" udp_port=\"7000\" note=\"a&amp;b\">"),
             bytes.constData());
    // The input's row_count is replaced, not written a second time among the kept attributes.
    QCOMPARE(bytes.count("row_count"), 1);
    QCOMPARE(bytes.count("version"), 2); // the declaration's and the root's
}

void TestCustomScreenXml::xmlErrorKeepsWhatWasReadBefore()
{
    // The input stops inside the second button's attribute name, so the XML reader fails at that
    // point.
    const CustomScreenDocument document =
        readBytes("<data row_count=\"2\"><button id=\"0\" message=\"a\"/><button id=\"1\" mess");
    // Everything parsed before the error stays: row count 2 and the first button. The broken
    // second button is not added, and exactly one problem is recorded.
    QCOMPARE(document.frame.rows, 2);
    QCOMPARE(document.buttons.size(), 1);
    QCOMPARE(document.problems.size(), 1);
}

void TestCustomScreenXml::unreadableDeviceChangesNothing()
{
    // Starts from the sample, so any change made by a failed read would show in the button count
    // or the rows.
    CustomScreenDocument document = sampleScreen();
    // A path under a folder that does not exist, so opening fails both for reading and for
    // writing.
    QFile missing(QStringLiteral("/nonexistent/folder/screen.xml"));
    QVERIFY(!document.read(&missing));
    QCOMPARE(document.buttons.size(), 2);
    QCOMPARE(document.frame.rows, 3);
    // write reports the failure through its return value.
    QVERIFY(!document.write(&missing));
}

void TestCustomScreenXml::opacityParsesWithAPoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::newRow("default") << "0.5" << 0.5f;
    QTest::newRow("whole") << "1" << 1.0f;
    // 0,5 gives 0 rather than 0.5, so a comma is not taken as the decimal separator; words and
    // empty text give 0 as well.
    QTest::newRow("comma is no number") << "0,5" << 0.0f;
    QTest::newRow("words") << "half" << 0.0f;
    QTest::newRow("empty") << "" << 0.0f;
}

void TestCustomScreenXml::opacityParsesWithAPoint()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    CustomScreenInfo info;
    // imagesOpacity stays text in the frame and opacity() converts it only when called, which is
    // why the read tests compare strings.
    info.imagesOpacity = text;
    QCOMPARE(info.opacity(), value);
}

void TestCustomScreenXml::recordsTravelInVariants()
{
    // Called before the lookups by name below, which only find types that have been registered.
    RegisterCustomScreenTypes();
    CCustomButton button;
    button.id = 7;
    // -5000000000 is negative and outside the 32-bit range, so it must pass through the variant as
    // a full signed 64-bit integer.
    button.contactId = Q_INT64_C(-5000000000);
    const QVariant v = QVariant::fromValue(button);
    QCOMPARE(v.value<CCustomButton>().id, 7);
    QCOMPARE(v.value<CCustomButton>().contactId, Q_INT64_C(-5000000000));
    QVERIFY(QMetaType::type("CustomScreenInfo") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("CCustomButton") != QMetaType::UnknownType);
}

// Runs the slots under a QCoreApplication with no GUI, since only buffers and files are used.
QTEST_GUILESS_MAIN(TestCustomScreenXml)
#include "tst_customscreenxml.moc"
