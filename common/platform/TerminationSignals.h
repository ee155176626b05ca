#pragma once

#include <QObject>
#include <QPointer>

class CLogger;

// Turns the requests to end the program that come from outside it (Ctrl+C in its terminal,
// kill, the end of the desktop session) into a Qt signal on the GUI thread, so that the
// program ends through its main window's own closing. Each program's main() installs one
// and connects terminationRequested to the closing of its main window.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    ~TerminationSignals() override = default;

    // Starts listening; false when the requests could not be taken over (they then end the
    // process as before).
    virtual bool install() = 0;
    // The program's log, where each request is noted; may change when the main window that
    // owns the log is made.
    void setLogger(CLogger* logger);

signals:
    // The first request. A second one, while the program is closing, ends the process at once.
    void terminationRequested(int signalNumber);

protected:
    // Notes the request in the log and emits terminationRequested; on the GUI thread.
    void announce(int signalNumber, const char* name);

private:
    QPointer<CLogger> m_Logger;
};
