#include "localruntime/spawnedchild.h"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace LocalRuntime {

bool SpawnedChild::running()
{
    if (pid <= 0 || reaped)
        return false;
    int raw = 0;
    const pid_t result = ::waitpid(pid, &raw, WNOHANG);
    if (result == 0)
        return true;
    reaped = true;
    if (result == pid)
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : (WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : raw);
    else
        status = -1;
    return false;
}

void SpawnedChild::kill()
{
    if (pid <= 0 || reaped)
        return;
    if (::getpgid(pid) == pid)
        ::kill(-pid, SIGKILL);
    else
        ::kill(pid, SIGKILL);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    reaped = true;
}

} // namespace LocalRuntime
