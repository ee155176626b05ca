#pragma once

#include "common/services/ClassifierServiceProtocol.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUdpSocket>

#include <functional>

// The classification service that scripts/run-client starts beside the client on loopback:
// it acknowledges the reset packet and every epoch as the real service does and, so that the
// whole road of a selection shows without a headset or a trained classifier, chooses one of
// the flashed cells after a set number of flash cycles. Owned by the demo program's main.
class DemoClassifier : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 8090;
    static constexpr int DefaultChooseEvery = 8;

    // chooseEvery: flash cycles before a choice; 0 never chooses.
    explicit DemoClassifier(int chooseEvery = DefaultChooseEvery, QObject* parent = nullptr);

    // Binds 127.0.0.1 on the port, or on a free one of the system's choosing when that port is
    // taken; false when neither can be bound.
    bool listen(quint16 port);
    quint16 port() const { return m_Socket.localPort(); }

    // Draws an index below the bound; QRandomGenerator unless replaced.
    void setRandom(std::function<int(int bound)> random) { m_Random = std::move(random); }

    // The answer to one request: the reply to send (empty for none) and a line saying what it
    // was and what was answered.
    QByteArray answer(const ClassifierRequest& request, QString* line);

signals:
    void answered(const QString& line);

private slots:
    void onReadyRead();

private:
    void forgetCycles();

    QUdpSocket m_Socket;
    int m_ChooseEvery = DefaultChooseEvery;
    std::function<int(int)> m_Random;
    // Flash cycles completed since the last reset or choice. A cycle ends when a cell flashes
    // that the cycle has already lit, so each cell is lit about once a cycle whatever the
    // screen's layout and order (rows and columns light a cell twice a round); flashes that
    // light no cell do not count.
    int m_Cycles = 0;
    QList<int> m_CycleCells;
    // The cells flashed since the last reset or choice, each once, in order of their first flash.
    QList<int> m_Flashed;
};
