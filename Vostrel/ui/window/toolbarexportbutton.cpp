#include "Vostrel/ui/window/toolbarexportbutton.h"

#include <QtWidgets/QMenu>

namespace Vostrel {

ToolbarExportButton::ToolbarExportButton(PopoverFactory popover, QWidget *parent)
    : GlyphButton(QStringLiteral("ryx.share"), parent), m_factory(std::move(popover))
{
    setObjectName(QStringLiteral("exportButton"));
    setButtonSize(30);
    setAccessibleName(tr("Export"));
    setHelp(tr("Export"));
    connect(this, &GlyphButton::clicked, this, &ToolbarExportButton::openPopover);
}

QColor ToolbarExportButton::glyphColor() const
{
    return named(u"ControlLabel");
}

void ToolbarExportButton::openPopover()
{
    if (m_popover || !m_factory)
        return;
    QMenu *menu = m_factory(this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_popover = menu;
    setHighlighted(true);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_popover = nullptr;
        setHighlighted(false);
        Q_EMIT popoverPresentedChanged(false);
    });
    Q_EMIT popoverPresentedChanged(true);
    // Below the button, trailing edges aligned, 11 points away; no row is active until an
    // arrow key picks one.
    const QSize size = menu->sizeHint();
    menu->popup(mapToGlobal(QPoint(width() - size.width(), height() + 11)));
}

} // namespace Vostrel
