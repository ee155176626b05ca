#pragma once

#include "client/MainWindowProceedAbstract.h"

class MainWindow;

// The start screen's controller while the client's own screen controllers are not part of
// this build: styles the start cell and the alarm cell from the work scheme and opens the
// main menu from the start cell. Created by the main window for window 1.
class PlainStartWindowProceed : public MainWindowProceedAbstract
{
public:
    explicit PlainStartWindowProceed(MainWindow* owner);

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;

private:
    MainWindow* m_Window = nullptr;
};
