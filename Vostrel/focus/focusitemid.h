#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// The stored form of what a focus segment is about: a task or a list, by id.
class FocusItemId
{
public:
    enum class Kind { task, list };

    static FocusItemId task(const QString &id) { return FocusItemId(Kind::task, id); }
    static FocusItemId list(const QString &id) { return FocusItemId(Kind::list, id); }

    Kind kind() const { return m_kind; }
    QString id() const { return m_id; }

    // "task" or "list".
    static QString typeName(Kind kind);

    // {"type":"list","id":"abc"}: "type" first, then "id".
    QByteArray toJson() const;
    // Both keys are required and must be strings; a "type" other than "task" or "list", or
    // text that is not such an object, gives none.
    static std::optional<FocusItemId> fromJson(const QByteArray &json);

    bool operator==(const FocusItemId &other) const = default;

private:
    FocusItemId(Kind kind, const QString &id) : m_kind(kind), m_id(id) {}

    Kind m_kind;
    QString m_id;
};

size_t qHash(const FocusItemId &itemId, size_t seed = 0) noexcept;

} // namespace Vostrel
