#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace Platform {

struct BackendError
{
    enum class Kind {
        NotConfigured, // no valid project URL or public key
        NotSignedIn,   // the call needs a session and there is none
        Network,       // the request did not complete (refused, reset, DNS...)
        Timeout,       // no complete reply within the time-out
        Http,          // a status >= 400 whose body is not a REST error
        Rest,          // a REST error object: code, message, details, hint
        InvalidReply,  // a successful reply whose body could not be read
        Cancelled,     // the request was abandoned before its answer
    };
    Kind kind = Kind::Network;
    int httpStatus = 0;
    std::optional<QString> code;
    QString message;
    QString details;
    QString hint;
    // The body of a refused request as it came, for callers that read their own error form
    // (backend functions). Never logged.
    QByteArray body = {};

    // One line for logs and toasts; never holds request data or tokens.
    QString description() const;
};

} // namespace Platform
