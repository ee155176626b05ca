/*
 * Maps one non-blocking waitpid result onto ChildReaper::State; kill sends SIGKILL without
 * waiting.
 */
#include "LinuxChildReaper.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

ChildReaper::State LinuxChildReaper::look(pid_t child, int* status)
{
    const pid_t ended = ::waitpid(child, status, WNOHANG);
    if (ended == child)
        return State::Ended;
    if (ended == 0)
        return State::Running;
    // waitpid returned -1: EINTR is worth another look, and any other error, such as ECHILD, means
    // no such child.
    return errno == EINTR ? State::Interrupted : State::Unknown;
}

void LinuxChildReaper::kill(pid_t child)
{
    ::kill(child, SIGKILL);
}
