#pragma once

#include "common/platform/ChildReaper.h"

// ChildReaper on Linux: waitpid with WNOHANG and SIGKILL. Stateless; one may serve any number of
// threads.
class LinuxChildReaper : public ChildReaper
{
public:
    State look(pid_t child, int* status) override;
    void kill(pid_t child) override;
};
