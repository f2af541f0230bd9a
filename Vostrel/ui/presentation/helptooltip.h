#pragma once

#include <QtCore/QString>

#include <optional>

class QWidget;

namespace Vostrel {

enum class HelpTooltipAnchor { top, bottom };

struct HelpTooltipContent
{
    QString text;                    // shown upper-cased
    std::optional<QString> shortcut; // shown upper-cased and dimmed beside the text
    HelpTooltipAnchor anchor = HelpTooltipAnchor::bottom;
    qreal spacing = 4;
    bool operator==(const HelpTooltipContent &) const = default;
};

// The application's own help tooltips. A view asks for one with a text (and its shortcut); while
// the pointer rests on the view, the shared tooltip window shows it beside the view. An empty
// text removes the tooltip and its tracking altogether.
class HelpTooltip
{
public:
    static void install(QWidget *view, const HelpTooltipContent &content);
    static void remove(QWidget *view);
    // The content installed on `view`; none when it has no tooltip.
    static std::optional<HelpTooltipContent> content(const QWidget *view);
};

} // namespace Vostrel
