#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// What kind of step a status is. Declaration order is the listing order of statuses.
enum class StatusCategory { notStarted, active, review, done, cancelled };

// Every category in listing order.
const QList<StatusCategory> &allStatusCategories();
// Position in listing order (notStarted is 0).
int statusCategoryIndex(StatusCategory category);

QString toString(StatusCategory category);
std::optional<StatusCategory> statusCategoryFromString(QStringView text);

// Done and cancelled tasks count as closed.
bool isClosed(StatusCategory category);
// Asked for "done", any closed category matches; otherwise only the same category.
bool matches(StatusCategory category, StatusCategory other);

// Coded as its raw text; any other text is an error.
QJsonValue statusCategoryToJson(StatusCategory category);
std::expected<StatusCategory, Platform::JsonError> statusCategoryFromJson(const QJsonValue &value);

inline size_t qHash(StatusCategory category, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(category), seed);
}

} // namespace Vostrel
