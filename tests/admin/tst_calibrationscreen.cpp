#include "admin/console/CalibrationForm.h"
#include "admin/console/CalibrationScreen.h"
#include "admin/console/MainWindow.h"
#include "admin/console/StartWindow.h"
#include "common/config/ProgramConfig.h"
#include "common/eeg/EegDeviceTypes.h"
#include "common/services/DataNetworkWorker.h"
#include "support/ClassifierPeer.h"
#include "support/TempWorkDir.h"
#include "support/UnansweringHeadset.h"
#include "support/engine/GuiThreadWatch.h"

#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QtTest>

#include <memory>

namespace {

bool writeConfig(const ProgramConfig& config)
{
    ProgramConfig copy = config;
    return copy.Save(QStringLiteral("config.cfg"));
}

// The console on a network headset, the server emulated, the classifier a loopback UDP port.
ProgramConfig consoleConfig(quint16 classifierPort)
{
    ProgramConfig config;
    config.m_Language = 0;
    config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:1");
    config.m_WebEmulator = 1;
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_OffSounds = 1;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ClassificatorPort = classifierPort;
    config.m_ChatIp = QStringLiteral("127.0.0.1");
    config.m_ChatPort = 0;
    return config;
}

// -debugtab keeps the emulations; the console never ends the test's process.
ConsoleSetup consoleSetup()
{
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin"), QStringLiteral("-debugtab"),
                                  QStringLiteral("-noupdates")};
    setup.exit = [](int) {};
    return setup;
}

StartWindow* startWindow(MainWindow& window)
{
    return window.currentScreenId() == 1 ? qobject_cast<StartWindow*>(window.currentScreen()) : nullptr;
}

// The first item under the root, itself included, that shows the text.
QObject* itemShowing(QObject* root, const QString& text)
{
    if (!root)
        return nullptr;
    if (root->property("text").toString() == text)
        return root;
    for (QObject* child : root->children()) {
        if (QObject* found = itemShowing(child, text))
            return found;
    }
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        for (QQuickItem* child : item->childItems()) {
            if (QObject* found = itemShowing(child, text))
                return found;
        }
    }
    return nullptr;
}

CalibrationForm* calibration(MainWindow& window)
{
    auto* screen = window.currentScreenId() == 3 ? qobject_cast<CalibrationScreen*>(window.currentScreen()) : nullptr;
    return screen ? screen->form() : nullptr;
}

} // namespace

class TestCalibrationScreen : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void windowKeepsTheResultAndStartOffersToContinue();
    void reconnectionWaitsOffTheGuiThread();
};

void TestCalibrationScreen::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The console as the operator has it: its own screens, the classifier over UDP on loopback,
// emulated headset and server.
void TestCalibrationScreen::windowKeepsTheResultAndStartOffersToContinue()
{
    TempWorkDir dir;
    ClassifierPeer classifier;
    classifier.answerWith([](const ClassifierRequest& request) -> QList<QByteArray> {
        if (request.typeWord == 100)
            return {ClassifierPeer::reply(request.packetNumber, {}, -100)};
        if (request.typeWord == 200)
            return {ClassifierPeer::reply(request.packetNumber, {}, -7545)};
        return {};
    });
    QVERIFY(classifier.listen());
    ProgramConfig config = consoleConfig(classifier.port());
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));
    MainWindow window(consoleSetup());
    QCOMPARE(window.CalibrationResult(), 0);
    window.ShowScreen(3);
    QTRY_VERIFY(calibration(window));
    CalibrationForm* form = calibration(window);
    QTRY_VERIFY(form->classifierAnswered());

    // The classifier's answer to the results request, -7545, is 73 and 45.
    form->classifierLink()->SendResultsRequest(nullptr, form->epochLength());
    QTRY_COMPARE(window.CalibrationResult(), 7345);
    QQuickItem* root = form->quickWidget()->rootObject();
    QVERIFY(root);
    QTRY_VERIFY(root->property("dialogWithButtons").value<QObject*>());
    auto* panel = root->property("dialogWithButtons").value<QObject*>();
    QTRY_VERIFY(panel->property("visible").toBool());
    QVERIFY(itemShowing(panel, QStringLiteral("Точность калибровки 73/45")));
    QCOMPARE(panel->property("captions").toStringList(), (QStringList{"Повтор", "В чат", "Назад"}));

    // Back: the start window offers to go on.
    QMetaObject::invokeMethod(root, "buttonClicked", Q_ARG(int, 1003));
    QTRY_VERIFY(startWindow(window));
    QCOMPARE(window.CalibrationResult(), 7345);
    QCOMPARE(startWindow(window)->findChild<QPushButton*>(QStringLiteral("pb_Start"))->text(),
             QStringLiteral("Продолжить"));
}

// The calibration's headset falls silent, and the headset the reconnection finds never completes
// the connection: the device opens off the GUI thread, so the screen keeps its alarm and its
// ticks, and the watchdog starts no second attempt while the first one waits.
void TestCalibrationScreen::reconnectionWaitsOffTheGuiThread()
{
    TempWorkDir dir;
    UnansweringHeadset headset(UnansweringHeadset::Kind::Unreachable);
    QVERIFY(headset.started());
    ClassifierPeer classifier;
    classifier.answerWith([](const ClassifierRequest& request) -> QList<QByteArray> {
        if (request.typeWord == 100)
            return {ClassifierPeer::reply(request.packetNumber, {}, -100)};
        return {};
    });
    QVERIFY(classifier.listen());
    ProgramConfig config = consoleConfig(classifier.port());
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    WorkScheme scheme;
    scheme.m_HideDialogDelay = 1;
    config.m_Schemes = {scheme};
    QVERIFY(writeConfig(config));
    MainWindow window(consoleSetup());
    window.ShowScreen(3);
    QTRY_VERIFY(calibration(window));
    CalibrationForm* form = calibration(window);
    QTRY_VERIFY_WITH_TIMEOUT(form->state() != CalibrationForm::STATE_COUNTDOWN, 10000);

    // The EEG ticks that silence and the countdown to the reconnection take, brought at once.
    for (int i = 0; i < 400 && form->state() != CalibrationForm::STATE_ALERT; ++i)
        form->onTimerEeg();
    QCOMPARE(form->state(), int(CalibrationForm::STATE_ALERT));
    for (int i = 0; i < 1100 && headset.attempts() == 0; ++i) {
        form->onTimerEeg();
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(headset.attempts(), 1);
    QVERIFY(window.GetEegDevice()->IsOpening());

    for (int i = 0; i < 600; ++i)
        form->onTimerEeg();
    GuiThreadWatch watch(nullptr, GuiThreadWatch::GapsFrom::FirstTick);
    QTest::qWait(200);
    watch.restartGaps();
    QTest::qWait(1000);
    QVERIFY2(watch.longestGapMs() < GuiThreadWatch::FrozenMs, qPrintable(QString::number(watch.longestGapMs())));
    QCOMPARE(headset.attempts(), 1);
    QCOMPARE(form->state(), int(CalibrationForm::STATE_ALERT));
    QCOMPARE(form->message(), QStringLiteral("ЭЭГ не отвечает!"));
}

QTEST_MAIN(TestCalibrationScreen)
#include "tst_calibrationscreen.moc"
