/*
 * Tests CustomScreenFile, which reads the custom-screen XML into frame settings, a UDP destination
 * and a list of buttons, writes a default file, and resolves screen names inside a base folder
 * with resolveCustomScreenName. Every read goes through readBytes, which hands a byte array to
 * read() in a QBuffer, so no file on disk is involved. The cases cover the attributes of the data
 * element, which button elements are kept, how read errors leave earlier values and fill problems,
 * port and grid limits, a write-then-read round trip of the default file, and names that must stay
 * inside the folder.
 */
#include "client/screens/CustomScreenFile.h"

#include <QBuffer>
#include <QtTest>

// The custom-screen files as the chat client reads them: what the designer writes, what a
// Windows machine writes, and what a damaged or hostile file holds.
class TestCustomScreenFile : public QObject
{
    Q_OBJECT

private slots:
    void readsFrameDestinationAndCells();
    void missingAttributesKeepEarlierValues();
    void buttonsNeedIdAndMessage();
    void brokenXmlKeepsWhatWasReadBefore();
    void portOutsideRangeKeepsTheDestination_data();
    void portOutsideRangeKeepsTheDestination();
    void gridBounds_data();
    void gridBounds();
    void defaultFileHasTheAttributesAndSixteenButtons();
    void namesResolveInsideTheFolder_data();
    void namesResolveInsideTheFolder();
};

namespace {

// Wraps the bytes in a QBuffer so each test feeds literal XML to read() and gets back its success
// flag.
bool readBytes(CustomScreenFile& screen, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return screen.read(&buffer);
}

} // namespace

void TestCustomScreenFile::readsFrameDestinationAndCells()
{
    CustomScreenFile screen;
    // A button nested inside another element is still found, invisible_button is not taken as a
    // button, and a button with an empty message counts, so two buttons result.
    QVERIFY(readBytes(screen,
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<data version=\"0\" udp_ip=\"127.0.0.2\" udp_port=\"7000\" single_flashing_mode=\"1\""
                      " images_opacity=\"0.25\" row_count=\"3\" col_count=\"5\" button_width=\"210\""
                      " button_height=\"120\" screen_offset_x=\"50\" screen_offset_y=\"60\">\r\n"
                      "  <wrap><button id=\"4\" name=\"Свет\" image=\"sub\\lamp.png\" message=\"Включите свет\""
                      " load_screen=\" Main \" send_messsage_to_contact_id=\"-9000000000\""
                      " send_messsage_to_contact_type=\"3\"/></wrap>\r\n"
                      "  <invisible_button id=\"5\" message=\"hidden\"/>\r\n"
                      "  <button id=\"6\" message=\"\" image=\"a.png\" image_flashed=\"b.png\"/>\r\n"
                      "</data>\r\n"));
    QCOMPARE(screen.udpAddress, QHostAddress(QStringLiteral("127.0.0.2")));
    QCOMPARE(screen.udpPort, 7000);
    QVERIFY(screen.singleCell);
    QCOMPARE(screen.imageOpacity, 0.25);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 5);
    QCOMPARE(screen.buttonWidth, 210);
    QCOMPARE(screen.buttonHeight, 120);
    QCOMPARE(screen.offsetX, 50);
    QCOMPARE(screen.offsetY, 60);
    QCOMPARE(screen.buttons.size(), 2);
    const CCustomButton& light = screen.buttons.at(0);
    QCOMPARE(light.id, 4);
    QCOMPARE(light.name, QStringLiteral("Свет"));
    QCOMPARE(light.message, QStringLiteral("Включите свет"));
    // "\\" from a Windows machine reads as a separator.
    QCOMPARE(light.image, QStringLiteral("sub/lamp.png"));
    // With no image_flashed attribute, the flashed image is the same as the normal one.
    QCOMPARE(light.image_flashed, light.image);
    // The surrounding spaces of load_screen are kept as written.
    QCOMPARE(light.load_screen, QStringLiteral(" Main "));
    // The contact id is read as 64 bits, so a value below the 32-bit range survives.
    QCOMPARE(light.contactId, Q_INT64_C(-9000000000));
    QCOMPARE(light.contactType, 3);
    const CCustomButton& other = screen.buttons.at(1);
    QCOMPARE(other.image, QStringLiteral("a.png"));
    QCOMPARE(other.image_flashed, QStringLiteral("b.png"));
    // With no contact type attribute, the type is -1.
    QCOMPARE(other.contactType, -1);
    QVERIFY(screen.problems.isEmpty());
}

