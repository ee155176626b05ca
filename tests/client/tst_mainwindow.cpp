/*
 * Drives MainWindow from the outside under Qt Test. Each slot writes a ProgramConfig into a fresh
 * TempWorkDir, builds a window through the MainWindowFixture helpers, and then checks what the
 * window exposes: its config, its screens, its speech queue, its chat state, its log lines, and
 * the traffic it sends to local HTTP, classifier and headset peers. The order is always the same:
 * write the config first, then build the window, and read the LogTail only after the window's
 * block has closed. The Tarn device creator in EegDeviceFactory is process-wide state. It is set
 * to make no device before the first slot and after every slot, so only a slot that installs its
 * own creator meets a headset.
 */
#include "client/MainWindow.h"
#include "common/eeg/devices/TarnDevice.h"
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/SampleRowMapper.h"
#include "common/services/DataNetworkWorker.h"
#include "engine/frame/OpenGLVsyncWidget.h"
#include "engine/styling/ContactsImageProvider.h"
#include "resources/client/ClientResources.h"
#include "support/ClassifierPeer.h"
#include "support/client/MainWindowFixture.h"
#include "support/client/RecordingClientScreen.h"
#include "support/client/RecordingSpeechEngine.h"
#include "support/HttpPeer.h"
#include "support/IndependentEdfReader.h"
#include "support/TarnHeadsetPeer.h"
#include "support/TempWorkDir.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;

namespace {

// Looks up the QQuickWidget child by its object name. The result is null when no child has that
// name. Slots use it for its QML engine and its statusChanged signal.
QQuickWidget* host(MainWindow& window)
{
    return window.findChild<QQuickWidget*>(QStringLiteral("quickWidget"));
}

// Counts the QML files the window has loaded.
int countLoads(QSignalSpy& spy)
{
    // Each spy entry is one statusChanged emission, and only those carrying Ready are counted. A
    // load that goes Loading then Ready therefore counts once; the emissions Loading, Ready,
    // Loading, Ready give 2.
    int loads = 0;
    for (const QList<QVariant>& args : spy) {
        if (args.at(0).value<QQuickWidget::Status>() == QQuickWidget::Ready)
            ++loads;
    }
    return loads;
}

} // namespace

// Qt Test runs every private slot in declaration order. initTestCase runs once before all of them
// and cleanup runs after each. Every slot ending in _data supplies the rows for the slot of the
// same name without the suffix.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void classifierAnswersChooseAndPause();

    void startsWithBannerAndDefaultsWhenConfigIsMissing();
    void readsConfigFile();
    void emulationFlagsNeedDebugFlag_data();
    void emulationFlagsNeedDebugFlag();
    void languageChoosesTranslationAndSpeech_data();
    void languageChoosesTranslationAndSpeech();
    void translationIsInstalled();
    void speechGetsFullVolumeAndFirstVoice();
    void speechStartingLaterGetsItsVoiceAndSpeaksWhatWaited();
    void speechThatNeverComesDropsWhatWaitedWithOneLine();
    void noSpeechEngineWhenTheEnvironmentSaysNone();
    void epochLengthFollowsDeviceType_data();
    void epochLengthFollowsDeviceType();
    void emptySchemeListGetsOneDefault();
    void webEmulationFillsTestContactsAndFeeds();
    void imageProvidersAreRegistered();
    void memoryShortImageNeedsFile();

    void firstScreenFollowsFlags_data();
    void firstScreenFollowsFlags();
    void firstScreenAppearsAfterTheDelay();
    void twoRequestsWithinTheDelayChangeTheScreenOnce();
    void windowWithoutScreenChangesNothing();
    void shownAgainReusesController();
    void mainMenuOffersCustomScreenOnlyWithItsFile_data();
    void mainMenuOffersCustomScreenOnlyWithItsFile();
    void qmlSignalsReachTheWindow();
    void missingEegTurnsScreenToError();

    void loginSequenceWithServer();
    void refusedLoginShowsError();
    void unreachableServerShowsError();
    void webEmulationSkipsLogin();

    void chatStores();
    void selectChat_data();
    void selectChat();
    void swapVsyncWaitsOnlyOnceOpenGlIsSetUp();
    void closeKeepsEveryLogLine();

    void loginLoadsServerDataConnectsEegAndRecords();
    void newMessageNoticeSoundsOnlyForChatsNotShown();
    void phrasesAreSpokenInTurn();
    void unreadCountersFollowTheServer();
    void unreadNotificationShowsTheSum();
    void newMessageForTheOpenChatReloadsItsHistory();

    void epochsTravelToTheClassifierAndItsAnswersChoose();
    void headsetSessionFromRecordingToReconnection();
};

void TestMainWindow::initTestCase()
{
    // QSignalSpy stores statusChanged arguments as QVariants, and countLoads converts them back.
    // Both need QQuickWidget::Status registered as a meta-type.
    qRegisterMetaType<QQuickWidget::Status>();
    // Loaded once for the whole run, before the first window is built.
    ClientResources::load();
    // These windows meet no headset: the configured type makes no device.
    EegDeviceFactory::SetCreator(EegDeviceType::Tarn, [](VexoEegDevice*) -> BaseEegDevice* { return nullptr; });
}

void TestMainWindow::cleanup()
{
    // headsetSessionFromRecordingToReconnection installs a creator that captures the port of its
    // own headset peer. Resetting here keeps every later window from trying to open a device on
    // that port.
    EegDeviceFactory::SetCreator(EegDeviceType::Tarn, [](VexoEegDevice*) -> BaseEegDevice* { return nullptr; });
    // What a destroyed window handed to deleteLater goes now, not with the process.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Runs whatever the deferred deletions posted in turn, so nothing left over from one slot
    // reaches the next.
    QCoreApplication::processEvents();
}

void TestMainWindow::startsWithBannerAndDefaultsWhenConfigIsMissing()
{
    TempWorkDir dir;
    LogTail log;
    {
        // The window lives in an inner block so that it is destroyed before the log text is read
        // after the block.
        Window w = makeWindow();
        // No config file was written, so the window must fall back to the built-in server host and
        // a list of exactly one scheme.
        QCOMPARE(w.window->GetConfig().m_WebServerAddress, QString::fromLatin1(ProgramConfig::DefaultServerHost));
        QCOMPARE(w.window->GetConfig().m_Schemes.size(), 1);
    }
    const QString text = log.text();
    // The session banner is 40 slash characters followed by a newline and the session header.
    QVERIFY(text.contains(QString(40, QLatin1Char('/')) + QStringLiteral("\n new session: ")));
    QVERIFY(text.contains(QStringLiteral("Инициализация приложения (чат)...\n")));
    QVERIFY(text.contains(QStringLiteral("Ошибка чтения конфига.\n")));
    QVERIFY(text.contains(QStringLiteral("Использование режима отладки: нет\n")));
    QVERIFY(text.contains(QStringLiteral("***WARNING!!! Устройство ЭЭГ не создано!\n")));
    QVERIFY(text.contains(QStringLiteral("***WARNING!!! Список голосов для TTS пуст!\n")));
}

