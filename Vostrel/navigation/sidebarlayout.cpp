#include "Vostrel/navigation/sidebarlayout.h"

#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcSidebarLayout, "vostrel.navigation.sidebarlayout")

namespace Vostrel {

const QString SidebarLayout::settingsKey = QStringLiteral("sidebarLayout");

QString toString(SidebarPlacement placement)
{
    switch (placement) {
    case SidebarPlacement::sidebar: return QStringLiteral("sidebar");
    case SidebarPlacement::more: return QStringLiteral("more");
    case SidebarPlacement::hidden: return QStringLiteral("hidden");
    }
    return {};
}

std::optional<SidebarPlacement> sidebarPlacementFromString(QStringView text)
{
    for (auto placement : {SidebarPlacement::sidebar, SidebarPlacement::more, SidebarPlacement::hidden}) {
        if (text == toString(placement))
            return placement;
    }
    return std::nullopt;
}

QString toString(SidebarSection section)
{
    switch (section) {
    case SidebarSection::general: return QStringLiteral("general");
    case SidebarSection::groups: return QStringLiteral("groups");
    case SidebarSection::agents: return QStringLiteral("agents");
    case SidebarSection::lists: return QStringLiteral("lists");
    }
    return {};
}

std::optional<SidebarSection> sidebarSectionFromString(QStringView text)
{
    for (auto section : {SidebarSection::general, SidebarSection::groups, SidebarSection::agents,
                         SidebarSection::lists}) {
        if (text == toString(section))
            return section;
    }
    return std::nullopt;
}

QList<NavigationPage> SidebarLayout::orderedPages(const QStringList &order)
{
    const QList<NavigationPage> &builtIn = NavigationPage::builtInPages();
    QList<NavigationPage> result;
    for (const QString &id : order) {
        for (const NavigationPage &page : builtIn) {
            if (page.id() == id) {
                result.append(page);
                break;
            }
        }
    }
    for (int i = 0; i < builtIn.size(); ++i) {
        const NavigationPage &page = builtIn.at(i);
        if (result.contains(page))
            continue;
        int insertAt = 0;
        for (int j = i - 1; j >= 0; --j) {
            const int found = result.indexOf(builtIn.at(j));
            if (found >= 0) {
                insertAt = found + 1;
                break;
            }
        }
        result.insert(insertAt, page);
    }
    return result;
}

bool SidebarLayout::isFixedInSidebar(const NavigationPage &page)
{
    if (page.kind() == NavigationPage::Kind::calendar || page.kind() == NavigationPage::Kind::analytics)
        return true;
    if (!page.isItems())
        return false;
    const auto kind = page.collection()->kind();
    return kind == ItemCollection::Kind::tasks || kind == ItemCollection::Kind::notes;
}

SidebarPlacement SidebarLayout::placement(const NavigationPage &page) const
{
    if (isFixedInSidebar(page))
        return SidebarPlacement::sidebar;
    return placements.value(page.id(), SidebarPlacement::hidden);
}

namespace {

QStringList idsOf(const QList<NavigationPage> &pages)
{
    QStringList ids;
    ids.reserve(pages.size());
    for (const NavigationPage &page : pages)
        ids.append(page.id());
    return ids;
}

} // namespace

void SidebarLayout::movePage(const NavigationPage &page, const std::optional<NavigationPage> &target)
{
    if (target && *target == page)
        return;
    QList<NavigationPage> pages = orderedPages(pageOrder);
    pages.removeAll(page);
    qsizetype index = target ? pages.indexOf(*target) : -1;
    if (index < 0)
        index = pages.size();
    pages.insert(index, page);
    pageOrder = idsOf(pages);
}

bool SidebarLayout::movePage(const NavigationPage &page, const NavigationPage &target)
{
    if (placement(page) != placement(target))
        return false;
    QList<NavigationPage> pages = orderedPages(pageOrder);
    const qsizetype from = pages.indexOf(page);
    const qsizetype to = pages.indexOf(target);
    if (from < 0 || to < 0)
        return false;
    pages.removeAt(from);
    pages.insert(to, page);
    pageOrder = idsOf(pages);
    return true;
}

QJsonObject SidebarLayout::toJson() const
{
    QJsonObject placementsObject = m_unreadablePlacements;
    for (auto it = placements.cbegin(); it != placements.cend(); ++it)
        placementsObject.insert(it.key(), toString(it.value()));
    QJsonArray sections = m_unreadableSections;
    for (auto section : {SidebarSection::general, SidebarSection::groups, SidebarSection::agents,
                         SidebarSection::lists}) {
        if (collapsedSections.contains(section))
            sections.append(toString(section));
    }
    return QJsonObject{
        {QStringLiteral("placements"), placementsObject},
        {QStringLiteral("pageOrder"), QJsonArray::fromStringList(pageOrder)},
        {QStringLiteral("collapsedSections"), sections},
    };
}

std::expected<SidebarLayout, Platform::JsonError> SidebarLayout::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("the sidebar layout is not an object")});
    const QJsonObject object = value.toObject();
    const QJsonValue placementsValue = object.value(QStringLiteral("placements"));
    const QJsonValue orderValue = object.value(QStringLiteral("pageOrder"));
    const QJsonValue sectionsValue = object.value(QStringLiteral("collapsedSections"));
    if (!placementsValue.isObject() || !orderValue.isArray() || !sectionsValue.isArray())
        return std::unexpected(Platform::JsonError{
            QStringLiteral("the sidebar layout needs \"placements\", \"pageOrder\" and \"collapsedSections\"")});

    SidebarLayout layout;
    const QJsonObject placementsObject = placementsValue.toObject();
    for (auto it = placementsObject.begin(); it != placementsObject.end(); ++it) {
        if (const auto placement = sidebarPlacementFromString(it.value().toString()); placement && it.value().isString()) {
            layout.placements.insert(it.key(), *placement);
        } else {
            qCWarning(lcSidebarLayout) << "Skipped an unreadable sidebar placement of" << it.key();
            layout.m_unreadablePlacements.insert(it.key(), it.value());
        }
    }
    for (const QJsonValue &id : orderValue.toArray()) {
        if (id.isString())
            layout.pageOrder.append(id.toString());
    }
    for (const QJsonValue &section : sectionsValue.toArray()) {
        if (const auto known = sidebarSectionFromString(section.toString()); known && section.isString()) {
            layout.collapsedSections.insert(*known);
        } else {
            qCWarning(lcSidebarLayout) << "Skipped an unreadable collapsed sidebar section";
            layout.m_unreadableSections.append(section);
        }
    }
    return layout;
}

} // namespace Vostrel
