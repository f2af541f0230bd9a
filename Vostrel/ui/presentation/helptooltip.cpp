#include "Vostrel/ui/presentation/helptooltip.h"

#include "Vostrel/ui/presentation/helptooltipwindow.h"

#include <QtCore/QEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QWidget>

namespace Vostrel {

namespace {

// Watches one view for the pointer entering and leaving, and for the view moving away from
// under the pointer, hiding or being removed.
class HelpTooltipTracker : public QObject
{
public:
    HelpTooltipTracker(QWidget *view, HelpTooltipContent content) : QObject(view), m_content(std::move(content)), m_view(view)
    {
        setObjectName(QStringLiteral("helpTooltipTracker"));
        view->installEventFilter(this);
    }
    ~HelpTooltipTracker() override { hideIfTracking(); }

    HelpTooltipContent m_content;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_view)
            return false;
        switch (event->type()) {
        case QEvent::Enter:
            HelpTooltipWindow::shared().scheduleShow(m_content, m_view);
            break;
        case QEvent::Leave:
            if (HelpTooltipWindow *window = HelpTooltipWindow::existing())
                window->viewLeft(m_view);
            break;
        case QEvent::Hide:
        case QEvent::ParentAboutToChange:
            hideIfTracking();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!QRect(m_view->mapToGlobal(QPoint(0, 0)), m_view->size()).contains(QCursor::pos()))
                hideIfTracking();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void hideIfTracking()
    {
        HelpTooltipWindow *window = HelpTooltipWindow::existing();
        if (window && window->trackingView() == m_view)
            window->hide();
    }

    QWidget *m_view;
};

HelpTooltipTracker *trackerOf(const QWidget *view)
{
    return view ? view->findChild<HelpTooltipTracker *>(QStringLiteral("helpTooltipTracker"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

void HelpTooltip::install(QWidget *view, const HelpTooltipContent &content)
{
    if (!view)
        return;
    if (content.text.isEmpty()) {
        remove(view);
        return;
    }
    // New content applies from the next entry; a pending or shown tooltip keeps its own.
    if (HelpTooltipTracker *tracker = trackerOf(view))
        tracker->m_content = content;
    else
        new HelpTooltipTracker(view, content);
}

void HelpTooltip::remove(QWidget *view)
{
    delete trackerOf(view);
}

std::optional<HelpTooltipContent> HelpTooltip::content(const QWidget *view)
{
    if (const HelpTooltipTracker *tracker = trackerOf(view))
        return tracker->m_content;
    return std::nullopt;
}

} // namespace Vostrel
