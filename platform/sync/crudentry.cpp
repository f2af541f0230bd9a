#include "platform/sync/crudentry.h"

#include <QtCore/QJsonDocument>

namespace Platform {

QString updateTypeName(UpdateType type)
{
    switch (type) {
    case UpdateType::Put:
        return QStringLiteral("PUT");
    case UpdateType::Patch:
        return QStringLiteral("PATCH");
    case UpdateType::Delete:
        return QStringLiteral("DELETE");
    }
    return {};
}

std::optional<QMap<QString, std::optional<QString>>> CrudEntry::opDataText() const
{
    if (!opData)
        return std::nullopt;
    QMap<QString, std::optional<QString>> texts;
    for (auto it = opData->begin(); it != opData->end(); ++it) {
        const QJsonValue value = it.value();
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            texts.insert(it.key(), std::nullopt);
            break;
        case QJsonValue::String:
            texts.insert(it.key(), value.toString());
            break;
        case QJsonValue::Bool:
            texts.insert(it.key(), value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case QJsonValue::Double: {
            const double number = value.toDouble();
            if (number == double(qint64(number)) && qAbs(number) < 9.0e15)
                texts.insert(it.key(), QString::number(qint64(number)));
            else
                texts.insert(it.key(), QString::number(number, 'g', 17));
            break;
        }
        case QJsonValue::Array:
            texts.insert(it.key(), QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)));
            break;
        case QJsonValue::Object:
            texts.insert(it.key(), QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
            break;
        }
    }
    return texts;
}

} // namespace Platform
