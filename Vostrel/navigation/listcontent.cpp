#include "Vostrel/navigation/listcontent.h"

#include "Vostrel/records/valuecoding.h"

namespace Vostrel {

const QList<ListContent> &allListContents()
{
    static const QList<ListContent> contents{ListContent::all, ListContent::tasks, ListContent::notes};
    return contents;
}

QString toString(ListContent content)
{
    switch (content) {
    case ListContent::all:
        return QStringLiteral("all");
    case ListContent::tasks:
        return QStringLiteral("tasks");
    case ListContent::notes:
        return QStringLiteral("notes");
    }
    return {};
}

std::optional<ListContent> listContentFromString(QStringView text)
{
    for (ListContent content : allListContents()) {
        if (toString(content) == text)
            return content;
    }
    return std::nullopt;
}

QString tabTitle(ListContent content)
{
    switch (content) {
    case ListContent::all:
        return QStringLiteral("All");
    case ListContent::tasks:
        return QStringLiteral("Tasks");
    case ListContent::notes:
        return QStringLiteral("Notes");
    }
    return {};
}

std::optional<Icon> tabIcon(ListContent)
{
    return std::nullopt;
}

QJsonValue listContentToJson(ListContent content)
{
    return toString(content);
}

std::expected<ListContent, Platform::JsonError> listContentFromJson(const QJsonValue &value)
{
    return ValueCoding::rawValue<ListContent>(value, u"ListContent", listContentFromString);
}

} // namespace Vostrel
