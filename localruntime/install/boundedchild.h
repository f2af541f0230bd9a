#pragma once

#include "localruntime/cancellation.h"
#include "localruntime/failure.h"

#include <QCoro/QCoroTask>

#include <QtCore/QStringList>

#include <chrono>
#include <expected>

namespace LocalRuntime {

// How a bounded child ended: its exit status, or still running at the limit (it was then killed).
struct ChildEnd
{
    bool timedOut = false;
    int status = 0; // exit status, or 128 + signal
};

// Runs a system program (tar) with its standard streams on the null device, inheriting the
// environment and working folder, and polls it every 50 ms on the clock. At `limit` after the
// launch, or on cancellation, the child and everything it started are killed: no install waits on
// a stuck child for ever. A launch error is passed on.
QCoro::Task<std::expected<ChildEnd, Failure>> runBoundedChild(QString program, QStringList arguments,
                                                              std::chrono::milliseconds limit,
                                                              CancellationToken cancellation = {});

} // namespace LocalRuntime
