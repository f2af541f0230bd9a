#include "Vostrel/ui/presentation/custompopover.h"

#include "Vostrel/ui/presentation/popoverpanelcontroller.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

CustomPopover::CustomPopover(QWidget *anchorView, PresentationBinding binding, PopoverEdge edge, qreal spacing,
                             qreal anchorInset, ContentFactory content)
    : ItemPresenter(std::move(binding), anchorView), m_anchorView(anchorView), m_edge(edge), m_spacing(spacing),
      m_anchorInset(anchorInset), m_content(std::move(content))
{
}

PopoverPanelController *CustomPopover::controller() const
{
    return qobject_cast<PopoverPanelController *>(panel());
}

QRectF CustomPopover::anchorRect() const
{
    if (!m_anchorView)
        return {};
    const QWidget *window = m_anchorView->window();
    const QRectF bounds(m_anchorView->mapTo(window, QPoint(0, 0)), QSizeF(m_anchorView->size()));
    return bounds.adjusted(m_anchorInset, 0, -m_anchorInset, 0);
}

void CustomPopover::refreshContent()
{
    PopoverPanelController *open = controller();
    const auto identifier = presentedIdentifier();
    if (open && identifier && m_content && !open->isDismissing())
        open->updateContent(m_content(*identifier));
}

QObject *CustomPopover::openPanel(const QString &identifier, std::function<void()> onDismissed)
{
    if (!m_anchorView || !m_anchorView->isVisible() || !m_content)
        return nullptr;
    QWidget *content = m_content(identifier);
    if (!content)
        return nullptr;
    return new PopoverPanelController(content, m_anchorView, m_anchorView->window(), anchorRect(), m_edge, m_spacing,
                                      true, std::move(onDismissed), this);
}

void CustomPopover::closePanel(QObject *panel)
{
    if (auto *open = qobject_cast<PopoverPanelController *>(panel))
        open->dismiss();
}

} // namespace Vostrel
