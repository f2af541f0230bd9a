#pragma once

#include "Vostrel/navigation/tabprotocol.h"
#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// How an item collection lays out its items. `default_` is the list layout, raw value "default".
enum class UILayout { default_, kanban, gallery };

const QList<UILayout> &allUILayouts();
QString toString(UILayout layout);
std::optional<UILayout> uiLayoutFromString(QStringView text);

QString tabTitle(UILayout layout);
std::optional<Icon> tabIcon(UILayout layout);

// Coded as its raw value; any other text is an error.
QJsonValue uiLayoutToJson(UILayout layout);
std::expected<UILayout, Platform::JsonError> uiLayoutFromJson(const QJsonValue &value);

inline size_t qHash(UILayout layout, size_t seed = 0) noexcept
{
    return ::qHash(toString(layout), seed);
}

static_assert(TabProtocol<UILayout>);

} // namespace Vostrel