void TestCustomScreenFile::missingAttributesKeepEarlierValues()
{
    CustomScreenFile screen;
    // The first read succeeds although row_count is not a number.
    QVERIFY(readBytes(screen, "<data udp_ip=\"127.0.0.3\" udp_port=\"7001\" row_count=\"x\"><button id=\"0\" message=\"m\"/></data>"));
    screen.resetFrame();
    QVERIFY(!readBytes(screen, "<data col_count=\"6\"/>"));
    // The destination of an earlier file stays; the frame is the reset one with the new columns.
    QCOMPARE(screen.udpAddress, QHostAddress(QStringLiteral("127.0.0.3")));
    QCOMPARE(screen.udpPort, 7001);
    QCOMPARE(screen.rows, 4);
    QCOMPARE(screen.cols, 6);
    QVERIFY(screen.buttons.isEmpty());
}

void TestCustomScreenFile::buttonsNeedIdAndMessage()
{
    CustomScreenFile screen;
    // A button needs both an id and a message attribute; buttons that share an id are both kept in
    // file order.
    QVERIFY(readBytes(screen, "<data><button id=\"1\"/><button message=\"m\"/><button id=\"2\" message=\"ok\"/>"
                              "<button id=\"2\" message=\"twice\"/></data>"));
    QCOMPARE(screen.buttons.size(), 2);
    QCOMPARE(screen.buttons.at(0).message, QStringLiteral("ok"));
    QCOMPARE(screen.buttons.at(1).message, QStringLiteral("twice"));
}

void TestCustomScreenFile::brokenXmlKeepsWhatWasReadBefore()
{
    CustomScreenFile screen;
    // The document breaks off inside the second button: the first button and the row count stay,
    // one problem is recorded, and read still reports success.
    QVERIFY(readBytes(screen, "<data row_count=\"2\"><button id=\"0\" message=\"a\"/><button id=\"1\" mess"));
    QCOMPARE(screen.rows, 2);
    QCOMPARE(screen.buttons.size(), 1);
    QCOMPARE(screen.problems.size(), 1);
    // Bytes that are not XML make read report failure and leave no buttons.
    QVERIFY(!readBytes(screen, QByteArray("\0\xff\xfe<<", 5)));
    QVERIFY(screen.buttons.isEmpty());
}

void TestCustomScreenFile::portOutsideRangeKeepsTheDestination_data()
{
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<bool>("kept");
    QTest::newRow("0") << QByteArray("0") << true;
    QTest::newRow("negative") << QByteArray("-5") << true;
    QTest::newRow("65536") << QByteArray("65536") << true;
    QTest::newRow("not a number") << QByteArray("port") << true;
    QTest::newRow("1") << QByteArray("1") << false;
    QTest::newRow("65535") << QByteArray("65535") << false;
}

void TestCustomScreenFile::portOutsideRangeKeepsTheDestination()
{
    QFETCH(QByteArray, port);
    QFETCH(bool, kept);
    CustomScreenFile screen;
    readBytes(screen, "<data udp_ip=\"127.0.0.9\" udp_port=\"" + port + "\"/>");
    QCOMPARE(screen.udpAddress, kept ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QStringLiteral("127.0.0.9")));
    QCOMPARE(screen.udpPort, kept ? 9085 : port.toInt());
    QCOMPARE(screen.problems.size(), kept ? 1 : 0);
}

