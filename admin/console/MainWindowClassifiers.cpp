// The console's main window: the classifier list from the server, the timing of each
// classifier and the choice of the one in use.

#include "admin/console/MainWindow.h"

#include "admin/settings/SettingsWindow.h"
#include "common/eeg/EpochFilling.h"
#include "common/services/WebService.h"

#include <QByteArray>
#include <QSaveFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtEndian>

#include <memory>

QString MainWindow::DefaultClassifierUrl() const
{
    return QStringLiteral("http://%1:%2").arg(m_Setup.defaultClassifierHost).arg(m_Setup.defaultClassifierPort);
}

QString MainWindow::CalibrationClassifierUrl() const
{
    // Before any check, or when no classifier answered, the row is -1 and the default URL is used.
    if (m_CurrentRow >= 0 && m_CurrentRow < m_Classificators.size())
        return m_Classificators.at(m_CurrentRow).url;
    return DefaultClassifierUrl();
}

QByteArray MainWindow::TestFrame(int eegType)
{
    // The frame is a 46-byte header followed by 32 zero bytes per row. For 1000 rows that is 46 +
    // 32000 = 32046 bytes.
    const int rows = EpochLengthFor(eegType);
    QByteArray frame(46 + rows * 32, '\0');
    uchar* data = reinterpret_cast<uchar*>(frame.data());
    // Bytes 0 to 3 hold packet number 0, bytes 4 to 43 are set to 0xFF, and bytes 44 and 45 hold
    // 100, all little-endian.
    qToLittleEndian<qint32>(0, data);
    memset(data + 4, 0xFF, 40);
    qToLittleEndian<quint16>(100, data + 44);
    return frame;
}

int MainWindow::PingClassificators(const bool& force)
{
    // Without force, a completed check is kept and no server is contacted.
    if (!force && m_PingDone)
        return 0;
    // With the web emulation on there is no server client, so the result is 1.
    if (m_Config.m_WebEmulator != 0)
        return 1;
    // Runs the whole check on the calling thread and blocks it until every classifier test and the
    // online check end.
    return ApplyClassifierCheck(ClassifierCheckJob()().result);
}

void MainWindow::RefreshClassificators(bool force)
{
    // One at a time: the refresh under way brings its list.
    if (m_ClassifierRefresh.isRunning())
        return;
    // The code is always delivered queued, even on the early returns, so a caller that connects
    // right after calling still receives it.
    const auto report = [this](int code) {
        QMetaObject::invokeMethod(
            this, [this, code] { emit classificatorsRefreshed(code); }, Qt::QueuedConnection);
    };
    if (!force && m_PingDone) {
        report(0);
        return;
    }
    if (m_Config.m_WebEmulator != 0) {
        report(1);
        return;
    }
    // Remembered for onClassificatorsChecked, which keeps a list completed meanwhile unless this
    // refresh was forced.
    m_RefreshForced = force;
    // The job runs on the one-thread check pool, so it waits behind any check already queued
    // there.
    m_ClassifierRefresh.setFuture(QtConcurrent::run(&m_CheckPool, ClassifierCheckJob()));
}

void MainWindow::onClassificatorsChecked()
{
    // A check that completed meanwhile (the start window's) keeps its list, and with it the
    // calibration figures stored since; only a forced refresh replaces it.
    if (m_PingDone && !m_RefreshForced) {
        emit classificatorsRefreshed(0);
        return;
    }
    const int code = ApplyClassifierCheck(m_ClassifierRefresh.result().result);
    // Only a settings screen that is shown is updated with the new list and choice.
    if (SettingsWindow* settings = settingsScreen()) {
        settings->SetClassificatorList(m_Classificators, m_CurrentRow);
        settings->SetCurrentClassificator(m_CurrentClassificator);
    }
    emit classificatorsRefreshed(code);
}

