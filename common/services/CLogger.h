#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

#include <atomic>

class QThread;

// A program's log: one file a day, written on the logger's own thread so that no caller
// waits for the disk. Owned by the main window and handed to everything that logs.
class CLogger : public QObject
{
    Q_OBJECT

public:
    enum Level { LevelInfo = 1, LevelWarning = 2, LevelError = 4 };

    CLogger();
    ~CLogger() override;

    bool Open(const QString& folder, const QString& fileName, int levelMask);
    bool OpenDaily(const QString& folder, int levelMask);

    // printf-style entries; the format must be a literal written by us, never outside text
    // (pass such text through "%s").
    static void Info(CLogger* logger, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);
    static void Warning(CLogger* logger, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);
    static void Error(CLogger* logger, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);

    QString folder() const { return m_Folder; }
    QString fileName() const { return m_FileName; }
    int levelMask() const { return m_LevelMask; }

signals:
    void logMessage(QString message);
    void logDump(QByteArray array, QString message);
    void finished();
    void TerminateThread();

private slots:
    void onLogMessage(QString message);
    void onLogDump(QByteArray array, QString message);
    void process();
    void onTerminateThread();

private:
    static void Entry(CLogger* logger, int level, const char* prefix, const char* format, va_list args)
        Q_ATTRIBUTE_FORMAT_PRINTF(4, 0);
    void StopThread();
    QString Prefix() const;

    QString m_Folder;
    QString m_FileName;
    int m_RequestedMask = 0;
    QFile m_LogFile;
    std::atomic<bool> m_Stopped{true};
    QThread* m_Thread = nullptr;
    QThread* m_OwnerThread = nullptr;
    std::atomic<int> m_LevelMask{15};
    std::atomic<bool> m_FileOpen{false};
    bool m_DatePrefix = false;
    bool m_TimePrefix = true;
};
