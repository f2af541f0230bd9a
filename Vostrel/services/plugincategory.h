#pragma once

#include <QtCore/QString>

#include <array>
#include <memory>
#include <vector>

namespace Vostrel {

class ComposioApp;

// The categories of the integration catalogue; declaration order is the catalogue's order.
enum class PluginCategory {
    featured,
    productivity,
    projectManagement,
    files,
    communication,
    development,
    design,
    sales,
    marketing,
    finance,
    analytics,
    research,
    support,
    media,
};

inline constexpr std::array<PluginCategory, 14> allPluginCategories{
    PluginCategory::featured,  PluginCategory::productivity, PluginCategory::projectManagement,
    PluginCategory::files,     PluginCategory::communication, PluginCategory::development,
    PluginCategory::design,    PluginCategory::sales,         PluginCategory::marketing,
    PluginCategory::finance,   PluginCategory::analytics,     PluginCategory::research,
    PluginCategory::support,   PluginCategory::media,
};

// Display title ("Files & Storage", "Customer Support", ...).
QString title(PluginCategory category);

// New records of the category's apps, in catalogue order, with no connection state. Every
// call builds new objects; the caller owns them.
std::vector<std::unique_ptr<ComposioApp>> apps(PluginCategory category);

// The whole catalogue: apps() over allPluginCategories, concatenated.
std::vector<std::unique_ptr<ComposioApp>> allComposioApps();

} // namespace Vostrel
