#pragma once

#include "engine/screen/ScreenHost.h"

#include <QList>
#include <QMap>
#include <QString>

class MainTimerStateBase;

// The screens of the chat client and of the game.
enum WindowId {
    WINDOW_CHAT = 0,
    WINDOW_START = 1,
    WINDOW_MAIN = 2,
    WINDOW_CONTACTS = 3,
    WINDOW_VIEW_MESSAGES = 4,
    WINDOW_THREE_KEYBOARD_CHAT = 5,
    WINDOW_CHAT_PREVIEW = 6,
    WINDOW_CHAT_PIE = 7,
    WINDOW_CHAT_PIE_PREVIEW = 8,
    WINDOW_CHAT_PIE_SHOW = 9,
    WINDOW_NEWS = 10,
    WINDOW_NEWS_FEED = 11,
    WINDOW_CUSTOM = 12,
    WINDOW_GAME_MAIN = 13,
    WINDOW_GAME_LEVEL = 14,
    WINDOW_BROWSER = 15,
    WINDOW_BODY_SCHEME = 16,
    WINDOW_BODY_SCHEME_PARTED = 17,
    WINDOW_BLOCKED = 18,
    WINDOW_NOTES = 19,
    WINDOW_CHAT_NOTES = 20,
    WINDOW_MEMORY_GAME = 21,
    WINDOW_MEMORY_GAME_RESULT = 22,
    WINDOW_MEMORY_GAME_START = 23,
};

// The timer states a screen can be in.
enum TimerStateId {
    STATE_FREEZE = 0,
    STATE_WAIT_DIALOG = 1,
    STATE_BLINK = 2,
    STATE_SHOW_ERROR = 3,
    STATE_SHOW_SELECT = 4,
    STATE_BEFORE_BLINK = 5,
    STATE_CONNECT_EEG = 6,
    STATE_SHOW_INFO_MESSAGE = 7,
    STATE_CONTACTS_READ = 8,
    STATE_SHOW_WRONG_MEMORY_CARDS = 9,
};

// The controller of one QML screen as the flashing engine sees it: its matrix, its timer
// state, the epochs of its flashes and the classifier's answer up to the screen's action.
// Created by the main window on the screen's first show and kept for the program's life.
class MainWindowProceedAbstract
{
public:
    // The value of a classifier answer that asks for the pause screen.
    static constexpr int PauseAnswer = 1000;

    explicit MainWindowProceedAbstract(ScreenHost* owner);
    virtual ~MainWindowProceedAbstract();
    MainWindowProceedAbstract(const MainWindowProceedAbstract&) = delete;
    MainWindowProceedAbstract& operator=(const MainWindowProceedAbstract&) = delete;

    virtual int cellsPerFlash() { return cellsPerFlashCount; }
    virtual bool acceptPrediction(int id) = 0;
    virtual void onSelected(int id) = 0;
    virtual void init() {}
    virtual void onFlashingStarted() {}
    virtual void tick();
    virtual void onClassification(QMap<int, int> result);
    virtual void resume();
    virtual void onManualInput() {}
    virtual void predictFinished(int id);

    bool isSelectable(int id);
    void registerStimulus(const QList<int>& ids, int code);
    void collectEpochs(SampleRowSpan newRows);
    void restartFlashing();
    void setErrorText(const QString& text) { errorText = text; }

    MainTimerStateBase* state() const { return timerState; }

    ScreenHost* owner = nullptr;
    int windowId = -1;
    int flashCycleMs = 0;
    int readyToFlash = 1;
    QList<StimulusEpoch*> pendingEpochs;
    bool classificationPending = false;
    MainTimerStateBase* timerState = nullptr;
    int currentState = STATE_FREEZE;
    int requestedState = STATE_FREEZE;
    int rows = 1;
    int cols = 1;
    QString errorText;
    int selectedId = -1;
    QString infoText;
    int buttonCount = 0;
    bool groupFlash = false;
    // Cells lit per flash in group mode (cellsPerFlash() is the virtual that reads it).
    int cellsPerFlashCount = 0;
    bool singleCell = false;

protected:
    // The body most screens use for acceptPrediction.
    bool standardAcceptPrediction(int id);

private:
    MainTimerStateBase* createState(int state);
    void deletePendingEpochs();
};
