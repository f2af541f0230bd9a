#include "Vostrel/focus/focusitemid.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace Vostrel {

QString FocusItemId::typeName(Kind kind)
{
    return kind == Kind::task ? QStringLiteral("task") : QStringLiteral("list");
}

QByteArray FocusItemId::toJson() const
{
    // QJsonObject sorts its keys; the stored form keeps "type" before "id", so the object is
    // written by hand and only the id goes through the JSON writer (for its escapes).
    QByteArray id = QJsonDocument(QJsonArray{m_id}).toJson(QJsonDocument::Compact);
    id = id.mid(1, id.size() - 2);
    return "{\"type\":\"" + typeName(m_kind).toUtf8() + "\",\"id\":" + id + '}';
}

std::optional<FocusItemId> FocusItemId::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue type = object.value(QStringLiteral("type"));
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (!type.isString() || !id.isString())
        return std::nullopt;
    if (type.toString() == QStringLiteral("task"))
        return task(id.toString());
    if (type.toString() == QStringLiteral("list"))
        return list(id.toString());
    return std::nullopt;
}

size_t qHash(const FocusItemId &itemId, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, itemId.kind() == FocusItemId::Kind::task ? 0 : 1);
    return combine(seed, itemId.id());
}

} // namespace Vostrel
