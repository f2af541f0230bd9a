#pragma once

#include <QtCore/QString>

#include <optional>

namespace Platform {

// A failure of the sync client or of what it calls (database, connector, backend).
struct SyncError
{
    enum class Kind {
        Database,     // the local database refused a statement
        Connector,    // the connector's upload or credentials failed
        Backend,      // a download request failed
        NotConnected, // an operation that needs a connection ran without one
        Cancelled,    // a disconnect or clear overtook the operation
        InvalidData,  // a queued entry or a downloaded row could not be read
    };
    Kind kind = Kind::Database;
    QString message;
    std::optional<QString> code; // the backend's REST error code, when there is one
    // The backend could not be reached or could not answer for now (network, time-out,
    // dropped connection, no credentials, a server-side failure): such a failure says nothing
    // about the change itself, never counts as one of its tries and is retried for as long as
    // it takes.
    bool unreachable = false;
};

} // namespace Platform
