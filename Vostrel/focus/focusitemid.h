#pragma once

#include <QtCore/QString>

#include <optional>

namespace Vostrel {

class FocusSegment;

// The stored form of what a focus segment is about: a task or a list, by id.
class FocusItemId
{
public:
    enum class Kind { task, list };

    static FocusItemId task(const QString &id) { return FocusItemId(Kind::task, id); }
    static FocusItemId list(const QString &id) { return FocusItemId(Kind::list, id); }

    Kind kind() const { return m_kind; }
    QString id() const { return m_id; }

    bool operator==(const FocusItemId &other) const = default;

private:
    FocusItemId(Kind kind, const QString &id) : m_kind(kind), m_id(id) {}

    Kind m_kind;
    QString m_id;
};

// A segment's stored focused item and session id. FocusSegment carries neither field yet, so
// they ride on the object as dynamic properties that row readers and creators set here; the
// data manager's linking reads them back. Replace by real members once the record has them.
std::optional<FocusItemId> segmentFocusedItemId(const FocusSegment &segment);
void setSegmentFocusedItemId(FocusSegment &segment, const std::optional<FocusItemId> &itemId);
std::optional<QString> segmentSessionId(const FocusSegment &segment);
void setSegmentSessionId(FocusSegment &segment, const std::optional<QString> &sessionId);

} // namespace Vostrel