void TestMainWindow::readsConfigFile()
{
    TempWorkDir dir;
    // Both ports are zeroed and the device type is 2. The expected channel map matches the row for
    // type 2 in epochLengthFollowsDeviceType_data.
    ProgramConfig config = baseConfig();
    config.m_Login = QStringLiteral("patient");
    config.m_ClassificatorPort = 0;
    config.m_ChatPort = 0;
    config.m_EegDeviceType = 2;
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        Window w = makeWindow();
        QCOMPARE(w.window->GetConfig().m_Login, QStringLiteral("patient"));
        QCOMPARE(w.window->GetConfig().m_EegDeviceType, 2);
        QCOMPARE(w.window->eegMonitor().channelMap(), (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    }
    const QString text = log.text();
    QVERIFY(!text.contains(QStringLiteral("Ошибка чтения конфига")));
    QVERIFY(text.contains(QStringLiteral("Номер устройства: 2\n")));
}

void TestMainWindow::emulationFlagsNeedDebugFlag_data()
{
    // The rows show that flags are matched ignoring case and surrounding blanks: "  -DebugTab "
    // counts as -debugtab. Other flags such as -custom do not keep emulation.
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<bool>("kept");

    QTest::newRow("no flags") << QStringList() << false;
    QTest::newRow("other flags") << QStringList{"-maximized", "-custom"} << false;
    QTest::newRow("-debugtab") << QStringList{"-debugtab"} << true;
    QTest::newRow("capitals and blanks") << QStringList{"  -DebugTab "} << true;
}

void TestMainWindow::emulationFlagsNeedDebugFlag()
{
    QFETCH(QStringList, flags);
    QFETCH(bool, kept);

    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    // All four emulation switches are on in the file. Without -debugtab on the command line the
    // window must read every one of them back as 0.
    config.m_EegEmulator = 1;
    config.m_WebEmulator = 1;
    config.m_ClassificationEmulator = 1;
    config.m_IgnoreElectrodeLoss = 1;
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        Window w = makeWindow(flags);
        const ProgramConfig& c = w.window->GetConfig();
        QCOMPARE(c.m_EegEmulator, kept ? 1 : 0);
        QCOMPARE(c.m_WebEmulator, kept ? 1 : 0);
        QCOMPARE(c.m_ClassificationEmulator, kept ? 1 : 0);
        QCOMPARE(c.m_IgnoreElectrodeLoss, kept ? 1 : 0);
        // Web emulation is what fills the test contacts.
        QCOMPARE(w.window->m_Contacts.size(), kept ? 30 : 0);
        QCOMPARE(w.window->m_EegCreated, kept);
    }
    const QString text = log.text();
    QVERIFY(text.contains(kept ? QStringLiteral("Использование режима отладки: да\n")
                               : QStringLiteral("Использование режима отладки: нет\n")));
    // The same 0 or 1 goes into all four %i places. With -debugtab the line reads 1 for EEG, web,
    // classifier and electrode loss, while the HTTP figure is fixed at 1 by the base config either
    // way.
    const int k = kept ? 1 : 0;
    QVERIFY(text.contains(QString::asprintf("Эмуляции:\n\tЭЭГ: %i\n\tВеб-сервис: %i\n\tКлассификатор: %i, "
                                            "использование HTTP: 1\n\tИгнорирование отвала электродов: %i\n",
                                            k, k, k, k)));
    // The extra version line is written only in debug mode.
    if (kept)
        QVERIFY(text.contains(QStringLiteral("Версия с флагом -debugtab\n")));
}

void TestMainWindow::languageChoosesTranslationAndSpeech_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QLocale>("speech");

    // Language 0 selects the Russian file and a Russian voice. Language 4 selects the German file
    // but still an English voice. The other numbers tried (1, 2, 5) fall to the English file and
    // English voice.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("0 Russian") << 0 << "sennovara_ru" << QLocale(QLocale::Russian, QLocale::Russia);
    QTest::newRow("4 German, English voice") << 4 << "sennovara_de" << english;
    QTest::newRow("1") << 1 << "sennovara_en" << english;
    QTest::newRow("2") << 2 << "sennovara_en" << english;
    QTest::newRow("5") << 5 << "sennovara_en" << english;
}

void TestMainWindow::languageChoosesTranslationAndSpeech()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    QFETCH(QLocale, speech);

    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_Language = language;
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        Window w = makeWindow();
        // The recording engine keeps the locale the window set on it, so the voice choice is
        // visible without a real speech service.
        QCOMPARE(w.speech->m_Locale, speech);
    }
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("Загрузка файла перевода:'") + file + QStringLiteral("'\n")));
    // No translation files in this folder.
    QVERIFY(text.contains(QStringLiteral("***WARNING!!! Ошибка загрузки файла перевода\n")));
}

void TestMainWindow::translationIsInstalled()
{
    TempWorkDir dir;
    // SENNOVARA_CLIENT_EXE is a compile-time path. The compiled German .qm is taken from beside
    // the built executable and copied into the working directory, which is where the window looks
    // for translations.
    const QString built = QFileInfo(QStringLiteral(SENNOVARA_CLIENT_EXE)).absolutePath();
    QVERIFY(QFile::copy(built + QStringLiteral("/sennovara_de.qm"), dir.filePath(QStringLiteral("sennovara_de.qm"))));
    ProgramConfig config = baseConfig();
    config.m_Language = 4;
    QVERIFY(writeConfig(config));
    {
        Window w = makeWindow();
        // The two global texts must already be translated once the window is constructed, which
        // shows that the translator is installed before they are set.
        QCOMPARE(g_EegUnavailableText, QStringLiteral("EEG nicht verfügbar!"));
        QCOMPARE(g_NotCalibratedText, QStringLiteral("Kalibrierung nicht durchgeführt!"));
        // The EEG watch speaks through the window's translation too.
        QTRY_VERIFY(w.window->currentScreen());
        // As if the screen were about to flash (it may already show the error).
        w.window->currentScreen()->currentState = STATE_FREEZE;
        QVERIFY(!w.window->checkReadyToFlash());
        QCOMPARE(w.window->currentScreen()->errorText, QStringLiteral("EEG nicht verfügbar!"));
    }
    // The translator leaves with its window.
    QCOMPARE(QCoreApplication::translate("MainWindow", "ЭЭГ недоступно!"), QStringLiteral("ЭЭГ недоступно!"));
}

void TestMainWindow::speechGetsFullVolumeAndFirstVoice()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(baseConfig()));
    // The second argument gives the engine two voices. The window must pick index 0 and set the
    // volume to 1.0.
    Window w = makeWindow(QStringList(), QStringList{"anna", "boris"});
    QCOMPARE(w.speech->m_Volume, 1.0);
    QCOMPARE(w.speech->m_Voice, 0);
    // speech() hands back the very engine the fixture injected, not a copy or a different engine.
    QCOMPARE(w.window->speech(), w.speech);
}

void TestMainWindow::speechStartingLaterGetsItsVoiceAndSpeaksWhatWaited()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_Language = 0;
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        auto* speech = new RecordingSpeechEngine({"anna", "boris"});
        // The engine starts out unstarted and in the Starting state, so every phrase said before
        // start() has to wait in the window.
        speech->m_Started = false;
        speech->m_State = SpeechEngine::Starting;
        Window w = makeWindowWith(speech, {"-debugtab"});
        // The first screen does not wait for the speech service.
        QTRY_VERIFY(w.window->rootObject());
        w.window->say(SpeechData(QStringLiteral("больно")));
        w.window->say(SpeechData(QStringLiteral("пить")));
        QVERIFY(speech->m_Said.isEmpty());
        // A voice of -1 means the window has not yet chosen one. It can only choose after the
        // engine reports that it has started.
        QCOMPARE(speech->m_Voice, -1);

        // Starting the engine triggers the voice choice and the first waiting phrase. The second
        // phrase waits until finish() reports that the first one is done.
        speech->start();
        QCOMPARE(speech->m_Voice, 0);
        QTRY_COMPARE(speech->m_Said, QStringList{"больно"});
        speech->finish();
        QTRY_COMPARE(speech->m_Said, (QStringList{"больно", "пить"}));
    }
    const QString text = log.text();
    // Logged once the engine was ready, after the first screen was asked for.
    QVERIFY(text.indexOf(QStringLiteral("Движок TTS")) > text.indexOf(QStringLiteral("Отображение нового окна #")));
    QVERIFY(text.contains(QStringLiteral("Движок TTS 'recording' готов, голосов для языка ru_RU: 2\n")));
    QVERIFY(!text.contains(QStringLiteral("Список голосов для TTS пуст!")));
    // Its state changes are in the log, which is how an operator sees that the client speaks.
    QVERIFY(text.contains(QStringLiteral("Состояние TTS: Speaking\n")));
    QVERIFY(text.contains(QStringLiteral("Состояние TTS: Ready\n")));
}

void TestMainWindow::speechThatNeverComesDropsWhatWaitedWithOneLine()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(baseConfig()));
    LogTail log;
    {
        auto* speech = new RecordingSpeechEngine;
        speech->m_Started = false;
        speech->m_State = SpeechEngine::Starting;
        Window w = makeWindowWith(speech);
        w.window->say(SpeechData(QStringLiteral("больно")));
        w.window->say(SpeechData(QStringLiteral("пить")));

        // The engine comes up with BackendError instead of a working state. The two waiting
        // phrases must be dropped, reported in one line with the count 2, and never spoken.
        speech->start(SpeechEngine::BackendError);
        // Dropped, not kept for an engine that might yet recover.
        speech->finish();
        // Gives any queued speaking a chance to run before the slot checks that nothing was said.
        QTest::qWait(50);
        QVERIFY(speech->m_Said.isEmpty());
    }
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("Движок TTS 'recording' готов, голосов для языка en_US: 0\n")));
    QVERIFY(text.contains(QStringLiteral("Список голосов для TTS пуст!")));
    // count is exactly 1 even after finish(), so dropping the queue is logged once and not again
    // for each later event.
    QCOMPARE(text.count(QStringLiteral("TTS недоступен, фразы не будут произнесены: 2\n")), 1);
}

