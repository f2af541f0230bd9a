#pragma once

#include <QtCore/QString>

namespace LocalRuntime {

// What an operation of the local runtime fails with. `message` is a complete sentence meant for
// the user; `rpc` is an error answer of an agent (or -32099 for a lost connection); `system` is
// a lower layer's failure (launch, pipe, network, file system) passed through; `cancelled` ends a
// wait whose owner gave up.
struct Failure
{
    enum class Kind { message, rpc, system, cancelled, needsSetup };
    Kind kind = Kind::message;
    int code = 0;
    QString text;

    static Failure message(QString text) { return {Kind::message, 0, std::move(text)}; }
    static Failure rpc(int code, QString text) { return {Kind::rpc, code, std::move(text)}; }
    static Failure system(QString text) { return {Kind::system, 0, std::move(text)}; }
    // The harness's program is missing; `text` is the sentence shown for it.
    static Failure needsSetup(QString text) { return {Kind::needsSetup, 0, std::move(text)}; }
    static Failure cancelled() { return {Kind::cancelled, 0, QStringLiteral("The operation was cancelled.")}; }

    QString description() const { return text; }
    friend bool operator==(const Failure &, const Failure &) = default;
};

} // namespace LocalRuntime
