#pragma once

#include "Vostrel/services/vostrelfunctionerror.h"
#include "platform/backend/backenderror.h"

#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// Why a sign-in or an account operation failed. `tokenError` is the account layer's own
// refusal; the backend's and the functions' failures are carried unchanged.
struct AuthenticationError
{
    enum class Kind {
        tokenError, // `message` says what
        backend,    // `backendError`: the backend refused or could not be reached
        function,   // `functionFailure`: a backend function call failed
        workspace,  // the personal workspace could not be made (`message`)
    };
    Kind kind = Kind::tokenError;
    QString message;
    std::optional<Platform::BackendError> backendError = std::nullopt;
    std::optional<VostrelFunctionFailure> functionFailure = std::nullopt;

    static AuthenticationError tokenError(QString message) { return {Kind::tokenError, std::move(message)}; }
    static AuthenticationError backend(const Platform::BackendError &error)
    {
        return {Kind::backend, error.kind == Platform::BackendError::Kind::Rest && !error.message.isEmpty()
                                   ? error.message : error.description(), error};
    }
    static AuthenticationError function(const VostrelFunctionFailure &failure)
    {
        return {Kind::function, failure.message, std::nullopt, failure};
    }
};

} // namespace Vostrel
