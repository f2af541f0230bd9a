#pragma once

#include "Vostrel/calendar/datachangeevent.h"
#include "Vostrel/calendar/datachangefocussegment.h"
#include "Vostrel/calendar/datachangelist.h"
#include "Vostrel/calendar/datachangenote.h"
#include "Vostrel/calendar/datachangeoperation.h"
#include "Vostrel/calendar/datachangetask.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <functional>
#include <optional>
#include <variant>

namespace Vostrel {

// One undoable change made by an agent or the voice capture. Once applied, `undo` holds the
// closure that reverses exactly this change.
class DataChange : public QObject
{
    Q_OBJECT
public:
    using Item = std::variant<DataChangeTask, DataChangeList, DataChangeEvent, DataChangeFocusSegment, DataChangeNote>;

    DataChange(DataChangeOperation operation, QString entityId, Item item, QObject *parent = nullptr);
    ~DataChange() override;

    DataChangeOperation operation() const { return m_operation; }
    QString entityId() const { return m_entityId; }
    void setEntityId(const QString &entityId);
    const Item &item() const { return m_item; }
    void setItem(const Item &item);
    const std::function<void()> &undo() const { return m_undo; }
    // Always notifies: closures cannot be compared.
    void setUndo(std::function<void()> undo);
    bool isApplied() const { return static_cast<bool>(m_undo); }
    // The reply of the agent turn that made the change; none for other changes.
    std::optional<QUuid> sourceId() const { return m_sourceId; }
    void setSourceId(const std::optional<QUuid> &sourceId);

Q_SIGNALS:
    void entityIdChanged();
    void itemChanged();
    void undoChanged();
    void sourceIdChanged();

private:
    DataChangeOperation m_operation;
    QString m_entityId;
    Item m_item;
    std::function<void()> m_undo;
    std::optional<QUuid> m_sourceId;
};

} // namespace Vostrel
