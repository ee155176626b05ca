#include "client/screens/CustomWindowProceed.h"
#include "client/screens/FakeClientScreenServices.h"
#include "support/engine/FakeScreenHost.h"
#include "support/TempWorkDir.h"

#include <QDir>
#include <QtTest>

// Stands in for the custom screen's QML root: records the grid and the cells it was given.
class CustomRoot : public QObject
{
    Q_OBJECT
public:
    // One entry per invocation, in call order, so a test compares the whole sequence with a single
    // QStringList.
    QStringList calls;
    // Only the row and column arguments are recorded and the other four are ignored, so the 2 by 2
    // grid written by writeScreen reads as init_custom 2x2.
    Q_INVOKABLE QVariant init_custom(QVariant r, QVariant c, QVariant, QVariant, QVariant, QVariant)
    {
        calls << QStringLiteral("init_custom %1x%2").arg(r.toInt()).arg(c.toInt());
        return {};
    }
    // Picture and flashed picture are bracketed so an empty path still shows as [] in the trace;
    // the last argument is not recorded.
    Q_INVOKABLE QVariant setButton(QVariant id, QVariant text, QVariant picture, QVariant flashed, QVariant)
    {
        calls << QStringLiteral("setButton %1 %2 [%3] [%4]")
                     .arg(id.toInt())
                     .arg(text.toString(), picture.toString(), flashed.toString());
        return {};
    }
};

// What a chosen cell of the custom screen does, in the order it does it.
class TestCustomWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void picturesResolveInsideTheImagesFolder();
    void choiceSendsEventThenDatagram_data();
    void choiceSendsEventThenDatagram();
    void messageGoesOnlyToAKnownContact_data();
    void messageGoesOnlyToAKnownContact();
    void unknownCellSendsNothing();

private:
    void writeScreen(const QByteArray& buttons);
    QList<QByteArray> datagrams();

    // Held by pointer so init can create a new temporary folder for every test and cleanup can
    // delete it by resetting.
    std::unique_ptr<TempWorkDir> m_Dir;
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    CustomRoot m_Root;
    // Bound to a fresh loopback port in each init; writeScreen puts that port into the XML so the
    // screen's datagram arrives here.
    QUdpSocket m_Listener;
    // Accumulates every datagram read so far: datagrams() appends to it rather than replacing it,
    // and only init clears it.
    QList<QByteArray> m_Datagrams;
};