ServerRetry::Check MainWindow::ClassifierCheckJob() const
{
    // Copies only: the check may outlive the window's screens.
    const QString host = m_Config.m_WebServerAddress;
    const QString params = m_Config.m_ClassificatorParams;
    const int eegType = m_Config.m_EegDeviceType;
    const QString defaultUrl = DefaultClassifierUrl();
    const QString defaultHost = m_Setup.defaultClassifierHost;
    // The method is const while the job writes to the log, hence the cast. The logger outlives the
    // job because the check pool is destroyed first.
    CLogger* logger = const_cast<CLogger*>(&m_Logger);
    return [host, params, eegType, defaultUrl, defaultHost, logger] {
        ClassifierCheck check;
        ServerRetry::Outcome outcome;
        auto client = std::make_unique<WebService>(QStringLiteral("SennovaraAdmin"), logger);
        CLogger::Info(logger, "Проверка соединения (ping) с API и классификатором...\n");
        // On a failed init the ClassifierCheck keeps its default code 1, so ApplyClassifierCheck
        // leaves the current list untouched.
        if (!client->Init(host, false, defaultUrl, params, eegType, false)) {
            outcome.failure = QStringLiteral("init");
            outcome.result = QVariant::fromValue(check);
            return outcome;
        }
        client->GetClassificatorList(&check.list);
        // A server that lists nothing still yields one entry, id 0, for the default host without a
        // port.
        if (check.list.isEmpty())
            check.list.append(
                ClassificatorListItem(0, QStringLiteral("http://%1").arg(defaultHost), QStringLiteral("default")));
        // Each test writes only its own item; the list must not move while they run.
        check.list.detach();
        QSemaphore done(0);
        for (int i = 0; i < check.list.size(); ++i) {
            // Each test gets a pointer to its own element, so no two tests ever write to the same
            // item.
            ClassificatorListItem* item = &check.list[i];
            // The tests run at once on the global pool, not on the one-thread check pool where
            // this job itself is running.
            QtConcurrent::run(QThreadPool::globalInstance(), [&done, item, host, params, eegType, logger]() {
                TestClassificator(&done, item, host, params, eegType, logger, PingCount, PingLimitMs);
            });
        }
        // Waits for one release per item. TestClassificator always releases, even when its client
        // fails to start.
        done.acquire(check.list.size());
        // 0 when the server answers the online check, 3 when it does not. The classifier timings
        // are returned either way.
        check.code = client->Verify(QString(client->Host() + QStringLiteral("/api/check_online")).toStdString()) ? 0 : 3;
        client->Deinit(true);
        outcome.online = check.code == 0;
        if (!outcome.online)
            outcome.failure = QStringLiteral("check_online");
        outcome.result = QVariant::fromValue(check);
        return outcome;
    };
}

int MainWindow::ApplyClassifierCheck(const QVariant& result)
{
    const ClassifierCheck check = result.value<ClassifierCheck>();
    // Code 1 means no server client was made, and the list, the row and the done flag stay as they
    // were.
    if (check.code == 1)
        return 1;
    // Code 3 still adopts the timed list and picks a row from it; only the done flag differs.
    m_Classificators = check.list;
    m_CurrentRow = ChooseClassificator(m_Classificators);
    if (m_CurrentRow < 0)
        CLogger::Warning(&m_Logger, "Ни один классификатор не ответил, калибровка пойдет на классификатор по умолчанию\n");
    // Only a complete check counts as done: a server that was away is asked again on the next
    // call rather than reported as reached.
    m_PingDone = check.code == 0;
    return check.code;
}

void MainWindow::TestClassificator(QSemaphore* done, ClassificatorListItem* item, const QString& serverHost,
                                   const QString& classifierParams, int eegType, CLogger* logger, int count,
                                   int limitMs)
{
    {
        // The client lives in its own scope, so it is destroyed before the semaphore is released.
        // The waiting job therefore never runs ahead of a test's cleanup.
        WebService client(QStringLiteral("SennovaraAdmin [ClassificatorTest]"), logger);
        if (client.Init(serverHost, false, item->url, classifierParams, eegType, false)) {
            const QByteArray frame = TestFrame(eegType);
            client.SetLoggedInWithoutLogin();
            enum class Outcome { Timed, NoAnswer, TooSlow };
            Outcome outcome = Outcome::Timed;
            int n = 0;
            qint64 sum = 0;
            int minimum = 99999;
            int maximum = 0;
            int slow = 0;
            while (n < count) {
                // The result is preset to no reply, so a send that records no result counts as
                // unanswered.
                client.SetLastRequestResult(WebService::ResultNoReply);
                client.SendToClassifier(frame, 1);
                if (client.LastRequestResult() != WebService::ResultOk) {
                    outcome = Outcome::NoAnswer;
                    break;
                }
                // For example, with answers of 120, 80, 100, 90 and 110 ms and a 500 ms limit, the
                // average is 100, the minimum 80 and the maximum 120.
                const int d = int(client.LastRequestDurationMs());
                minimum = qMin(minimum, d);
                maximum = qMax(maximum, d);
                // The first answer at or over the limit ends the series. That time still enters
                // the minimum and maximum but not the sum.
                if (d >= limitMs) {
                    outcome = Outcome::TooSlow;
                    slow = d;
                    break;
                }
                sum += d;
                ++n;
            }
            switch (outcome) {
            case Outcome::NoAnswer:
                // -1 marks a classifier that gave no answer; its minimum and maximum keep the
                // values they already had.
                item->pingAverage = -1;
                break;
            case Outcome::Timed:
                // n is 0 only when count is 0, and the 0 then keeps the division from failing.
                item->pingAverage = n > 0 ? int(sum / n) : 0;
                item->pingMin = minimum;
                item->pingMax = maximum;
                break;
            case Outcome::TooSlow:
                // Shown as ">" and the answer's time; a negative average is never chosen.
                item->pingAverage = -slow;
                item->pingMin = minimum;
                item->pingMax = maximum;
                break;
            }
            client.Deinit(true);
        }
    }
    done->release();
}

