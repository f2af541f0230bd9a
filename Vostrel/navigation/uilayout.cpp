#include "Vostrel/navigation/uilayout.h"

#include "Vostrel/records/valuecoding.h"

namespace Vostrel {

const QList<UILayout> &allUILayouts()
{
    static const QList<UILayout> layouts{UILayout::default_, UILayout::kanban, UILayout::gallery};
    return layouts;
}

QString toString(UILayout layout)
{
    switch (layout) {
    case UILayout::default_:
        return QStringLiteral("default");
    case UILayout::kanban:
        return QStringLiteral("kanban");
    case UILayout::gallery:
        return QStringLiteral("gallery");
    }
    return {};
}

std::optional<UILayout> uiLayoutFromString(QStringView text)
{
    for (UILayout layout : allUILayouts()) {
        if (toString(layout) == text)
            return layout;
    }
    return std::nullopt;
}

QString tabTitle(UILayout layout)
{
    switch (layout) {
    case UILayout::default_:
        return QStringLiteral("List");
    case UILayout::kanban:
        return QStringLiteral("Kanban");
    case UILayout::gallery:
        return QStringLiteral("Gallery");
    }
    return {};
}

std::optional<Icon> tabIcon(UILayout layout)
{
    switch (layout) {
    case UILayout::default_:
        return Icon::symbol(QStringLiteral("ryx.list.fill"));
    case UILayout::kanban:
        return Icon::symbol(QStringLiteral("ryx.kanban.fill"));
    case UILayout::gallery:
        return Icon::symbol(QStringLiteral("ryx.square.grid.fill"));
    }
    return std::nullopt;
}

QJsonValue uiLayoutToJson(UILayout layout)
{
    return toString(layout);
}

std::expected<UILayout, Platform::JsonError> uiLayoutFromJson(const QJsonValue &value)
{
    return ValueCoding::rawValue<UILayout>(value, u"UILayout", uiLayoutFromString);
}

} // namespace Vostrel
