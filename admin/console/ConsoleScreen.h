#pragma once

#include "admin/screen/ConsoleScreenBase.h"

class ConsoleHost;

// A screen of the console's own (start window, calibration, graph, preview): it asks the main
// window for what it needs through ConsoleHost.
class ConsoleScreen : public ConsoleScreenBase
{
    Q_OBJECT

public:
    explicit ConsoleScreen(ConsoleHost& host, QWidget* parent = nullptr)
        : ConsoleScreenBase(parent)
        , m_Host(host)
    {
    }

protected:
    ConsoleHost& m_Host;
};
