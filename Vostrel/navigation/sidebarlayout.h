#pragma once

#include "Vostrel/navigation/navigationpage.h"
#include "platform/jsoncoder.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <optional>

namespace Vostrel {

// Where a built-in page shows in the sidebar. Raw values are the case names.
enum class SidebarPlacement { sidebar, more, hidden };
QString toString(SidebarPlacement placement);
std::optional<SidebarPlacement> sidebarPlacementFromString(QStringView text);

// The collapsible sections of the sidebar. Raw values are the case names.
enum class SidebarSection { general, groups, agents, lists };
QString toString(SidebarSection section);
std::optional<SidebarSection> sidebarSectionFromString(QStringView text);
inline size_t qHash(SidebarSection section, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(section), seed);
}

// The user's arrangement of the built-in pages in the sidebar.
struct SidebarLayout
{
    static const QString settingsKey; // "sidebarLayout"

    // Page id to placement; only pages the user placed.
    QHash<QString, SidebarPlacement> placements;
    // The user's order of the built-in pages, by id.
    QStringList pageOrder;
    QSet<SidebarSection> collapsedSections;

    // Every built-in page once per mention in `order` (unknown ids skipped), then each page
    // not mentioned right after its nearest earlier default neighbour.
    static QList<NavigationPage> orderedPages(const QStringList &order);
    // Tasks, Notes, Calendar and Analytics always sit in the sidebar; a page never placed is
    // hidden.
    SidebarPlacement placement(const NavigationPage &page) const;
    static bool isFixedInSidebar(const NavigationPage &page);
    // Puts the page just before `target`, or last without one (or when it is not found).
    void movePage(const NavigationPage &page, const std::optional<NavigationPage> &target);
    // Moves the page to the target's position within the same placement; false (nothing
    // changed) across placements or when either is missing.
    bool movePage(const NavigationPage &page, const NavigationPage &target);

    // {"placements": {...}, "pageOrder": [...], "collapsedSections": [...]}. Entries this
    // version cannot read (a placement or section a newer version wrote) are skipped when
    // reading and written back unchanged.
    QJsonObject toJson() const;
    // A missing key or a key of the wrong JSON type fails; single unreadable entries do not.
    static std::expected<SidebarLayout, Platform::JsonError> fromJson(const QJsonValue &value);

    bool operator==(const SidebarLayout &) const = default;

private:
    QJsonObject m_unreadablePlacements;
    QJsonArray m_unreadableSections;
};

} // namespace Vostrel