void TestCustomWindowProceed::init()
{
    m_Dir = std::make_unique<TempWorkDir>();
    // Fresh fakes for every test, so shown windows, events, sent messages and config from an
    // earlier test do not carry over.
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Services.m_Root = &m_Root;
    // The name onSelected keeps when returning to main and replaces when opening another file;
    // choiceSendsEventThenDatagram checks it afterwards.
    m_Services.m_CurrentCustomScreen = QStringLiteral("CustomScreen.xml");
    m_Root.calls.clear();
    m_Datagrams.clear();
    // Port 0 lets the system pick any free port; writeScreen reads the actual one back with
    // localPort().
    QVERIFY(m_Listener.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // Pictures are resolved inside CustomScreens/Images, so the folder must exist even when a test
    // writes no picture.
    QVERIFY(QDir(m_Dir->path()).mkpath(QStringLiteral("CustomScreens/Images")));
}

void TestCustomWindowProceed::cleanup()
{
    // Closing releases the port so the next init can bind the same socket object again.
    m_Listener.close();
    m_Dir.reset();
}

void TestCustomWindowProceed::writeScreen(const QByteArray& buttons)
{
    // Every test screen is a 2 by 2 grid whose datagram target is the listener; buttons is spliced
    // in raw, so callers must pass well-formed button elements.
    QVERIFY(m_Dir->write(QStringLiteral("CustomScreens/CustomScreen.xml"),
                         "<data udp_ip=\"127.0.0.1\" udp_port=\"" + QByteArray::number(m_Listener.localPort())
                             + "\" row_count=\"2\" col_count=\"2\">" + buttons + "</data>"));
}

QList<QByteArray> TestCustomWindowProceed::datagrams()
{
    // Each buffer is sized from pendingDatagramSize so a datagram is read whole, and the loop
    // drains everything queued before returning.
    while (m_Listener.hasPendingDatagrams()) {
        QByteArray d(int(m_Listener.pendingDatagramSize()), '\0');
        m_Listener.readDatagram(d.data(), d.size());
        m_Datagrams.append(d);
    }
    return m_Datagrams;
}

void TestCustomWindowProceed::picturesResolveInsideTheImagesFolder()
{
    QVERIFY(m_Dir->write(QStringLiteral("CustomScreens/Images/lamp.png"), "png"));
    // Written one level above CustomScreens so the ..\secret.png reference in button 1 points at a
    // real file outside the Images folder.
    QVERIFY(m_Dir->write(QStringLiteral("secret.png"), "png"));
    writeScreen("<button id=\"0\" name=\"a\" message=\"m\" image=\"lamp.png\"/>"
                "<button id=\"1\" name=\"b\" message=\"m\" image=\"..\\secret.png\" image_flashed=\"missing.png\"/>"
                "<button id=\"9\" name=\"c\" message=\"m\"/>");
    CustomWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    // The expected picture is a file URL built from the absolute path under the work folder's
    // CustomScreens/Images.
    const QString lamp = QUrl::fromLocalFile(m_Dir->filePath(QStringLiteral("CustomScreens/Images/lamp.png"))).toString();
    // Button 0 has no image_flashed, so its flashed picture repeats the normal one; button 1's
    // outward path and missing flashed file both come out empty; button 9 lies outside the 2x2
    // grid and gets no setButton call.
    QCOMPARE(m_Root.calls, (QStringList{QStringLiteral("init_custom 2x2"),
                                        QStringLiteral("setButton 0 a [%1] [%1]").arg(lamp),
                                        QStringLiteral("setButton 1 b [] []")}));
    // The cell count is rows times columns, 2 x 2 = 4, regardless of how many buttons the file
    // lists.
    QCOMPARE(screen.buttonCount, 4);
}

void TestCustomWindowProceed::choiceSendsEventThenDatagram_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("webEmulated");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("event");
    // In every row the event's screenName is the target trimmed and lower-cased, so " MAIN "
    // becomes main; the target main shows window 2 whatever its case or spaces, while an existing
    // file shows window 12.
    QTest::newRow("main") << QByteArray("load_screen=\" MAIN \" message=\"x\"") << 0 << QList<int>{2} << int(STATE_FREEZE)
                          << "3003 window=int:12 stimulId=int:1 screenName=QString:main";
    // With the server emulated no event is recorded, yet the datagram and the shown window are
    // still expected.
    QTest::newRow("main, server emulated") << QByteArray("load_screen=\"main\" message=\"\"") << 1 << QList<int>{2}
                                           << int(STATE_FREEZE) << "";
    QTest::newRow("existing screen") << QByteArray("load_screen=\"Other.xml\" message=\"x\"") << 0 << QList<int>{12}
                                     << int(STATE_FREEZE) << "3003 window=int:12 stimulId=int:1 screenName=QString:other.xml";
    // The event still carries the trimmed name, but the file is looked up as " Other.xml" with its
    // space, is not found, no window opens and the state becomes the info-message state.
    QTest::newRow("leading space is looked up as written") << QByteArray("load_screen=\" Other.xml\" message=\"x\"") << 0
                                                            << QList<int>{} << int(STATE_SHOW_INFO_MESSAGE)
                                                            << "3003 window=int:12 stimulId=int:1 screenName=QString:other.xml";
    // Without load_screen the event has an empty screenName, nothing is shown and the requested
    // state is STATE_BLINK.
    QTest::newRow("no target, no message") << QByteArray("message=\"\"") << 0 << QList<int>{} << int(STATE_BLINK)
                                           << "3003 window=int:12 stimulId=int:1 screenName=QString:";
}

