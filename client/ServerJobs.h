#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent>

#include <functional>

// Runs the chat client's waits for the server (the log-in on its pool, the lists loaded at
// start-up, a chat fetched for its first message) one at a time on a thread of their own, and
// hands each result back to the GUI thread by a queued signal. Owned by the main window, which
// keeps the server client alive until the request in flight has ended.
class ServerJobs : public QObject
{
public:
    explicit ServerJobs(QObject* parent = nullptr);
    ~ServerJobs() override;

    // Runs work off the GUI thread; done gets its result on the GUI thread, unless context is
    // gone by then. work must hold no pointer to what may go before this object.
    template <typename T>
    void run(std::function<T()> work, QObject* context, std::function<void(const T&)> done)
    {
        auto* watcher = new QFutureWatcher<T>(this);
        connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
        connect(watcher, &QFutureWatcherBase::finished, context,
                [watcher, done = std::move(done)] { done(watcher->result()); });
        watcher->setFuture(QtConcurrent::run(&m_Pool, std::move(work)));
    }

    // Blocks until every request has ended; only for the owner's end.
    void waitForDone();
    // Where they run; the server log-in runs there too.
    QThreadPool* pool() { return &m_Pool; }

private:
    QThreadPool m_Pool;
};
