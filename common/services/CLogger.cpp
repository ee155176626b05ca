#include "CLogger.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTextStream>
#include <QThread>

#include <cstdarg>

CLogger::CLogger()
    : m_Thread(new QThread)
    , m_OwnerThread(QThread::currentThread())
{
    moveToThread(m_Thread);
    connect(m_Thread, &QThread::started, this, &CLogger::process);
    // Direct: the thread object lives on the owner's thread, and a queued quit would never
    // reach the logger's thread.
    connect(this, &CLogger::finished, m_Thread, &QThread::quit, Qt::DirectConnection);
    connect(this, &CLogger::TerminateThread, this, &CLogger::onTerminateThread);
    connect(this, &CLogger::logMessage, this, &CLogger::onLogMessage);
    connect(this, &CLogger::logDump, this, &CLogger::onLogDump);
}

CLogger::~CLogger()
{
    // Unlike a plain disconnect, stopping drains what is still queued, so the last
    // entries before a shutdown reach the file.
    StopThread();
    m_FileOpen = false;
    m_LogFile.close();
    if (m_Thread) {
        m_Thread->deleteLater();
        m_Thread = nullptr;
    }
}

void CLogger::StopThread()
{
    if (!m_Stopped) {
        emit TerminateThread();
        if (m_Thread && !m_Thread->isFinished())
            m_Thread->wait();
    }
    // The thread has handed the logger back to its owner; deliver what was queued
    // after the thread's last look at its events.
    if (thread() == QThread::currentThread())
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool CLogger::Open(const QString& folder, const QString& fileName, int levelMask)
{
    StopThread();

    QDir().mkpath(folder);
    m_FileOpen = false;
    m_LogFile.close();
    m_LogFile.setFileName(folder + QLatin1Char('/') + fileName);
    m_Stopped = false;

    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text;
    if (m_LogFile.exists())
        mode |= QIODevice::Append;
    if (!m_LogFile.open(mode))
        return false;

    m_Folder = folder;
    m_FileName = fileName;
    m_RequestedMask = levelMask;

    {
        QTextStream stream(&m_LogFile);
        stream << "////////////////////////////////////////\n new session: "
               << QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
               << "\n////////////////////////////////////////\n";
    }
    m_LogFile.flush();

    m_LevelMask = levelMask;
    m_FileOpen = true;
    if (thread() != m_Thread)
        moveToThread(m_Thread);
    m_Thread->start(QThread::InheritPriority);
    return true;
}

bool CLogger::OpenDaily(const QString& folder, int levelMask)
{
    return Open(folder, QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".log"),
                levelMask);
}

void CLogger::Entry(CLogger* logger, int level, const char* prefix, const char* format, va_list args)
{
    if (!(logger->m_LevelMask & level) || !logger->m_FileOpen)
        return;
    emit logger->logMessage(QLatin1String(prefix) + QString::vasprintf(format, args));
}

void CLogger::Info(CLogger* logger, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Entry(logger, LevelInfo, "", format, args);
    va_end(args);
}

void CLogger::Warning(CLogger* logger, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Entry(logger, LevelWarning, "***WARNING!!! ", format, args);
    va_end(args);
}

void CLogger::Error(CLogger* logger, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Entry(logger, LevelError, "***ERROR!!! ", format, args);
    va_end(args);
}

QString CLogger::Prefix() const
{
    QString prefix;
    const QDateTime now = QDateTime::currentDateTime();
    if (m_DatePrefix)
        prefix += now.toString(QStringLiteral("dd.MM.yyyy "));
    if (m_TimePrefix)
        prefix += now.toString(QStringLiteral("HH:mm:ss.zzz "));
    return prefix;
}

void CLogger::onLogMessage(QString message)
{
    if (!m_LogFile.isOpen())
        return;
    QTextStream stream(&m_LogFile);
    stream.setCodec("UTF-8");
    stream << Prefix() << message;
}

void CLogger::onLogDump(QByteArray array, QString message)
{
    if (!m_LogFile.isOpen())
        return;
    QTextStream stream(&m_LogFile);
    stream.setCodec("UTF-8");
    if (!message.isEmpty())
        stream << Prefix() << message << '\n';
    const int n = array.size();
    for (int offset = 0; offset < n; offset += 16) {
        QString row = QString::asprintf("%04X: ", offset);
        QString text;
        for (int column = 0; column < 16; ++column) {
            const int index = offset + column;
            if (index < n) {
                const uchar byte = static_cast<uchar>(array.at(index));
                row += QString::asprintf("%02X ", byte);
                text += (byte >= 0x20 && byte <= 0x7E) ? QChar(byte) : QChar('.');
            } else {
                row += QStringLiteral("-- ");
            }
        }
        stream << row << ": " << text << '\n';
    }
}

void CLogger::process()
{
    while (!m_Stopped) {
        QThread::msleep(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Deliver whatever was queued before the stop request, then hand the logger back to
    // its owner so that late entries are written there rather than lost.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    m_LogFile.flush();
    moveToThread(m_OwnerThread);
    emit finished();
}

void CLogger::onTerminateThread()
{
    // The loop ends by itself; terminating a thread inside Qt can abort the process.
    m_Stopped = true;
}