void TestCustomWindowProceed::choiceSendsEventThenDatagram()
{
    QFETCH(QByteArray, button);
    QFETCH(int, webEmulated);
    QFETCH(QList<int>, shown);
    QFETCH(int, state);
    QFETCH(QString, event);
    // Only this column changes the config; it decides whether the event is recorded, not whether
    // the datagram is sent.
    m_Host.m_Config.m_WebEmulator = webEmulated;
    // Written for every row, so only the leading-space row fails to find Other.xml.
    QVERIFY(m_Dir->write(QStringLiteral("CustomScreens/Other.xml"), "<data/>"));
    writeScreen("<button id=\"1\" " + button + "/>");
    CustomWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    screen.onSelected(1);
    QCOMPARE(m_Services.events(), event.isEmpty() ? QStringList() : QStringList{event});
    // QTRY_COMPARE polls datagrams() until the single expected payload arrives; since datagrams()
    // accumulates, a second send would lengthen the list and fail.
    QTRY_COMPARE(datagrams(), QList<QByteArray>{"SENNOVARA1"});
    QCOMPARE(m_Host.m_ShownWindows, shown);
    QCOMPARE(screen.requestedState, state);
    // Opening another screen replaces the current custom screen name with the file as written;
    // returning to main leaves the name set in init.
    if (shown == QList<int>{12})
        QCOMPARE(m_Services.m_CurrentCustomScreen, QStringLiteral("Other.xml"));
    if (shown == QList<int>{2})
        QCOMPARE(m_Services.m_CurrentCustomScreen, QStringLiteral("CustomScreen.xml"));
}

void TestCustomWindowProceed::messageGoesOnlyToAKnownContact_data()
{
    QTest::addColumn<qint64>("contactId");
    QTest::addColumn<int>("contactType");
    QTest::addColumn<int>("webEmulated");
    QTest::addColumn<bool>("sent");
    // The id lies above the 32-bit range, so the matching row also shows it survives the XML
    // attribute as a 64-bit value.
    QTest::newRow("known contact") << qint64(5000000000) << 3 << 0 << true;
    // A message goes out only when both id and kind match the one contact and the server is not
    // emulated; a kind of -1 matches nothing.
    QTest::newRow("kind differs") << qint64(5000000000) << 2 << 0 << false;
    QTest::newRow("no kind") << qint64(5000000000) << -1 << 0 << false;
    QTest::newRow("unknown id") << qint64(7) << 3 << 0 << false;
    QTest::newRow("server emulated") << qint64(5000000000) << 3 << 1 << false;
}

void TestCustomWindowProceed::messageGoesOnlyToAKnownContact()
{
    QFETCH(qint64, contactId);
    QFETCH(int, contactType);
    QFETCH(int, webEmulated);
    QFETCH(bool, sent);
    m_Host.m_Config.m_WebEmulator = webEmulated;
    ContactInfo contact;
    contact.m_Id = 5000000000;
    contact.m_Kind = 3;
    m_Services.m_ContactList = {contact};
    // Id and kind come from the row, so only the known-contact row matches the contact set above.
    writeScreen(QStringLiteral("<button id=\"2\" message=\"Пить\" send_messsage_to_contact_id=\"%1\""
                               " send_messsage_to_contact_type=\"%2\"/>")
                    .arg(contactId)
                    .arg(contactType)
                    .toUtf8());
    CustomWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    screen.onSelected(2);
    QCOMPARE(m_Services.m_SentMessages.size(), sent ? 1 : 0);
    if (sent) {
        const WebServiceTextRequest& r = m_Services.m_SentMessages.first();
        QCOMPARE(r.m_TargetId, qint64(5000000000));
        // A sent request is expected with option 1, the cell's message as text, and the contact's
        // id and kind.
        QCOMPARE(r.m_Option, 1);
        QCOMPARE(r.m_TargetText, QStringLiteral("Пить"));
        QCOMPARE(r.m_TargetKind, 3);
    }
    // Shown in every case.
    QCOMPARE(screen.infoText, QStringLiteral("Пить"));
    QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
}

void TestCustomWindowProceed::unknownCellSendsNothing()
{
    writeScreen("<button id=\"0\" message=\"m\"/>");
    CustomWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    // Id 3 lies inside the 2x2 grid but has no button in the file, so the choice falls back to
    // STATE_BLINK.
    screen.onSelected(3);
    QCOMPARE(screen.requestedState, int(STATE_BLINK));
    QVERIFY(m_Services.events().isEmpty());
    // A datagram on loopback is queued for the listener as soon as it is written.
    QVERIFY(datagrams().isEmpty());
}

QTEST_GUILESS_MAIN(TestCustomWindowProceed)
#include "tst_customwindowproceed.moc"
