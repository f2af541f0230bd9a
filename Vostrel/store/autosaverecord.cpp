#include "Vostrel/store/autosaverecord.h"

#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/storelogging.h"

namespace Vostrel {

void AutoSaveRecord::queueSave(const QString &field)
{
    if (!m_autoSaveEnabled)
        return;
    if (const std::optional<QString> reason = unwritableReason()) {
        qCWarning(lcStore).noquote() << "not saving" << field << "of" << id() << "-" << *reason;
        reportRefusedSave(*reason);
        return;
    }
    const QString name = field.startsWith(QLatin1Char('_')) ? field.mid(1) : field;
    if (m_undecoded.contains(name)) {
        qCWarning(lcStore).noquote() << "not saving" << name << "of" << id()
                                     << "- its stored value could not be read and is kept as it is";
        reportRefusedSave(QStringLiteral("The stored %1 could not be read; it is kept as it is.").arg(name));
        return;
    }
    BatchSaveManager::shared().save(this, field, m_saveDelay);
}

void AutoSaveRecord::reportRefusedSave(const QString &)
{
}

void AutoSaveRecord::dropUndecodedColumns(QMap<QString, QVariantMap> &columnsByField) const
{
    for (const QString &field : m_undecoded) {
        if (columnsByField.remove(field) > 0)
            qCWarning(lcStore).noquote() << "leaving" << field << "of" << id() << "as stored: it could not be read";
    }
}

bool AutoSaveRecord::putEncoded(QVariantMap &columns, const QString &column, const JsonColumnText &text) const
{
    if (text) {
        columns.insert(column, *text);
        return true;
    }
    qCWarning(lcStore).noquote() << "holding back the save of" << id() << "- column" << column
                                 << "cannot be encoded:" << text.error().message;
    holdBackSave();
    return false;
}

} // namespace Vostrel
