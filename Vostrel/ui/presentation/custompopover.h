#pragma once

#include "Vostrel/ui/presentation/itempresenter.h"
#include "Vostrel/ui/presentation/popoveredge.h"

#include <QtCore/QPointer>

class QWidget;

namespace Vostrel {

class PopoverPanelController;

// A popover bound to an optional item of a presenting view: a key-taking popover opens at the
// view's edge while the binding holds an item, and the binding is cleared once the popover has
// closed by itself. The presenting view is the anchor: its rectangle, narrowed by
// `anchorInset` on both sides, is what the card sits beside.
class CustomPopover : public ItemPresenter
{
    Q_OBJECT
public:
    // Builds the content for an item identifier; the popover owns what it returns.
    using ContentFactory = std::function<QWidget *(const QString &identifier)>;

    static constexpr qreal defaultSpacing = 11;
    // The identifier a flag-bound popover shows under.
    static QString flagIdentifier() { return QStringLiteral("true"); }

    CustomPopover(QWidget *anchorView, PresentationBinding binding, PopoverEdge edge, qreal spacing,
                  qreal anchorInset, ContentFactory content);

    // Builds the open popover's content again from the current item.
    void refreshContent();
    PopoverPanelController *controller() const;
    // The anchor rectangle in the anchor view's window coordinates.
    QRectF anchorRect() const;

protected:
    QObject *openPanel(const QString &identifier, std::function<void()> onDismissed) override;
    void closePanel(QObject *panel) override;

private:
    QPointer<QWidget> m_anchorView;
    PopoverEdge m_edge;
    qreal m_spacing;
    qreal m_anchorInset;
    ContentFactory m_content;
};

} // namespace Vostrel
