#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace Platform {

enum class UpdateType { Put, Patch, Delete };

QString updateTypeName(UpdateType type); // "PUT", "PATCH", "DELETE"

// One queued local change of one row.
struct CrudEntry
{
    qint64 clientId = 0;      // position in the upload queue
    qint64 transactionId = 0; // the local write transaction that made it
    UpdateType op = UpdateType::Put;
    QString table;
    QString id;
    // Put: every column of the row; Patch: the changed columns; Delete: nullopt.
    std::optional<QJsonObject> opData;

    // The data with each value as text (null stays nullopt; numbers and booleans as JSON text).
    std::optional<QMap<QString, std::optional<QString>>> opDataText() const;
    bool operator==(const CrudEntry &) const = default;
};

} // namespace Platform
