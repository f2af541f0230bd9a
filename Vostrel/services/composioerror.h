#pragma once

#include <QtCore/QString>

namespace Vostrel {

// An answer of the integration service that lacks what the caller needs.
struct ComposioError
{
    enum class Code { invalidResponse };
    Code code = Code::invalidResponse;

    QString message() const { return QStringLiteral("Unexpected response from the Composio backend."); }
};

} // namespace Vostrel