int MainWindow::ChooseClassificator(const QVector<ClassificatorListItem>& list)
{
    int row = -1;
    int best = 999999;
    for (int i = 0; i < list.size(); ++i) {
        const int average = list.at(i).pingAverage;
        // Negative averages (no answer, or too slow) are skipped. Strict < keeps the earlier row
        // on a tie: for averages -1, 140, -620, 90 the result is row 3.
        if (average >= 0 && average < best) {
            best = average;
            row = i;
        }
    }
    return row;
}

bool MainWindow::IsClassificatorCalibrated(int row) const
{
    // -1 in either figure means the classifier has no calibration. With HTTP use off, no row
    // counts as calibrated.
    return row >= 0 && row < m_Classificators.size() && m_Config.m_UseHTTP != 0
           && m_Classificators.at(row).cl0 != -1 && m_Classificators.at(row).cl1 != -1;
}

void MainWindow::SelectClassificator(int row)
{
    if (row < 0 || row >= m_Classificators.size() || m_Config.m_UseHTTP == 0)
        return;
    // The settings screen shows the choice even when it has no calibration; only the file write
    // below needs both figures.
    m_CurrentClassificator = m_Classificators.at(row);
    if (SettingsWindow* settings = settingsScreen())
        settings->SetCurrentClassificator(m_CurrentClassificator);
    if (m_CurrentClassificator.cl0 == -1 || m_CurrentClassificator.cl1 == -1)
        return;
    // The chat client and the game read this file when they start: never half of it.
    QSaveFile file(QStringLiteral("used_classificator.txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        // QSaveFile writes to a temporary file and commit() replaces the target only on success,
        // so a failed write leaves the old file whole.
        file.write(m_CurrentClassificator.url.toLocal8Bit());
        if (file.commit())
            return;
    }
    // Reached when either open() or commit() fails; errorString() tells which.
    CLogger::Warning(&m_Logger, "Не удалось записать файл used_classificator.txt: %s\n",
                     file.errorString().toUtf8().constData());
}

void MainWindow::SetCalibrationResult(int cl0, int cl1)
{
    if (m_CurrentRow >= 0 && m_CurrentRow < m_Classificators.size() && m_Config.m_UseHTTP != 0) {
        m_Classificators[m_CurrentRow].cl0 = cl0;
        m_Classificators[m_CurrentRow].cl1 = cl1;
        // Re-selecting the row writes used_classificator.txt now that both figures are set.
        SelectClassificator(m_CurrentRow);
    }
    // The electrode replacements are saved even when no row can take the figures.
    SaveElectrodeReplaces();
}

void MainWindow::ResetCalibrationResult()
{
    if (m_CurrentRow < 0 || m_CurrentRow >= m_Classificators.size() || m_Config.m_UseHTTP == 0)
        return;
    ClassificatorListItem& item = m_Classificators[m_CurrentRow];
    item.cl0 = -1;
    item.cl1 = -1;
    // The copy shown in settings is refreshed only when that screen is current and shows this same
    // classifier.
    if (m_CurrentScreenId == ConsoleScreens::Settings && m_CurrentClassificator.id == item.id)
        m_CurrentClassificator = item;
    if (SettingsWindow* settings = settingsScreen()) {
        settings->SetClassificatorList(m_Classificators, m_CurrentRow);
        settings->SetCurrentClassificator(m_CurrentClassificator);
    }
}
