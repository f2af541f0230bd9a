#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace Vostrel {

// One write of one row, keyed by the row's id. Values are plain (text, integers, reals,
// booleans, null QVariant for NULL); dates arrive as ISO 8601 text, structures as JSON text.
struct RowWrite
{
    enum class Kind { Upsert, Update, Delete };

    Kind kind = Kind::Upsert;
    QString table;
    QString id;
    QVariantMap changes; // Upsert of an existing row, Update
    QVariantMap row;     // Upsert of a new row (includes "id")

    static RowWrite upsert(QString table, QString id, QVariantMap changes, QVariantMap row)
    {
        return {Kind::Upsert, std::move(table), std::move(id), std::move(changes), std::move(row)};
    }
    static RowWrite update(QString table, QString id, QVariantMap changes)
    {
        return {Kind::Update, std::move(table), std::move(id), std::move(changes), {}};
    }
    static RowWrite remove(QString table, QString id)
    {
        return {Kind::Delete, std::move(table), std::move(id), {}, {}};
    }

    bool operator==(const RowWrite &) const = default;
};

} // namespace Vostrel
