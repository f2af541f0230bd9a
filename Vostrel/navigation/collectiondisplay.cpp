#include "Vostrel/navigation/collectiondisplay.h"

#include "Vostrel/records/valuecoding.h"
#include "platform/settings.h"

#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcCollectionDisplay, "vostrel.navigation.collectiondisplay")

namespace Vostrel {

const QString ItemCollectionDisplay::settingsKey = QStringLiteral("collectionDisplays");

namespace {

// A key that is missing or null keeps the field's default; otherwise `decode` must accept it.
template<typename T, typename Decode>
std::expected<void, Platform::JsonError> readKey(const QJsonObject &object, const QString &key, T &field,
                                                 Decode decode)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    auto decoded = decode(value);
    if (!decoded) {
        return std::unexpected(
            Platform::JsonError{QStringLiteral("\"%1\": %2").arg(key, decoded.error().message)});
    }
    field = std::move(*decoded);
    return {};
}

std::expected<bool, Platform::JsonError> boolFromJson(const QJsonValue &value)
{
    if (!value.isBool())
        return std::unexpected(ValueCoding::typeMismatch(u"Bool", value));
    return value.toBool();
}

} // namespace

QJsonValue ItemCollectionDisplay::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object{
        {QStringLiteral("layout"), uiLayoutToJson(layout)},
        {QStringLiteral("content"), listContentToJson(content)},
        {QStringLiteral("filter"), filter.toJson(coder)},
        {QStringLiteral("showsEmptyGroups"), showsEmptyGroups},
        {QStringLiteral("hidesCompletedColumn"), hidesCompletedColumn},
    };
    if (grouping)
        object.insert(QStringLiteral("grouping"), taskGroupingToJson(*grouping));
    if (sort)
        object.insert(QStringLiteral("sort"), taskSortToJson(*sort));
    return object;
}

std::expected<ItemCollectionDisplay, Platform::JsonError>
ItemCollectionDisplay::fromJson(const QJsonValue &value, const Platform::JsonCoder &coder)
{
    auto object = ValueCoding::object(value);
    if (!object)
        return std::unexpected(object.error());

    ItemCollectionDisplay display;
    const auto steps = {
        readKey(*object, QStringLiteral("layout"), display.layout, uiLayoutFromJson),
        readKey(*object, QStringLiteral("content"), display.content, listContentFromJson),
        readKey(*object, QStringLiteral("grouping"), display.grouping, taskGroupingFromJson),
        readKey(*object, QStringLiteral("sort"), display.sort, taskSortFromJson),
        readKey(*object, QStringLiteral("filter"), display.filter,
                [&coder](const QJsonValue &v) { return TaskFilter::fromJson(v, coder); }),
        readKey(*object, QStringLiteral("showsEmptyGroups"), display.showsEmptyGroups, boolFromJson),
        readKey(*object, QStringLiteral("hidesCompletedColumn"), display.hidesCompletedColumn, boolFromJson),
    };
    for (const auto &step : steps) {
        if (!step)
            return std::unexpected(step.error());
    }
    return display;
}

ItemCollectionDisplay ItemCollectionDisplay::stored(const Platform::Settings &settings,
                                                    const QString &workspaceId,
                                                    const QString &collectionId)
{
    const QJsonValue entry = settings.value(settingsKey)
                                 .toObject()
                                 .value(workspaceId)
                                 .toObject()
                                 .value(collectionId);
    if (entry.isUndefined())
        return {};
    auto display = fromJson(entry);
    if (!display) {
        qCWarning(lcCollectionDisplay) << "Unreadable display of collection" << collectionId
                                       << "shown as the default:" << display.error().message;
        return {};
    }
    return *display;
}

void ItemCollectionDisplay::store(Platform::Settings &settings, const QString &workspaceId,
                                  const QString &collectionId, const ItemCollectionDisplay &display)
{
    QJsonObject all = settings.value(settingsKey).toObject();
    QJsonObject workspace = all.value(workspaceId).toObject();
    workspace.insert(collectionId, display.toJson());
    all.insert(workspaceId, workspace);
    settings.setValue(settingsKey, all);
}

} // namespace Vostrel