void TestMainWindow::noSpeechEngineWhenTheEnvironmentSaysNone()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(baseConfig()));
    // qgetenv returns a null array when the variable is unset. That null is how the restore below
    // tells "was unset" apart from "was set to empty".
    const QByteArray before = qgetenv("SENNOVARA_SPEECH_ENGINE");
    qputenv("SENNOVARA_SPEECH_ENGINE", "none");
    LogTail log;
    {
        MainWindowSetup setup;
        // Only a program path and no flags are passed, and sounds are muted, so the window is
        // built straight from a MainWindowSetup without the fixture's engine.
        setup.arguments = QStringList{QStringLiteral("/opt/sennovara/sennovara")};
        setup.muteSounds = true;
        MainWindow window(setup);
        QVERIFY(!window.speech());
        // say is still called with no engine. The slot only requires that it returns and that the
        // first screen still appears.
        window.say(SpeechData(QStringLiteral("больно")));
        QTRY_VERIFY(window.rootObject());
    }
    // Restores the environment so that later windows in this process still build a speech engine.
    if (before.isNull())
        qunsetenv("SENNOVARA_SPEECH_ENGINE");
    else
        qputenv("SENNOVARA_SPEECH_ENGINE", before);
    QVERIFY(log.text().contains(QStringLiteral("Движок TTS: нет\n")));
}

void TestMainWindow::epochLengthFollowsDeviceType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("epoch");
    QTest::addColumn<QVector<int>>("channels");

    // Types 2 and 3 use 2000-sample epochs and device type 4 uses 1000. Type 7 still gets 2000 but
    // an empty channel map.
    QTest::newRow("2") << 2 << 2000 << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    QTest::newRow("3") << 3 << 2000 << QVector<int>{36, 37, 38, 39, 40, 26, 27, 28, 53, 54};
    QTest::newRow("4") << 4 << 1000 << QVector<int>{2, 3, 5, 1, 4, 8, 6, 7, 9, 10};
    QTest::newRow("7") << 7 << 2000 << QVector<int>();
}

void TestMainWindow::epochLengthFollowsDeviceType()
{
    QFETCH(int, type);
    QFETCH(int, epoch);
    QFETCH(QVector<int>, channels);

    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_EegDeviceType = type;
    QVERIFY(writeConfig(config));
    Window w = makeWindow();
    QCOMPARE(w.window->epochLength(), epoch);
    QCOMPARE(w.window->eegMonitor().channelMap(), channels);
    // The factory makes no device here, so nothing has produced samples yet.
    QVERIFY(w.window->samples().isEmpty());
}

void TestMainWindow::emptySchemeListGetsOneDefault()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    // With the scheme list emptied in the file, the window must add exactly one default scheme on
    // reading it.
    config.m_Schemes.clear();
    QVERIFY(writeConfig(config));
    Window w = makeWindow();
    QCOMPARE(w.window->GetConfig().m_Schemes.size(), 1);
}

void TestMainWindow::webEmulationFillsTestContactsAndFeeds()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    Window w = makeWindow({"-debugtab"});
    const MainWindow& win = *w.window;
    // Web emulation builds 30 contacts and 30 feeds. The slot pins the first contact's name and
    // id, the plain numbering from index 1 on, and a feed whose counters equal its index, 7 at
    // index 7.
    QCOMPARE(win.m_Contacts.size(), 30);
    QCOMPARE(win.m_Contacts.at(0).m_FirstName, QStringLiteral("notepad"));
    QCOMPARE(win.m_Contacts.at(0).m_Id, Q_INT64_C(-69411525509393));
    QCOMPARE(win.m_Contacts.at(1).m_Id, 1);
    QCOMPARE(win.m_Contacts.at(1).m_FirstName, QStringLiteral("test 2"));
    QCOMPARE(win.m_Contacts.at(29).m_FirstName, QStringLiteral("test 30"));
    QCOMPARE(win.m_NewsFeeds.size(), 30);
    QCOMPARE(win.m_NewsFeeds.at(0).m_FeedName, QStringLiteral("news feed 1"));
    QCOMPARE(win.m_NewsFeeds.at(29).m_FeedName, QStringLiteral("news feed 30"));
    QCOMPARE(win.m_NewsFeeds.at(7).m_NewsCount, 7);
    QCOMPARE(win.m_NewsFeeds.at(7).m_UpToDate, 7);
}

void TestMainWindow::imageProvidersAreRegistered()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(baseConfig()));
    Window w = makeWindow();
    QQmlEngine* engine = host(*w.window)->engine();
    // The engine has to return the very provider objects the window owns under these three names.
    // QML image URLs resolve through these names.
    QCOMPARE(engine->imageProvider(QStringLiteral("contactsimageprovider")),
             static_cast<QQmlImageProviderBase*>(w.window->contactsImageProvider()));
    QCOMPARE(engine->imageProvider(QStringLiteral("newsfeedimageprovider")),
             static_cast<QQmlImageProviderBase*>(w.window->newsFeedImageProvider()));
    QCOMPARE(engine->imageProvider(QStringLiteral("memoryshortimageprovider")),
             static_cast<QQmlImageProviderBase*>(w.window->memoryShortImageProvider()));
    // Each of the two providers starts with one image. The news-feed provider serves id "0" as a
    // non-null image.
    QCOMPARE(w.window->contactsImageProvider()->count(), 1);
    QCOMPARE(w.window->newsFeedImageProvider()->count(), 1);
    QVERIFY(!w.window->newsFeedImageProvider()->requestImage(QStringLiteral("0"), nullptr, QSize()).isNull());
}

void TestMainWindow::memoryShortImageNeedsFile()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(baseConfig()));
    {
        // No short.png exists in the working directory yet, so the first window reports no
        // memory-short image.
        Window w = makeWindow();
        QVERIFY(!w.window->hasMemoryShortImage());
    }
    // An 8x8 image filled with yellow, saved as short.png. A second window built afterwards must
    // find it and serve it, and its first pixel must come back yellow.
    QImage card(8, 8, QImage::Format_RGB32);
    card.fill(Qt::yellow);
    QVERIFY(card.save(dir.filePath(QStringLiteral("short.png"))));
    Window w = makeWindow();
    QVERIFY(w.window->hasMemoryShortImage());
    const QImage served = w.window->memoryShortImageProvider()->requestImage(QStringLiteral("0"), nullptr, QSize());
    QCOMPARE(served.pixelColor(0, 0), QColor(Qt::yellow));
}

void TestMainWindow::firstScreenFollowsFlags_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("memory");

    // -custom decides the first screen even when -memory is also given, while memory mode still
    // follows -memory on its own. Matching ignores case, as "-MEMORY" shows.
    QTest::newRow("none") << QStringList() << int(WINDOW_START) << false;
    QTest::newRow("-memory") << QStringList{"-memory"} << int(WINDOW_MEMORY_GAME_START) << true;
    QTest::newRow("-custom") << QStringList{"-custom"} << int(WINDOW_CUSTOM) << false;
    QTest::newRow("-custom and -memory") << QStringList{"-MEMORY", "-custom"} << int(WINDOW_CUSTOM) << true;
}

void TestMainWindow::firstScreenFollowsFlags()
{
    QFETCH(QStringList, flags);
    QFETCH(int, window);
    QFETCH(bool, memory);

    TempWorkDir dir;
    QVERIFY(writeConfig(baseConfig()));
    Window w = makeWindow(flags);
    // m_RequestedWindow is read straight after construction, before the first-screen delay has
    // fired.
    QCOMPARE(w.window->m_RequestedWindow, window);
    QCOMPARE(w.window->memoryMode(), memory);
}

void TestMainWindow::firstScreenAppearsAfterTheDelay()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    // The clock starts before construction and built is read right after it, so elapsed minus
    // built measures only the wait for the first screen.
    QElapsedTimer clock;
    clock.start();
    Window w = makeWindow({"-debugtab"});
    const qint64 built = clock.elapsed();
    QCOMPARE(w.window->m_RequestedWindow, int(WINDOW_START));
    QVERIFY(!w.window->rootObject());
    QTRY_VERIFY(w.window->rootObject());
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(clock.elapsed() - built >= 190, qPrintable(QString::number(clock.elapsed() - built)));
    QCOMPARE(w.window->rootObject()->objectName(), QStringLiteral("startwindow"));
    QVERIFY(w.window->currentScreen());
    QCOMPARE(w.window->currentScreen()->windowId, int(WINDOW_START));
    // Once the requested screen is shown, the pending request is cleared back to -1.
    QCOMPARE(w.window->m_RequestedWindow, -1);
    // The main tick runs from the first change of screen on.
    QTRY_VERIFY(w.window->tickMs() > 0);
}

