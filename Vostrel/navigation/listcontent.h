#pragma once

#include "Vostrel/navigation/tabprotocol.h"
#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// Which items an item collection shows.
enum class ListContent { all, tasks, notes };

const QList<ListContent> &allListContents();
QString toString(ListContent content);
std::optional<ListContent> listContentFromString(QStringView text);

QString tabTitle(ListContent content);
// Text-only tabs: always none.
std::optional<Icon> tabIcon(ListContent content);

QJsonValue listContentToJson(ListContent content);
std::expected<ListContent, Platform::JsonError> listContentFromJson(const QJsonValue &value);

inline size_t qHash(ListContent content, size_t seed = 0) noexcept
{
    return ::qHash(toString(content), seed);
}

static_assert(TabProtocol<ListContent>);

} // namespace Vostrel
