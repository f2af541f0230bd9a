#include "Vostrel/calendar/datachange.h"

namespace Vostrel {

DataChange::DataChange(DataChangeOperation operation, QString entityId, Item item, QObject *parent)
    : QObject(parent), m_operation(operation), m_entityId(std::move(entityId)), m_item(std::move(item))
{
}

DataChange::~DataChange() = default;

void DataChange::setEntityId(const QString &entityId)
{
    if (m_entityId == entityId)
        return;
    m_entityId = entityId;
    Q_EMIT entityIdChanged();
}

void DataChange::setItem(const Item &item)
{
    m_item = item;
    Q_EMIT itemChanged();
}

void DataChange::setUndo(std::function<void()> undo)
{
    m_undo = std::move(undo);
    Q_EMIT undoChanged();
}

void DataChange::setSourceId(const std::optional<QUuid> &sourceId)
{
    if (m_sourceId == sourceId)
        return;
    m_sourceId = sourceId;
    Q_EMIT sourceIdChanged();
}

} // namespace Vostrel
