#include "common/platform/WlanReport.h"
#include "engine/eegwatch/WlanInfoSender.h"
#include "support/ServerFixture.h"

#include <QtTest>

class TestWlanInfoSender : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheNetworkHeadsetIsReported_data();
    void onlyTheNetworkHeadsetIsReported();
    void emulatedServerGetsNoEvent();
    void missingReportIsLoggedAsError();
};

namespace {

// A report of fixed text, counting how often it was read.
class FixedWlanReport : public WlanReport
{
public:
    bool read(QString* text) override
    {
        ++reads;
        *text = available ? QStringLiteral("wlan0: 0000 54. -56.\n") : QString();
        return available;
    }
    bool available = true;
    int reads = 0;
};

struct Sent
{
    int code;
    QList<QPair<QString, QVariant>> params;
};

} // namespace

void TestWlanInfoSender::onlyTheNetworkHeadsetIsReported_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("sent");
    QTest::newRow("network headset") << "sennovara" << 4 << true;
    QTest::newRow("network headset, console") << "sennovaraadmin" << 4 << true;
    QTest::newRow("serial headset") << "sennovara" << 2 << false;
    QTest::newRow("amplifier") << "sennovara" << 3 << false;
}

void TestWlanInfoSender::onlyTheNetworkHeadsetIsReported()
{
    QFETCH(QString, app);
    QFETCH(int, type);
    QFETCH(bool, sent);
    FixedWlanReport report;
    QList<Sent> events;
    const bool read = WlanInfoSender::send(app, type, false, report, nullptr,
                                           [&](int code, const QList<QPair<QString, QVariant>>& params) {
                                               events.append({code, params});
                                           });
    QCOMPARE(read, sent);
    QCOMPARE(report.reads, sent ? 1 : 0);
    QCOMPARE(events.size(), sent ? 1 : 0);
    if (!sent)
        return;
    QCOMPARE(events.at(0).code, 2003);
    QCOMPARE(events.at(0).params.size(), 2);
    QCOMPARE(events.at(0).params.at(0), qMakePair(QStringLiteral("app"), QVariant(app)));
    QCOMPARE(events.at(0).params.at(1).first, QStringLiteral("wlan_info"));
    QCOMPARE(events.at(0).params.at(1).second.toString(), QStringLiteral("wlan0: 0000 54. -56.\n"));
}

void TestWlanInfoSender::emulatedServerGetsNoEvent()
{
    FixedWlanReport report;
    ServerFixture::LogCapture log;
    int events = 0;
    QVERIFY(WlanInfoSender::send(QStringLiteral("sennovara"), 4, true, report, log.logger(),
                                 [&](int, const QList<QPair<QString, QVariant>>&) { ++events; }));
    QCOMPARE(events, 0);
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("Информация о подключенной WLAN сети:\n")));
    QVERIFY(text.contains(QStringLiteral("wlan0: 0000 54. -56.")));
}

void TestWlanInfoSender::missingReportIsLoggedAsError()
{
    FixedWlanReport report;
    report.available = false;
    ServerFixture::LogCapture log;
    int events = 0;
    QVERIFY(!WlanInfoSender::send(QStringLiteral("sennovara"), 4, false, report, log.logger(),
                                  [&](int, const QList<QPair<QString, QVariant>>&) { ++events; }));
    QCOMPARE(events, 0);
    QVERIFY(log.text().contains(QStringLiteral("***ERROR!!! Не удалось получить информацию о подключенной WLAN сети!!!")));
}

QTEST_GUILESS_MAIN(TestWlanInfoSender)
#include "tst_wlaninfosender.moc"
