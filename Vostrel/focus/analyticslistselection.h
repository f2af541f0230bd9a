#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace Vostrel {

class List;

// The list filter of the analytics page: every list shown in analytics (and focus time
// without a list), or one list. Equal when both are "all", or both name lists of the same id.
class AnalyticsListSelection
{
public:
    static AnalyticsListSelection all() { return {}; }
    static AnalyticsListSelection list(List *list);

    bool isAll() const { return m_listId.isEmpty(); }
    // The selected list; null for "all" (or once the record is gone).
    List *selectedList() const;
    // The selected list's id; empty for "all".
    QString listId() const { return m_listId; }

    bool operator==(const AnalyticsListSelection &other) const { return m_listId == other.m_listId; }

private:
    QPointer<List> m_list;
    QString m_listId;
};

size_t qHash(const AnalyticsListSelection &selection, size_t seed = 0) noexcept;

} // namespace Vostrel
