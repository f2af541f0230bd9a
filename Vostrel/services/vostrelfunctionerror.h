#pragma once

#include "platform/backend/backenderror.h"

#include <QtCore/QString>

#include <variant>

namespace Vostrel {

// A backend function's own refusal, read from its error reply {"error": {"code", "message"}}:
// `code` as the backend reports it, `message` for the user (its description, unchanged).
struct VostrelFunctionError
{
    QString code;
    QString message;

    // A refusal whose body is not of that form.
    static VostrelFunctionError internal()
    {
        return {QStringLiteral("internal"), QStringLiteral("Something went wrong. Please try again.")};
    }
    QString description() const { return message; }

    bool operator==(const VostrelFunctionError &) const = default;
};

// A request that could not be encoded, or a successful reply that could not be decoded.
struct VostrelFunctionCodingError
{
    QString message;

    bool operator==(const VostrelFunctionCodingError &) const = default;
};

// Why a backend function call failed. The backend's refusal, the transport's failure (no
// connection, time-out, cancellation, no session: Platform::BackendError) and a body that
// could not be read stay apart, so that callers can tell "the function said no" from "it
// could not be asked". `code` and `message` summarise whichever it is for logs and toasts:
// the function's own, the transport's kind ("network", "timeout", "cancelled",
// "not_signed_in", "not_configured") with its description, or "invalid_reply".
struct VostrelFunctionFailure
{
    using Cause = std::variant<VostrelFunctionError, Platform::BackendError, VostrelFunctionCodingError>;

    VostrelFunctionFailure(VostrelFunctionError error);
    VostrelFunctionFailure(Platform::BackendError error);
    VostrelFunctionFailure(VostrelFunctionCodingError error);

    Cause cause;
    QString code;
    QString message;

    const VostrelFunctionError *functionError() const { return std::get_if<VostrelFunctionError>(&cause); }
    const Platform::BackendError *transportError() const { return std::get_if<Platform::BackendError>(&cause); }
    const VostrelFunctionCodingError *codingError() const { return std::get_if<VostrelFunctionCodingError>(&cause); }
};

} // namespace Vostrel
