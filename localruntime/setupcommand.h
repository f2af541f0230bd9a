#pragma once

#include "localruntime/cancellation.h"
#include "localruntime/failure.h"
#include "localruntime/processreaper.h"

#include <QCoro/QCoroTask>

#include <QtCore/QStringList>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

namespace LocalRuntime {

class CLIEnvironment;

struct SetupOutput
{
    int status = 0;  // the system's termination status
    QString output;  // the whole standard output
};

// Runs one short command of an outside program (status, version, install script, sign-in and
// out) with its output in two owner-only files of a fresh private folder, under a time-out. The
// child leads its own process group, so a time-out or cancellation ends whatever it started too.
// `onOutput` sees everything written so far (output, then errors) every 100 ms while it runs.
QCoro::Task<std::expected<SetupOutput, Failure>> runSetupCommand(
    ProcessReaper &reaper, const CLIEnvironment &cli, QString executable, QStringList arguments,
    std::optional<Environment> environment, std::chrono::milliseconds timeout,
    std::function<void(const QString &)> onOutput = {}, CancellationToken cancellation = {});

} // namespace LocalRuntime
