#pragma once

// What the tests of the console's real main window share: settings that keep it on this
// machine, the server's side of its start-up, a headset that plays a script and a wireless
// report of the test's own.

#include "admin/console/MainWindow.h"
#include "admin/console/StartWindow.h"
#include "common/config/ProgramConfig.h"
#include "common/eeg/EegDeviceFactory.h"
#include "common/platform/WlanReport.h"
#include "support/HttpPeer.h"
#include "support/engine/GuiThreadWatch.h"
#include "support/ScriptedEegDevice.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace ConsoleTestKit {

// The day's log that the windows of one test program write, beside it; only what was appended
// since the tail was made counts.
class LogTail
{
public:
    LogTail() { m_Start = QFileInfo(path()).size(); }
    static QString path()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/logs/")
               + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".log");
    }
    QString text() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        file.seek(m_Start);
        return QString::fromUtf8(file.readAll());
    }

private:
    qint64 m_Start = 0;
};

inline bool writeConfig(const ProgramConfig& config)
{
    ProgramConfig copy = config;
    return copy.Save(QStringLiteral("config.cfg"));
}

// Russian texts, no server (nothing listens on port 1), no device class for the type.
inline ProgramConfig localConfig()
{
    ProgramConfig config;
    config.m_Language = 0;
    config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:1");
    config.m_EegDeviceType = 99;
    return config;
}

// The server's answers to the console's start-up: the classifier list, the online check and
// the event log.
inline void serveConsole(HttpPeer& peer, const QByteArray& list)
{
    peer.replyJson("GET", "/core/api/classificator/", list);
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    peer.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
}

// {"status":"OK","results":[...]} with the classifiers' URLs in order, ids from 1.
inline QByteArray classifierList(const QStringList& urls)
{
    QByteArray results;
    for (int i = 0; i < urls.size(); ++i) {
        if (i > 0)
            results += ',';
        results += "{\"id\":" + QByteArray::number(i + 1) + ",\"url\":\"" + urls.at(i).toUtf8()
                   + "\",\"description\":\"c" + QByteArray::number(i + 1) + "\"}";
    }
    return "{\"status\":\"OK\",\"results\":[" + results + "]}";
}

// A wireless report with a known text.
class FixedWlanReport : public WlanReport
{
public:
    explicit FixedWlanReport(const QString& text)
        : m_Text(text)
    {
    }
    bool read(QString* text) override
    {
        *text = m_Text;
        return !m_Text.isEmpty();
    }

private:
    QString m_Text;
};

// The network headset's type makes scripted devices; the test reaches the last one made, and
// what every device was asked, on whichever thread (a device opens and stops on its worker).
class ScriptedHeadset
{
public:
    explicit ScriptedHeadset(bool connects = true)
    {
        EegDeviceFactory::SetCreator(EegDeviceType::Tarn, [this, connects](VexoEegDevice* owner) -> BaseEegDevice* {
            auto* device = new ScriptedEegDevice(owner, 8, 500);
            device->SetConnectResult(connects && m_Connects);
            const int number = ++m_Made;
            device->SetHook([this, number](const QString& call) {
                QMutexLocker hold(&m_Lock);
                m_Calls << QStringLiteral("%1 %2").arg(number).arg(call);
            });
            m_Last = device;
            return device;
        });
    }
    ~ScriptedHeadset() { EegDeviceFactory::SetCreator(EegDeviceType::Tarn, {}); }

    ScriptedEegDevice* last() const { return m_Last.data(); }
    int made() const { return m_Made; }
    void setConnects(bool connects) { m_Connects = connects; }
    // "<n> <call>" for the n-th device made, in order.
    QStringList calls() const
    {
        QMutexLocker hold(&m_Lock);
        return m_Calls;
    }

private:
    QPointer<ScriptedEegDevice> m_Last;
    int m_Made = 0;
    bool m_Connects = true;
    mutable QMutex m_Lock;
    QStringList m_Calls;
};

// One sample with the impedances of the ten electrodes under keys 12-21 (none where the value is
// negative) besides the EEG keys 1-8.
inline QMap<int, double> impedanceSample(const QList<double>& kOhm)
{
    QMap<int, double> sample;
    for (int c = 1; c <= 8; ++c)
        sample.insert(c, 0.0);
    for (int i = 0; i < kOhm.size(); ++i) {
        if (kOhm.at(i) >= 0)
            sample.insert(12 + i, kOhm.at(i));
    }
    return sample;
}

inline StartWindow* startWindow(MainWindow& window)
{
    return window.currentScreenId() == 1 ? qobject_cast<StartWindow*>(window.currentScreen()) : nullptr;
}

// Connects the console's device and waits for the answer of the worker that opens it.
inline bool connectEeg(MainWindow& window)
{
    std::optional<bool> answer;
    window.ConnectEeg(&window, [&answer](bool connected) { answer = connected; });
    return QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000) && *answer;
}

} // namespace ConsoleTestKit
