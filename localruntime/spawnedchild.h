#pragma once

#include <sys/types.h>

namespace LocalRuntime {

// A child started by posix_spawn and waited for by polling; destroying it kills it (its whole
// process group when it leads one) and reaps it, so no way out of a wait leaves it running.
struct SpawnedChild
{
    pid_t pid = 0;
    bool reaped = false;
    int status = 0; // the exit code, 128 + the signal, or -1 when it could not be waited for

    SpawnedChild() = default;
    SpawnedChild(const SpawnedChild &) = delete;
    SpawnedChild &operator=(const SpawnedChild &) = delete;
    ~SpawnedChild() { kill(); }

    // Reaps the child once it has ended.
    bool running();
    // SIGKILL to the child's group when it leads one, else to the child; then reaped.
    void kill();
};

} // namespace LocalRuntime
