#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Platform {

// One PostgREST filter: `column=op.value`.
struct BackendFilter
{
    enum class Op { Eq, Neq, Gt, Gte, Lt, Lte, In, Is };
    QString column;
    Op op = Op::Eq;
    QStringList values;

    static BackendFilter eq(QString column, QString value) { return {std::move(column), Op::Eq, {std::move(value)}}; }
    static BackendFilter gt(QString column, QString value) { return {std::move(column), Op::Gt, {std::move(value)}}; }
    static BackendFilter in(QString column, QStringList values) { return {std::move(column), Op::In, std::move(values)}; }

    // "eq.x", "in.(\"a\",\"b\")" ... (unencoded; the client percent-encodes the query)
    QString queryValue() const;
};

} // namespace Platform
