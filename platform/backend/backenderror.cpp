#include "platform/backend/backenderror.h"

namespace Platform {

QString BackendError::description() const
{
    switch (kind) {
    case Kind::NotConfigured:
        return QStringLiteral("The backend is not configured: %1").arg(message);
    case Kind::NotSignedIn:
        return QStringLiteral("Not signed in");
    case Kind::Network:
        return QStringLiteral("Network error: %1").arg(message);
    case Kind::Timeout:
        return QStringLiteral("The backend did not answer in time");
    case Kind::Http:
        return QStringLiteral("HTTP status %1").arg(httpStatus);
    case Kind::Rest:
        return QStringLiteral("Backend error %1 (HTTP %2): %3").arg(code.value_or(QStringLiteral("?"))).arg(httpStatus).arg(message);
    case Kind::Cancelled:
        return QStringLiteral("The request was cancelled");
    case Kind::InvalidReply:
        return QStringLiteral("Unreadable reply from the backend: %1").arg(message);
    }
    return message;
}

} // namespace Platform
