#include "Vostrel/records/statuscategory.h"

namespace Vostrel {

namespace {

struct CategoryName
{
    StatusCategory category;
    QStringView text;
};

constexpr CategoryName kNames[] = {
    {StatusCategory::notStarted, u"notStarted"},
    {StatusCategory::active, u"active"},
    {StatusCategory::review, u"review"},
    {StatusCategory::done, u"done"},
    {StatusCategory::cancelled, u"cancelled"},
};

} // namespace

const QList<StatusCategory> &allStatusCategories()
{
    static const QList<StatusCategory> all = {StatusCategory::notStarted, StatusCategory::active,
                                              StatusCategory::review, StatusCategory::done,
                                              StatusCategory::cancelled};
    return all;
}

int statusCategoryIndex(StatusCategory category)
{
    return static_cast<int>(category);
}

QString toString(StatusCategory category)
{
    for (const auto &entry : kNames) {
        if (entry.category == category)
            return entry.text.toString();
    }
    return QString();
}

std::optional<StatusCategory> statusCategoryFromString(QStringView text)
{
    for (const auto &entry : kNames) {
        if (entry.text == text)
            return entry.category;
    }
    return std::nullopt;
}

bool isClosed(StatusCategory category)
{
    return category == StatusCategory::done || category == StatusCategory::cancelled;
}

bool matches(StatusCategory category, StatusCategory other)
{
    if (other == StatusCategory::done)
        return isClosed(category);
    return category == other;
}

QJsonValue statusCategoryToJson(StatusCategory category)
{
    return toString(category);
}

std::expected<StatusCategory, Platform::JsonError> statusCategoryFromJson(const QJsonValue &value)
{
    if (!value.isString())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected a status category text.")});
    if (auto category = statusCategoryFromString(value.toString()))
        return *category;
    return std::unexpected(Platform::JsonError{
        QStringLiteral("Cannot initialize StatusCategory from invalid String value %1").arg(value.toString())});
}

} // namespace Vostrel
