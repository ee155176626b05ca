#pragma once

#include <sys/types.h>

// Looks at and ends a child process this program started, without ever waiting for it: the
// wireless report's query is one. The system's calls on Linux; a test puts in a child that will
// not go.
class ChildReaper
{
public:
    enum class State {
        Running,
        // Collected; the status is filled in as waitpid fills it.
        Ended,
        // A signal came first: nothing is known yet, look again.
        Interrupted,
        // Not a child of this program (any more): someone else collected it.
        Unknown,
    };

    virtual ~ChildReaper() = default;

    // One look; never blocks.
    virtual State look(pid_t child, int* status) = 0;
    // Ends the child at once (SIGKILL). It is gone only once a look finds it Ended.
    virtual void kill(pid_t child) = 0;
};
