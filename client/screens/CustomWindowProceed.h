#pragma once

#include "client/screens/ClientScreenProceed.h"
#include "client/screens/CustomScreenFile.h"

#include <QUdpSocket>

class ClientScreenServices;

// Controller of the custom screen (window 12): shows the grid of a file the carer composed,
// reports the chosen cell to the server and as a datagram to an outside listener, then goes
// to the main menu, another custom screen, or shows the cell's message and sends it to the
// named contact. Created by the main window on the first request and kept for the run.
class CustomWindowProceed : public ClientScreenProceed
{
public:
    CustomWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~CustomWindowProceed() override = default;

    bool acceptPrediction(int id) override;
    void onSelected(int id) override;
    void init() override;

    bool readScreen(QIODevice* device);
    void writeDefaultScreen(QIODevice* device);
    void pushButtons();

    // The folders under the working directory.
    static QString screensFolder();
    static QString picturesFolder();

    const CustomScreenFile& screen() const { return m_Screen; }

private:
    void warn(const QString& text);
    bool webEmulated();

    QUdpSocket m_Socket;
    CustomScreenFile m_Screen;
};
