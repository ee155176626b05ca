#pragma once

class MainTimerStateBase;
class MainWindowProceedAbstract;

// The timer states only the chat client's screens enter: loading the server data at start-up
// and turning back a wrong pair of memory cards; null for any other state.
MainTimerStateBase* CreateClientTimerState(MainWindowProceedAbstract* screen, int state);