void TestMainWindow::twoRequestsWithinTheDelayChangeTheScreenOnce()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        Window w = makeWindow({"-debugtab"});
        // The spy is attached before the first load, so that load is the single Ready counted
        // below.
        QSignalSpy loads(host(*w.window), &QQuickWidget::statusChanged);
        QTRY_VERIFY(w.window->currentScreen());
        QCOMPARE(countLoads(loads), 1);
        // The main menu is asked for, then the start screen again, within 200 ms.
        w.window->showWindow(WINDOW_MAIN);
        QTest::qWait(50);
        w.window->showWindow(WINDOW_START);
        // The start request, made 50 ms after the menu request, replaces it within the delay, so
        // only one more QML load happens.
        QTRY_COMPARE(countLoads(loads), 2);
        // The extra 400 ms covers a late second firing. The load count must still be 2.
        QTest::qWait(400);
        QCOMPARE(countLoads(loads), 2);
        QCOMPARE(w.window->currentScreen()->windowId, int(WINDOW_START));
        QVERIFY(!w.window->findWindow(WINDOW_MAIN));
    }
    const QString text = log.text();
    // Two "shown" lines, both for screen #1 (the first screen and the repeated request), show that
    // the overridden menu request was never shown.
    QCOMPARE(text.count(QStringLiteral("Отображение нового окна #")), 2);
    QCOMPARE(text.count(QStringLiteral("Отображение нового окна #1\n")), 2);
    QVERIFY(!text.contains(QStringLiteral("Отображение нового окна #2\n")));
}

void TestMainWindow::windowWithoutScreenChangesNothing()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        Window w = makeWindow({"-debugtab"});
        QTRY_VERIFY(w.window->currentScreen());
        MainWindowProceedAbstract* start = w.window->currentScreen();
        QObject* root = w.window->rootObject();
        QSignalSpy loads(host(*w.window), &QQuickWidget::statusChanged);
        // None of these ids has a screen, and -1 is no screen at all. Each request must be
        // consumed without loading QML or replacing the controller or root.
        for (int id : {6, 13, 99, -1}) {
            w.window->showWindow(id);
            // Waits for each delayed request to be taken up before making the next, so the
            // requests cannot replace one another.
            QTRY_COMPARE(w.window->m_RequestedWindow, -1);
        }
        QCOMPARE(w.window->currentScreen(), start);
        QCOMPARE(w.window->rootObject(), root);
        QCOMPARE(countLoads(loads), 0);
    }
    // An id without a screen is still logged as asked for.
    QVERIFY(log.text().contains(QStringLiteral("Отображение нового окна #13\n")));
}

void TestMainWindow::shownAgainReusesController()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    Window w = makeWindow({"-debugtab"});
    QTRY_VERIFY(w.window->currentScreen());
    MainWindowProceedAbstract* start = w.window->currentScreen();
    QObject* firstRoot = w.window->rootObject();
    QSignalSpy loads(host(*w.window), &QQuickWidget::statusChanged);
    // The same start screen is asked for again.
    w.window->showWindow(WINDOW_START);
    QTRY_COMPARE(countLoads(loads), 1);
    // The controller object is reused and stays findable by id, while the QML root is loaded anew.
    QCOMPARE(w.window->currentScreen(), start);
    QCOMPARE(w.window->findWindow(WINDOW_START), start);
    QVERIFY(w.window->rootObject() != firstRoot);
    // The screen shown again is told the client is connected.
    QCOMPARE(w.window->m_ConnectionState, 2);
}

void TestMainWindow::mainMenuOffersCustomScreenOnlyWithItsFile_data()
{
    QTest::addColumn<bool>("file");
    QTest::newRow("with CustomScreens/CustomScreen.xml") << true;
    QTest::newRow("without") << false;
}

void TestMainWindow::mainMenuOffersCustomScreenOnlyWithItsFile()
{
    QFETCH(bool, file);

    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    if (file) {
        // The file lives in a CustomScreens subfolder of the working directory. Its content does
        // not matter to this slot.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("CustomScreens")));
        QVERIFY(dir.write(QStringLiteral("CustomScreens/CustomScreen.xml"), "<screen/>"));
    }
    // These globals are process-wide and outlive the window. Building the menu must reset the
    // current custom screen back to the startup one.
    g_StartupCustomScreen = QStringLiteral("CustomScreen.xml");
    g_CurrentCustomScreen = QStringLiteral("other.xml");
    Window w = makeWindow({"-debugtab"});
    QTRY_VERIFY(w.window->currentScreen());
    w.window->showWindow(WINDOW_MAIN);
    QTRY_COMPARE(w.window->currentScreen()->windowId, int(WINDOW_MAIN));
    QCOMPARE(w.window->rootObject()->objectName(), QStringLiteral("mainwindow"));
    // The file adds an eighth button. That button, index 7, is enabled only when the file exists,
    // while button 0 is enabled either way.
    QCOMPARE(w.window->currentScreen()->buttonCount, file ? 8 : 7);
    QCOMPARE(g_CurrentCustomScreen, QStringLiteral("CustomScreen.xml"));
    QCOMPARE(w.window->buttonIsEnabled(7), file);
    QVERIFY(w.window->buttonIsEnabled(0));
    // The start screen stays cached while the menu is shown.
    QVERIFY(w.window->findWindow(WINDOW_START));
}

void TestMainWindow::qmlSignalsReachTheWindow()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        Window w = makeWindow({"-debugtab"});
        QTRY_VERIFY(w.window->rootObject());
        QObject* root = w.window->rootObject();
        // invokeMethod finds QML functions by name and returns false when a name is missing, so a
        // renamed handler in the QML fails here.
        QVERIFY(QMetaObject::invokeMethod(root, "buttonClicked", Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(root, "keyReleaseClicked", Q_ARG(int, int(Qt::Key_A))));
        QVERIFY(QMetaObject::invokeMethod(root, "keyClicked", Q_ARG(int, int(Qt::Key_Pause))));
        // Pause on a screen other than the pause screen asks for it.
        QCOMPARE(w.window->m_RequestedWindow, int(WINDOW_BLOCKED));
    }
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("Ручное нажатие кнопки #1 в окне #1\n")));
    QVERIFY(text.contains(QStringLiteral("Ручной ввод в окне #1\n")));
    QVERIFY(text.contains(QStringLiteral("Ручное нажатие паузы в окне #1\n")));
}

void TestMainWindow::classifierAnswersChooseAndPause()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_EegEmulator = 1;
    config.m_WebEmulator = 1;
    config.m_ClassificationEmulator = 1;
    WorkScheme scheme;
    // A hide-dialog delay of 1 shortens the countdown before flashing, so the start screen reaches
    // STATE_BLINK within the 5 s wait.
    scheme.m_HideDialogDelay = 1;
    config.m_Schemes = {scheme};
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        Window w = makeWindow({"-debugtab"});
        QTRY_VERIFY(w.window->currentScreen());
        MainWindowProceedAbstract* start = w.window->currentScreen();
        QCOMPARE(start->windowId, int(WINDOW_START));
        QTRY_COMPARE_WITH_TIMEOUT(start->currentState, int(STATE_BLINK), 5000);

        // The classifier names the start cell: it is shown, then the main menu opens.
        const auto answer = [&w](int cell) {
            // The answer maps key 0 to the chosen cell. It is delivered by name, and the type name
            // given to QGenericArgument must match the slot's parameter spelling exactly, or
            // invokeMethod fails.
            const QMap<int, int> result{{0, cell}};
            return QMetaObject::invokeMethod(w.window.get(), "onNewClassificationData",
                                             QGenericArgument("QMap<int,int>", &result));
        };
        // Cell 0 is the start cell. After it is shown, the window moves on to the main menu, which
        // can take several seconds, hence the 6 s wait.
        QVERIFY(answer(0));
        QTRY_COMPARE_WITH_TIMEOUT(w.window->currentScreen()->windowId, int(WINDOW_MAIN), 6000);

        // 1000 asks for the pause screen.
        QVERIFY(answer(1000));
        QTRY_COMPARE(w.window->currentScreen()->windowId, int(WINDOW_BLOCKED));
    }
}

void TestMainWindow::missingEegTurnsScreenToError()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        // Web emulated but EEG not, and no device class takes the configured type.
        Window w = makeWindow({"-debugtab"});
        QTRY_VERIFY(w.window->currentScreen());
        MainWindowProceedAbstract* screen = w.window->currentScreen();
        // The error may still be only requested when this is checked, so either the requested or
        // the current state may carry STATE_SHOW_ERROR.
        QCOMPARE(screen->requestedState == STATE_SHOW_ERROR || screen->currentState == STATE_SHOW_ERROR, true);
        QCOMPARE(screen->errorText, g_EegUnavailableText);
        QVERIFY(w.window->dialogIsDisplayed());
    }
    QVERIFY(log.text().contains(QStringLiteral("При отображении нового окна #1 замечен отвал гарнитуры!\n")));
    QVERIFY(log.text().contains(QStringLiteral("***WARNING!!! Устройство ЭЭГ не создано!\n")));
}

