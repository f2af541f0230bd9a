#include "Vostrel/ui/design/addbutton.h"

#include "Vostrel/values/theme.h"

namespace Vostrel {

AddButton::AddButton(const QString &tooltip, const QString &symbol, qreal symbolSize, QWidget *parent)
    : GlyphButton(symbol, parent)
{
    setImportance(GlyphImportance::quiet(false));
    setInset(0);
    setButtonSize(24);
    setScale(symbolSize / ButtonGlyph::pointSize(GlyphImportance::quiet(false)));
    setHelp(tooltip);
}

QColor AddButton::glyphColor() const
{
    return scheme() == ColorScheme::dark ? named(u"ControlLabel") : Theme::secondary(scheme());
}

} // namespace Vostrel