void TestCustomScreenFile::gridBounds_data()
{
    // Rows are stored as read even when too large; gridAllowed alone decides, accepting 20 by 20
    // and refusing 21 rows or negative columns.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("designer's largest") << 6 << 10 << true;
    QTest::newRow("one row builds no cells but is no harm") << 1 << 5 << true;
    QTest::newRow("cap") << 20 << 20 << true;
    QTest::newRow("past the cap") << 21 << 2 << false;
    QTest::newRow("100000 rows") << 100000 << 4 << false;
    QTest::newRow("negative columns") << 4 << -3 << false;
}

void TestCustomScreenFile::gridBounds()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(bool, allowed);
    CustomScreenFile screen;
    readBytes(screen, QStringLiteral("<data row_count=\"%1\" col_count=\"%2\"/>").arg(rows).arg(cols).toUtf8());
    QCOMPARE(screen.rows, rows);
    QCOMPARE(screen.gridAllowed(), allowed);
}

void TestCustomScreenFile::defaultFileHasTheAttributesAndSixteenButtons()
{
    CustomScreenFile screen;
    QBuffer buffer;
    // The default file starts with the XML declaration, lists every data attribute with its
    // default, and holds buttons 0 to 15, each named for id + 1, so button 15 is "Button #16".
    QVERIFY(screen.writeDefault(&buffer));
    const QByteArray bytes = buffer.data();
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVERIFY(bytes.contains("<data version=\"0\" udp_ip=\"127.0.0.1\" udp_port=\"9085\" single_flashing_mode=\"0\""
                           " images_opacity=\"0.5\" row_count=\"4\" col_count=\"4\" button_width=\"300\""
                           " button_height=\"200\" screen_offset_x=\"200\" screen_offset_y=\"200\">"));
    QVERIFY(bytes.contains("<button id=\"15\" name=\"Button #16\" image=\"\" image_flashed=\"\""
                           " message=\"The message displayed when the button #16 is clicked\"/>"));
    QCOMPARE(bytes.count("<button "), 16);
    CustomScreenFile back;
    // Reading the written bytes back must yield the same 16 buttons.
    QVERIFY(readBytes(back, bytes));
    QCOMPARE(back.buttons.size(), 16);
    QCOMPARE(back.buttons.at(3).name, QStringLiteral("Button #4"));
}

void TestCustomScreenFile::namesResolveInsideTheFolder_data()
{
    // Names resolve against the base folder with backslashes read as separators, and ".." is
    // allowed while the result stays inside. Names that climb out, absolute, drive-letter and
    // network-share names, the empty name and the folder itself all give an empty string.
    // "./:icon.png" loses "./" and still resolves to a file inside the folder.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "Kitchen.xml" << "/base/Kitchen.xml";
    QTest::newRow("Windows subfolder") << "rooms\\Kitchen.xml" << "/base/rooms/Kitchen.xml";
    QTest::newRow("down and back up") << "rooms/../Kitchen.xml" << "/base/Kitchen.xml";
    QTest::newRow("climbs out") << "../secret.xml" << "";
    QTest::newRow("climbs out the Windows way") << "rooms\\..\\..\\secret.xml" << "";
    QTest::newRow("absolute") << "/etc/passwd" << "";
    QTest::newRow("Windows absolute") << "C:\\Windows\\win.ini" << "";
    QTest::newRow("network share") << "\\\\host\\share\\a.xml" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("the folder itself") << "." << "";
    QTest::newRow("cleans to a resource path") << "./:icon.png" << "/base/:icon.png";
}

void TestCustomScreenFile::namesResolveInsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(resolveCustomScreenName(QStringLiteral("/base"), name), path);
}

QTEST_GUILESS_MAIN(TestCustomScreenFile)
#include "tst_customscreenfile.moc"