void TestMainWindow::loginSequenceWithServer()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    // The peer gives canned answers for the online check, a successful login with a token, and
    // event reports.
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    peer.replyJson("POST", "/api/login/", "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}");
    peer.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
    ProgramConfig config = serverConfig(peer);
    QVERIFY(writeConfig(config));
    // The console writes the classifier's address with a line end.
    QVERIFY(dir.write(QStringLiteral("used_classificator.txt"), "http://127.0.0.1:9/classify\r\n"));
    LogTail log;
    {
        Window w = makeWindow();
        QTRY_VERIFY(w.window->currentScreen());
        QTRY_COMPARE(peer.count("/api/login/"), 1);
        // The log-in's outcome comes back from off the GUI thread.
        QTRY_VERIFY(!w.window->logsIn());
        const HttpPeerRequest login = peer.requests("/api/login/").first();
        // The login is sent as a form whose username and password come from serverConfig.
        QCOMPARE(login.formValue("username"), QByteArray("patient"));
        QCOMPARE(login.formValue("password"), QByteArray("secret"));
        QCOMPARE(w.window->m_ConnectionState, 2);
        QVERIFY(w.window->webService().m_Initialized);
        // Once the server client is up, every request of a screen is reported, even one that
        // a later request overrides.
        w.window->showWindow(WINDOW_MAIN);
        w.window->showWindow(WINDOW_START);
        // Both requests are reported as event 3002, including the menu request that the start
        // request overrides. Event code 1 is expected exactly once.
        QTRY_COMPARE(eventCount(peer, "3002"), 2);
        QTRY_COMPARE(eventCount(peer, "1"), 1);
        const QByteArray change = peer.requests("/api/event/").last().formValue("extra_data");
        // The last event's extra_data must name both the target window and the window it came
        // from.
        QVERIFY2(change.contains("\"to_window\"") && change.contains("\"window\""), change.constData());
    }
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("Используемый классификатор: http://127.0.0.1:9/classify\n")));
    QVERIFY(text.contains(
        QStringLiteral("Загрузили используемый классификатор из файла, classificatorHost=http://127.0.0.1:9/classify\n")));
}

void TestMainWindow::refusedLoginShowsError()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    peer.replyJson("POST", "/api/login/", "{\"status\":\"ERROR\"}");
    peer.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
    ProgramConfig config = serverConfig(peer);
    // With EEG the screen keeps the log-in's own error.
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));
    LogTail log;
    Window w = makeWindow({"-debugtab"});
    QTRY_VERIFY(w.window->currentScreen());
    // The log-in's requests run off the GUI thread.
    QTRY_VERIFY(!w.window->logsIn());
    MainWindowProceedAbstract* screen = w.window->currentScreen();
    QCOMPARE(peer.count("/api/login/"), 1);
    QCOMPARE(screen->requestedState == STATE_SHOW_ERROR || screen->currentState == STATE_SHOW_ERROR, true);
    QCOMPARE(screen->errorText, QStringLiteral("Неверный логин/пароль для связи с сервером"));
    // A refused login leaves the connection state at 0, not the 2 of a successful one.
    QCOMPARE(w.window->m_ConnectionState, 0);
    // The failed attempt is reported with the login but not the password.
    QTRY_COMPARE(eventCount(peer, "10001"), 1);
    const QByteArray extra = peer.requests("/api/event/").first().formValue("extra_data");
    // The login is reported, but neither of the two forms of the password that the slot rejects
    // may appear in the event.
    QVERIFY2(extra.contains("\"login\"") && !extra.contains("secret") && !extra.contains("c2VjcmV0"), extra.constData());
    w.window.reset();
}

void TestMainWindow::unreachableServerShowsError()
{
    TempWorkDir dir;
    // A port that refuses connections.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:%1").arg(port);
    // With EEG the screen keeps the log-in's own error.
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));
    Window w = makeWindow({"-debugtab"});
    QTRY_VERIFY(w.window->currentScreen());
    QTRY_VERIFY(!w.window->logsIn());
    QCOMPARE(w.window->currentScreen()->errorText, QStringLiteral("Отсутствует связь с сервером"));
    // The server client did initialise; only its online check failed.
    QVERIFY(w.window->webService().m_Initialized);
}

void TestMainWindow::webEmulationSkipsLogin()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));
    Window w = makeWindow({"-debugtab"});
    QTRY_VERIFY(w.window->currentScreen());
    // Web emulation makes the window online and connected (state 2) without ever initialising the
    // server client. The screen goes straight to connecting the EEG.
    QVERIFY(w.window->m_Online);
    QCOMPARE(w.window->m_ConnectionState, 2);
    QVERIFY(!w.window->webService().m_Initialized);
    MainWindowProceedAbstract* screen = w.window->currentScreen();
    QVERIFY(screen->requestedState == STATE_CONNECT_EEG || screen->currentState == STATE_CONNECT_EEG);
}

void TestMainWindow::chatStores()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(baseConfig()));
    Window w = makeWindow();
    MainWindow& win = *w.window;
    // Input text and edited notes are kept per chat id and apart from each other. An id never set
    // gives an empty string, and a later set replaces the earlier text.
    QCOMPARE(win.chatInputText(5), QString());
    win.setChatInputText(5, QStringLiteral("при"));
    win.setChatInputText(5, QStringLiteral("привет"));
    win.setChatInputText(6, QString());
    QCOMPARE(win.chatInputText(5), QStringLiteral("привет"));
    QCOMPARE(win.chatInputText(6), QString());
    QCOMPARE(win.editedNote(5), QString());
    win.setEditedNote(5, QStringLiteral("заметка"));
    QCOMPARE(win.editedNote(5), QStringLiteral("заметка"));
    QCOMPARE(win.chatInputText(5), QStringLiteral("привет"));
}

void TestMainWindow::selectChat_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("contactName");
    QTest::addColumn<QString>("title");

    // The title is the first name, a space, and the contact name. An empty contact name drops the
    // space ("Анна"), while an empty first name keeps it (" Петрова").
    QTest::newRow("both") << "Анна" << "Петрова" << "Анна Петрова";
    QTest::newRow("first only") << "Анна" << "" << "Анна";
    QTest::newRow("no first name") << "" << "Петрова" << " Петрова";
}

void TestMainWindow::selectChat()
{
    QFETCH(QString, firstName);
    QFETCH(QString, contactName);
    QFETCH(QString, title);

    TempWorkDir dir;
    QVERIFY(writeConfig(baseConfig()));
    Window w = makeWindow();
    MainWindow& win = *w.window;
    // Stopping the automatic tick leaves the queued jobs in place, so the slot can inspect them.
    win.webService().setAutoTick(false);
    ContactInfo chat;
    chat.m_Id = Q_INT64_C(0x100000005);
    chat.m_Kind = WebService::KindChat;
    chat.m_FirstName = firstName;
    chat.m_ContactName = contactName;
    win.selectChat(chat);
    // The id 0x100000005 yields a current chat id of 5, so only the low part of the id is kept.
    QCOMPARE(win.m_CurrentChatId, 5);
    QCOMPARE(win.m_CurrentChatKind, int(WebService::KindChat));
    QCOMPARE(win.m_CurrentChatTitle, title);
    // Selecting a new chat queues a message load followed by an unread-count load, in that order.
    QCOMPARE(win.webService().queuedJobs(),
             (QList<WebService::RequestType>{WebService::JobMessages, WebService::JobUnreadMessages}));

    // The chat already shown asks for nothing.
    ContactInfo same;
    same.m_Id = 5;
    same.m_Kind = WebService::KindChat;
    same.m_FirstName = QStringLiteral("other");
    const int queued = win.webService().queuedJobs().size();
    // Id 5 is already the current chat, so nothing is queued and the title stays unchanged even
    // though the first name differs.
    win.selectChat(same);
    QCOMPARE(win.webService().queuedJobs().size(), queued);
    QCOMPARE(win.m_CurrentChatTitle, title);
}

void TestMainWindow::swapVsyncWaitsOnlyOnceOpenGlIsSetUp()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(baseConfig()));
    Window w = makeWindow();
    auto* vsync = w.window->findChild<OpenGLVsyncWidget*>(QStringLiteral("openGLWidgetVsync"));
    QVERIFY(vsync);
    // Not set up before the window is shown: the swap is skipped and the flash goes on at once.
    QVERIFY(!vsync->isInitialized());
    // Called before the widget is set up, the swap has to return at once and not wait.
    w.window->swapVsync();
    // Qt's offscreen platform has no OpenGL and leaks the raster fallback of a shown OpenGL
    // widget, so the window is shown only on a real display.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        // Under a display with OpenGL (Xvfb with Mesa) the surface is set up and really swaps.
        QTRY_VERIFY(vsync->isInitialized());
        for (int i = 0; i < 3; ++i)
            w.window->swapVsync();
    }
    w.window->swapVsync();
    w.window->close();
}

