#pragma once

#include <functional>
#include <memory>

class CLogger;
class QWidget;

// A program's main window, made once the start-up holds the lock, and the log it keeps.
struct ProgramWindow
{
    std::unique_ptr<QWidget> window;
    // Where the requests to end the program from outside are noted.
    CLogger* logger = nullptr;

    // For a window that names its log logger().
    template <class Window>
    static ProgramWindow make()
    {
        auto window = std::make_unique<Window>();
        CLogger* log = window->logger();
        return {std::move(window), log};
    }
};

// What differs between the programs' start-ups; runProgram does the rest the same for all.
struct ProgramStart
{
    // How long the lock shared by the programs is waited for: a program the console started
    // waits for the console to exit.
    int lockWaitMs = 5000;
    // The global thread pool's size.
    int threadCount = 20;
    // Before the application object exists (the web view must be set up then).
    std::function<void()> beforeApplication;
    // Once the lock is held, before the window is made: the program's resources, its version.
    std::function<void()> prepare;
    // A missing driver library or function is told in a critical box before the program ends.
    bool fatalMessageBox = true;
    std::function<ProgramWindow()> createWindow;
    // Shows the window; when empty, as the command line asks (showMainWindow).
    std::function<void(QWidget& window)> show;
    // For that default: with "-maximized" the window keeps its frame.
    bool framedWhenMaximized = false;
};

// A program's main(): the single-instance lock, the application, the closing on Ctrl+C, kill
// or the end of the session, the main window and the event loop. Returns the program's exit
// status, 1 when another program holds the lock.
int runProgram(int argc, char* argv[], const ProgramStart& start);
