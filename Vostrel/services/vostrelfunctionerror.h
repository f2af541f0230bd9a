#pragma once

#include <QtCore/QString>

namespace Vostrel {

// Why a backend function call failed: `code` for branching ("network", "timeout",
// "not_signed_in", "http_502", "invalid_reply", or the backend's own code), `message` to show.
struct VostrelFunctionError
{
    QString code;
    QString message;

    bool operator==(const VostrelFunctionError &) const = default;
};

} // namespace Vostrel