void TestMainWindow::closeKeepsEveryLogLine()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    LogTail log;
    {
        Window w = makeWindow({"-debugtab"});
        QTRY_VERIFY(w.window->currentScreen());
        // 500 lines are logged right before closing. Each must be in the log, and the last one
        // must come before the closing line.
        for (int i = 0; i < 500; ++i)
            CLogger::Info(w.window->logger(), "строка %i\n", i);
        // The notes typed in this session are kept at close.
        w.window->notes().load(7);
        w.window->notes().replace(QString(), QStringLiteral("купить хлеб"));
        QVERIFY(w.window->close());
        // A signal may close it again after its exit button did: the closing runs once.
        QVERIFY(w.window->close());
    }
    NotesStorage saved;
    saved.load(7);
    QCOMPARE(saved.notes(), QStringList{QStringLiteral("купить хлеб")});
    const QString text = log.text();
    for (int i = 0; i < 500; ++i)
        QVERIFY2(text.contains(QStringLiteral("строка %1\n").arg(i)), qPrintable(QString::number(i)));
    QVERIFY(text.contains(QStringLiteral("Закрытие формы чата\n")));
    QVERIFY(text.contains(QStringLiteral("Сохранение заметок...\n")));
    QVERIFY(text.indexOf(QStringLiteral("строка 499\n")) < text.indexOf(QStringLiteral("Закрытие формы чата\n")));
    QCOMPARE(text.count(QStringLiteral("Закрытие формы чата\n")), 1);
}

// Q_OBJECT on a class defined in this .cpp requires the generated moc file to be included here.
// The slot bodies that follow are still members of the class declared above.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

void TestMainWindow::loginLoadsServerDataConnectsEegAndRecords()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    ServerLists lists;
    // The contacts answer holds one contact, the chats answer holds chat 20 with 4 unread, and the
    // feeds answer holds one feed. The window ends up with 3 entries, the first of kind 0 and chat
    // 20 at index 1.
    lists.contacts = "{\"status\":\"OK\",\"contacts\":{\"a\":{\"contact_user\":11}}}";
    lists.chats = "{\"count\":1,\"results\":[{\"id\":20,\"name\":\"Family\",\"picture\":\"\",\"opened\":false}]}";
    lists.unread = "{\"status\":\"OK\",\"all_unreaded_in_chats\":{\"20\":{\"unreaded\":4}}}";
    lists.feeds = "{\"status\":\"OK\",\"data\":{\"5\":{\"name\":\"Sport\"}}}";
    serveSession(peer, lists);
    ProgramConfig config = serverConfig(peer);
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));
    Window w = makeWindow({"-debugtab"});
    // Going online covers the whole login and list loading, hence the 10 s allowance.
    QTRY_VERIFY_WITH_TIMEOUT(w.window->m_Online, 10000);
    QCOMPARE(w.window->m_Contacts.size(), 3);
    QCOMPARE(w.window->m_Contacts.first().m_Kind, 0);
    QCOMPARE(w.window->m_Contacts.at(1).m_Id, qint64(20));
    QCOMPARE(w.window->m_Contacts.at(1).m_UnreadCount, 4);
    QCOMPARE(w.window->m_NewsFeeds.size(), 1);
    // The emulated EEG fills the samples and opens the session's folder.
    QTRY_VERIFY(!w.window->samples().isEmpty());
    // The window keeps at most three epochs of samples while the emulated EEG keeps feeding it.
    QVERIFY(w.window->samples().size() <= 3 * w.window->epochLength());
    // The recording folder is named after the login, "patient", under Saved in the working
    // directory.
    const QString folder = dir.filePath(QStringLiteral("Saved/patient/"));
    QTRY_VERIFY(QFileInfo(folder).isDir());
    MainWindowProceedAbstract* screen = w.window->currentScreen();
    // The start screen is either waiting out its dialog or already flashing, depending on timing.
    QTRY_VERIFY_WITH_TIMEOUT(screen->currentState == STATE_WAIT_DIALOG || screen->currentState == STATE_BLINK, 5000);
}

void TestMainWindow::newMessageNoticeSoundsOnlyForChatsNotShown()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));
    Window w = makeWindow({"-debugtab"});
    ContactInfo chat;
    chat.m_Id = 40;
    chat.m_Kind = WebService::KindChat;
    ContactInfo contact;
    contact.m_Id = 41;
    contact.m_Kind = WebService::KindContact;
    // The contact list is replaced by hand: one chat, 40, and one contact, 41.
    w.window->m_Contacts = {chat, contact};
    // A message for a contact sounds no chime. One for chat 40 sounds the new-message wav once,
    // and an id that is not in the list, 99, sounds it as well.
    emit w.window->webService().longPollingNewMessage(41);
    QCOMPARE(w.window->sounds().playCount(), 0);
    emit w.window->webService().longPollingNewMessage(40);
    QCOMPARE(w.window->sounds().playCount(), 1);
    QCOMPARE(w.window->sounds().lastSource(), QUrl(QStringLiteral("qrc:/SOUNDS/newmessage.wav")));
    emit w.window->webService().longPollingNewMessage(99);
    QCOMPARE(w.window->sounds().playCount(), 2);
}

void TestMainWindow::phrasesAreSpokenInTurn()
{
    TempWorkDir dir;
    // No config is written. The window still gets the fixture's engine, which speaks at once.
    Window w = makeWindow();
    w.window->say(SpeechData(QStringLiteral("больно")));
    QCOMPARE(w.speech->m_Said, QStringList{QStringLiteral("больно")});
    w.window->say(SpeechData(QStringLiteral("пить")));
    // The second phrase waits while the first is being spoken, and finish() lets it through.
    QCOMPARE(w.speech->m_Said.size(), 1);
    w.speech->finish();
    QCOMPARE(w.speech->m_Said.size(), 2);
}

void TestMainWindow::unreadCountersFollowTheServer()
{
    TempWorkDir dir;
    Window w = makeWindow();
    ContactInfo chat;
    chat.m_Id = 40;
    chat.m_Kind = WebService::KindChat;
    ContactInfo contact;
    contact.m_Id = 41;
    contact.m_Kind = WebService::KindContact;
    w.window->m_Contacts = {chat, contact};
    // The server reports 6 for chat 40 and 9 for contact 41. Only the chat takes its count, and
    // the contact stays at 0.
    emit w.window->webService().onUnreadMessages({{40, 6}, {41, 9}});
    QCOMPARE(w.window->m_Contacts.at(0).m_UnreadCount, 6);
    QCOMPARE(w.window->m_Contacts.at(1).m_UnreadCount, 0);
}

namespace {

// The notice's text, or empty while it is hidden.
QString shownNotice(MainWindow& window)
{
    // Empty when there is no root, no notice item, or the notice is hidden. Otherwise the text of
    // the first child that has a text property.
    QObject* root = window.rootObject();
    QQuickItem* notice = root ? root->findChild<QQuickItem*>(QStringLiteral("unreadnotification")) : nullptr;
    if (!notice || !notice->isVisible())
        return QString();
    for (QQuickItem* child : notice->childItems()) {
        if (child->property("text").isValid())
            return child->property("text").toString();
    }
    return QString();
}

} // namespace

void TestMainWindow::unreadNotificationShowsTheSum()
{
    TempWorkDir dir;
    {
        ProgramConfig config = baseConfig();
        config.m_WebEmulator = 1;
        config.m_EegEmulator = 1;
        QVERIFY(writeConfig(config));
        Window w = makeWindow({"-debugtab"});
        QTRY_VERIFY(w.window->currentScreen());
        // 17 is the sum over the contacts built by web emulation.
        w.window->updateUnreadNotification();
        QCOMPARE(shownNotice(*w.window), QStringLiteral("Количество непрочитанных сообщений: 17"));
    }
    QVERIFY(writeConfig(baseConfig()));
    Window w = makeWindow();
    QTRY_VERIFY(w.window->currentScreen());
    ContactInfo a;
    a.m_UnreadCount = 3;
    ContactInfo b;
    // A count of -1 is not added: 3 + 4 gives 7. A list holding only the -1 entry hides the
    // notice.
    b.m_UnreadCount = -1;
    ContactInfo c;
    c.m_UnreadCount = 4;
    w.window->m_Contacts = {a, b, c};
    w.window->updateUnreadNotification();
    QCOMPARE(shownNotice(*w.window), QStringLiteral("Количество непрочитанных сообщений: 7"));
    w.window->m_Contacts = {b};
    w.window->updateUnreadNotification();
    QVERIFY(shownNotice(*w.window).isEmpty());
}

