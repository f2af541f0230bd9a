#include "Vostrel/store/jsoncolumn.h"

#include "Vostrel/store/storelogging.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace Vostrel {

JsonColumnText jsonColumnText(const QStringList &values)
{
    return Platform::encodeJSONText(QJsonArray::fromStringList(values));
}

JsonColumnText jsonColumnText(const QMap<QString, bool> &values)
{
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object.insert(it.key(), it.value());
    return Platform::encodeJSONText(object);
}

void putJSONColumn(QVariantMap &columns, const QString &column, const JsonColumnText &text)
{
    if (text) {
        columns.insert(column, *text);
        return;
    }
    columns.remove(column);
    qCWarning(lcStore).noquote() << "column" << column << "left out, its value cannot be written:"
                                 << text.error().message;
}

void putJSONColumn(QVariantMap &columns, const QString &column, std::nullopt_t)
{
    columns.insert(column, QVariant());
}

void putJSONColumn(QVariantMap &columns, const QString &column, const std::optional<JsonColumnText> &text)
{
    if (!text)
        putJSONColumn(columns, column, std::nullopt);
    else
        putJSONColumn(columns, column, *text);
}

} // namespace Vostrel