void TestMainWindow::newMessageForTheOpenChatReloadsItsHistory()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));
    // Stand-ins for the chat keyboard (0) and the message history (4).
    RecordingClientScreen* chatScreen = nullptr;
    RecordingClientScreen* historyScreen = nullptr;
    QMap<int, MainWindowSetup::Screen> screens;
    // Both ids load the main-menu QML but get recording controllers, which count history reloads.
    // Screen 0 is the chat keyboard and screen 4 the history.
    screens.insert(0, {QStringLiteral("mainwindow"), [&chatScreen](MainWindow* window) {
                           return chatScreen = new RecordingClientScreen(window, 0, 5, 9);
                       }});
    screens.insert(4, {QStringLiteral("mainwindow"), [&historyScreen](MainWindow* window) {
                           return historyScreen = new RecordingClientScreen(window, 4, 2, 4);
                       }});
    Window w = makeWindow({"-debugtab"}, {}, screens);
    ContactInfo open;
    open.m_Id = 40;
    open.m_Kind = WebService::KindChat;
    ContactInfo other;
    other.m_Id = 50;
    other.m_Kind = WebService::KindChat;
    w.window->m_Contacts = {open, other};
    // Chat 40 is made the open chat, and chat 50 is another chat in the list.
    w.window->m_CurrentChatId = 40;

    w.window->showWindow(0);
    QTRY_VERIFY(w.window->currentScreen() && w.window->currentScreen()->windowId == 0);
    // A message for the open chat reloads the chat keyboard's history without a chime. A message
    // for chat 50 leaves the history alone and sounds the chime once.
    emit w.window->webService().longPollingNewMessage(40);
    QCOMPARE(chatScreen->m_HistoryRequests, 1);
    QCOMPARE(w.window->sounds().playCount(), 0);
    emit w.window->webService().longPollingNewMessage(50);
    QCOMPARE(chatScreen->m_HistoryRequests, 1);
    QCOMPARE(w.window->sounds().playCount(), 1);

    // The message history reloads too; it is no chat keyboard, so the chime sounds as well.
    w.window->showWindow(4);
    QTRY_VERIFY(w.window->currentScreen() && w.window->currentScreen()->windowId == 4);
    emit w.window->webService().longPollingNewMessage(40);
    // On the history screen the open chat's message reloads that screen's history, and the chat
    // keyboard's count stays at 1.
    QCOMPARE(historyScreen->m_HistoryRequests, 1);
    QCOMPARE(chatScreen->m_HistoryRequests, 1);
}

namespace {


// Keeps requests whose type word is 0, the epoch packets. A packet number seen twice is counted
// once, and the first copy is kept.
QList<ClassifierRequest> epochRequests(const ClassifierPeer& peer)
{
    QList<ClassifierRequest> epochs;
    QSet<quint32> seen;
    for (const ClassifierRequest& request : peer.requests()) {
        if (request.typeWord == 0 && !seen.contains(request.packetNumber)) {
            seen.insert(request.packetNumber);
            epochs.append(request);
        }
    }
    return epochs;
}

QString onlyFile(const QString& folder, const QString& pattern)
{
    // Returns the full path only when exactly one file matches. No match and several matches both
    // give an empty string.
    const QStringList found = QDir(folder).entryList({pattern}, QDir::Files);
    return found.size() == 1 ? QDir(folder).filePath(found.first()) : QString();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unopenable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestMainWindow::epochsTravelToTheClassifierAndItsAnswersChoose()
{
    TempWorkDir dir;
    ClassifierPeer classifier;
    QVERIFY(classifier.listen());
    // Heard, nothing chosen: the start screen keeps flashing.
    classifier.answerCell(QList<int>{}, 0);
    ProgramConfig config = baseConfig();
    config.m_EegEmulator = 1;
    config.m_WebEmulator = 1;
    // With Tarn as the configured type and EEG emulated, the epoch length is expected to be 1000
    // below.
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ClassificatorPort = classifier.port();
    WorkScheme scheme;
    scheme.m_HideDialogDelay = 1;
    config.m_Schemes = {scheme};
    QVERIFY(writeConfig(config));
    LogTail log;
    QList<StimulusLogRecord> records;
    QByteArray written;
    {
        Window w = makeWindow({"-debugtab"});
        QTRY_VERIFY(w.window->currentScreen());
        QCOMPARE(w.window->currentScreen()->windowId, int(WINDOW_START));
        QTRY_VERIFY_WITH_TIMEOUT(epochRequests(classifier).size() >= 3, EmulatedEpochWaitMs);
        QVERIFY(log.text().contains(QStringLiteral("Отображение диалога с текстом: 'СТАРТ ЧЕРЕЗ 1'\n")));

        // The flashing cycle opens with the reset packet: the epoch length in empty rows.
        const ClassifierRequest reset = classifier.requests().first();
        QCOMPARE(reset.typeWord, quint16(DataNetworkWorker::ChatResetType));
        QCOMPARE(reset.rows.size(), w.window->epochLength());

        // Each epoch is one epoch length of rows; the emulation gives all channels of a sample
        // one value, so a row whose channels differ was mapped or cut wrongly.
        QCOMPARE(w.window->epochLength(), 1000);
        for (const ClassifierRequest& epoch : epochRequests(classifier)) {
            QVERIFY(epoch.wellFormed);
            QCOMPARE(epoch.rows.size(), 1000);
            for (const auto& row : epoch.rows)
                QVERIFY(std::all_of(row.begin(), row.end(), [&row](qint32 v) { return v == row.front(); }));
            // Every row is one value repeated, so the epoch must still vary over time. Either the
            // first and last rows differ, or rows 1 and 500 do.
            QVERIFY(epoch.rows.first() != epoch.rows.last() || epoch.rows.at(1) != epoch.rows.at(500));
        }

        // The classifier names the start cell: the main menu opens.
        classifier.answerCell(QList<int>{0}, 0);
        // Answering cell 0 opens the main menu. A later answer carrying 1000 opens the pause
        // screen, as in classifierAnswersChooseAndPause.
        QTRY_COMPARE_WITH_TIMEOUT(w.window->currentScreen()->windowId, int(WINDOW_MAIN), EmulatedEpochWaitMs);
        // 1000 asks for the pause screen.
        classifier.answerCell(QList<int>{0}, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(w.window->currentScreen()->windowId, int(WINDOW_BLOCKED), EmulatedEpochWaitMs);

        // Every epoch carries the cells of a flash, in the order of the flashes. The log goes
        // to its file within a second, so the flashes are read back from there.
        StimulusLog& stimuli = w.window->stimulusLog();
        // Flushing writes the in-memory records to the file, so the flashes can be read back from
        // disk.
        QVERIFY(stimuli.flush());
        written = readAll(stimuli.fileName());
        QList<QList<int>> flashes;
        for (const QByteArray& line : written.split('\n')) {
            const QList<QByteArray> fields = line.split(';');
            // Only lines of five semicolon-separated fields with 3 in the second field are taken.
            // The fourth field is their comma-separated cell list, and blank entries are skipped.
            if (fields.size() != 5 || fields.at(1).trimmed() != "3")
                continue;
            QList<int> cells;
            for (const QByteArray& cell : fields.at(3).split(','))
                if (!cell.trimmed().isEmpty())
                    cells.append(cell.trimmed().toInt());
            flashes.append(cells);
        }
        int next = 0;
        for (const ClassifierRequest& epoch : epochRequests(classifier)) {
            // Each epoch's cells must match a flash at or after the last matched one. With flashes
            // A, B, C, D, the epochs B then D pass, but D then B fails because B is not found
            // after D.
            while (next < flashes.size() && flashes.at(next) != epoch.stimulusIds())
                ++next;
            QVERIFY2(next < flashes.size(), qPrintable(QString::number(epoch.packetNumber)));
            ++next;
        }
        // What was made since waits for the closing.
        records = w.window->stimulusLog().records();
        QVERIFY(w.window->close());
    }

    // The session's stimulus log is on disk beside where its recording belongs, whole.
    const QString folder = dir.filePath(QStringLiteral("Saved/unknown/unknown/")
                                        + QDate::currentDate().toString(QStringLiteral("MM_dd_yyyy")));
    const QString logFile = onlyFile(folder, QStringLiteral("unknown_*_info.csv"));
    QVERIFY2(!logFile.isEmpty(), qPrintable(folder));
    QFile file(logFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray expected = written;
    for (const StimulusLogRecord& record : records)
        expected += StimulusLog::formatRecord(record);
    const QByteArray text = file.readAll();
    QCOMPARE(text, expected);
    QVERIFY(text.startsWith(QByteArray(StimulusLog::Header) + "\n"));
    // One record with 10 in the second field and the start window's id in the last field must be
    // in the file.
    QVERIFY(text.contains("; 10; 0; 0; " + QByteArray::number(WINDOW_START) + "\n"));
}

void TestMainWindow::headsetSessionFromRecordingToReconnection()
{
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    serveSession(server);
    TarnHeadsetPeer headset;
    // All ten resistances are 100. Later a single high value on index 0 is used to detach P3.
    const std::array<qint32, 10> good{100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    headset.setResistances(good);
    const quint16 headsetPort = headset.port();
    // The creator makes a real TarnDevice on the peer's port. cleanup replaces it after this slot.
    EegDeviceFactory::SetCreator(EegDeviceType::Tarn, [headsetPort](VexoEegDevice* owner) -> BaseEegDevice* {
        return new TarnDevice(owner, headsetPort);
    });
    ClassifierPeer classifier;
    QVERIFY(classifier.listen());
    classifier.answerCell(QList<int>{}, 0);

    ProgramConfig config = serverConfig(server);
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ClassificatorPort = classifier.port();
    // Over UDP: with a real server the epochs would otherwise go to its HTTP classifier.
    config.m_UseHTTP = 0;
    WorkScheme scheme;
    scheme.m_HideDialogDelay = 1;
    config.m_Schemes = {scheme};
    QVERIFY(writeConfig(config));
    LogTail log;
    Window w = makeWindow();
    EegMonitor& monitor = w.window->eegMonitor();

    // Logged in, connected, recording under the respondent's folder, flashing into epochs.
    QTRY_VERIFY_WITH_TIMEOUT(monitor.isConnected(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(monitor.recording().paths().recording), 5000);
    const RecordingPaths first = monitor.recording().paths();
    // After login the recording goes under the login, then the respondent name Anna, then today's
    // date, and the file name starts with "Anna_".
    const QString folder = dir.filePath(QStringLiteral("Saved/patient/Anna/")
                                        + QDate::currentDate().toString(QStringLiteral("MM_dd_yyyy")));
    QCOMPARE(QFileInfo(first.recording).absolutePath(), QFileInfo(folder).absoluteFilePath());
    QVERIFY(QFileInfo(first.recording).fileName().startsWith(QStringLiteral("Anna_")));
    QTRY_VERIFY_WITH_TIMEOUT(!epochRequests(classifier).isEmpty(), 20000);
    const ClassifierRequest epoch = epochRequests(classifier).first();
    QCOMPARE(epoch.rows.size(), 1000);
    // The headset's channel c carries (c + 1) * 100000 plus less than 50000, negative on odd
    // channels, so each row shows which channel fed each position. Position 5 (channel 7)
    // also carries the range's extremes and is left out.
    const QVector<int> channelMap = SampleRowMapper::channelMapFor(EegDeviceType::Tarn);
    for (int r = 0; r < epoch.rows.size(); ++r) {
        const auto& row = epoch.rows.at(r);
        QMap<int, qint64> byChannel;
        for (int position = 0; position < 8; ++position) {
            if (position == 5)
                continue;
            // The map is 1-based, so subtracting 1 gives the headset channel. Odd channels must
            // carry negative values.
            const int channel = channelMap.at(position) - 1;
            QVERIFY2((row[size_t(position)] < 0) == (channel % 2 == 1), qPrintable(QString::number(r)));
            byChannel.insert(channel, qAbs(qint64(row[size_t(position)])));
        }
        const QList<qint64> magnitudes = byChannel.values();
        // QMap orders its values by channel. The magnitudes must rise with the channel: channel 0
        // lies in 100000 to 149999 and channel 1 in 200000 to 249999, so each channel exceeds the
        // one before it.
        QVERIFY2(std::is_sorted(magnitudes.begin(), magnitudes.end()) && magnitudes.first() > 0,
                 qPrintable(QString::number(r)));
    }

    // From here the EEG tick is driven by hand, one headset block per tick.
    monitor.timer().stop();
    headset.setInterval(0);
    QTest::qWait(300);
    monitor.onTimerEeg();
    // Sends one block and ticks every 2 ms until the link has counted one tick without samples,
    // meaning the block was taken and one empty tick followed. It gives up with false after 300
    // tries.
    const auto oneBatch = [&]() {
        headset.sendBlocks(1);
        for (int i = 0; i < 300; ++i) {
            QTest::qWait(2);
            monitor.onTimerEeg();
            if (monitor.link().ticksWithoutSamples() == 1)
                return true;
        }
        return false;
    };

    // P3 comes off: reported on the 101st batch, then back.
    std::array<qint32, 10> p3Off = good;
    // Index 0 is P3, and 100000 is far above the good value of 100.
    p3Off[0] = 100000;
    headset.setResistances(p3Off);
    // 100 batches with P3 off report nothing. The 101st reports electrode 0, sets the screen error
    // and sends event 2001 naming P3.
    for (int i = 0; i < 100; ++i)
        QVERIFY(oneBatch());
    QVERIFY(monitor.detachedElectrodes().isEmpty());
    QVERIFY(oneBatch());
    QCOMPARE(monitor.detachedElectrodes(), QList<int>{0});
    QCOMPARE(w.window->currentScreen()->errorText, QStringLiteral("Следующие контакты отошли:  P3 "));
    QTRY_COMPARE(eventCount(server, "2001"), 1);
    const QByteArray offlist =
        server.requests("/api/event/").last().formValue("extra_data");
    QVERIFY2(offlist.contains("=_P3_"), offlist.constData());
    headset.setResistances(good);
    // A single good batch clears the detachment and sends event 2002.
    QVERIFY(oneBatch());
    QVERIFY(monitor.detachedElectrodes().isEmpty());
    QTRY_COMPARE(eventCount(server, "2002"), 1);

    // The headset goes quiet: lost after 350 silent ticks, its recording closed.
    StimulusLogRecord flash;
    flash.type = StimulusLogRecord::Flash;
    flash.time = 4321;
    flash.values = {0, 1};
    // A flash appended just before the loss must end up in the first session's stimulus log.
    w.window->stimulusLog().append(flash);
    // Loss is declared after 350 silent ticks. The loop stops early once the monitor disconnects,
    // and 351 ticks is its upper bound.
    for (int i = 0; i < 351 && monitor.isConnected(); ++i)
        monitor.onTimerEeg();
    QVERIFY(!monitor.isConnected());
    QVERIFY(w.window->dialogIsDisplayed());
    IndependentEdfReader reader;
    QVERIFY2(reader.Read(first.recording), qPrintable(reader.Error()));
    QVERIFY(reader.IsBdf());
    QVERIFY(reader.RecordCount() > 100);
    // Channel 1 of every block, whole and in order: each block steps by 17 from its first
    // sample, and each block's base is the one after its predecessor's.
    const QVector<int>& channel1 = reader.Signals().first().digital;
    const int perBlock = reader.Signals().first().samplesPerRecord;
    QCOMPARE(channel1.size(), int(reader.RecordCount()) * perBlock);
    // Within a block each sample steps by 17 from the block's first sample. From block to block
    // the base moves by 1000 modulo 50000: a base of 49500 followed by 500 gives (500 - 49500 +
    // 50000) % 50000 = 1000.
    for (int b = 0; b < int(reader.RecordCount()); ++b) {
        const int base = channel1.at(b * perBlock);
        for (int i = 1; i < perBlock; ++i)
            QCOMPARE(channel1.at(b * perBlock + i) - base, 17 * i);
        if (b > 0)
            QCOMPARE((base - channel1.at((b - 1) * perBlock) + 50000) % 50000, 1000);
    }

    // Reconnected at the end of the countdown into a new recording; the first log is whole.
    QTest::qWait(1100);
    for (int i = 0; i < EegLinkWatch::FirstReconnectTicks && !monitor.isConnecting(); ++i)
        monitor.onTimerEeg();
    // The device opens off the GUI thread.
    QTRY_VERIFY_WITH_TIMEOUT(!monitor.isConnecting(), 15000);
    QVERIFY(monitor.isConnected());
    // The headset answers the new start command with its header; then a block flows.
    QTRY_COMPARE(headset.connections(), 2);
    QTRY_COMPARE(headset.commands().filter(QStringLiteral("start -protect")).size(), 2);
    // The tick after the answer polls what came with the connection, as every tick does.
    monitor.onTimerEeg();
    QVERIFY(oneBatch());
    // Reconnecting opens a new recording file, while the first session's stimulus log stays
    // complete, with its header and the flash appended before the loss.
    QVERIFY(monitor.recording().paths().recording != first.recording);
    QTRY_VERIFY(QFileInfo::exists(monitor.recording().paths().recording));
    QFile firstLog(first.stimulusLog);
    QVERIFY(firstLog.open(QIODevice::ReadOnly));
    const QByteArray firstLogText = firstLog.readAll();
    QVERIFY(firstLogText.startsWith(QByteArray(StimulusLog::Header) + "\n"));
    QVERIFY(firstLogText.contains(StimulusLog::formatRecord(flash)));
    w.window.reset();
}
