#include "Vostrel/ui/window/toolbarnewitembutton.h"

#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/values/taskmodalmode.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QMenu>

namespace Vostrel {

QList<ToolbarNewItemButton::RowItem> ToolbarNewItemButton::rows(const Context &context)
{
    const auto on = [&context](Feature feature) { return context.isEnabled && context.isEnabled(feature); };
    QList<RowItem> rows;
    if (context.focusedPage) {
        const auto kind = context.focusedPage->kind();
        if (kind == NavigationPage::Kind::calendar && on(Feature::calendar))
            rows.append({Row::event, tr("New Event"), QStringLiteral("ryx.calendar.fill")});
        else if (kind == NavigationPage::Kind::analytics && on(Feature::timeTracking))
            rows.append({Row::session, tr("New Session"), QStringLiteral("ryx.clock.fill")});
    }
    if (on(Feature::tasks))
        rows.append({Row::task, tr("New Task"), QStringLiteral("ryx.checkmark.circle.fill")});
    if (on(Feature::notes))
        rows.append({Row::note, tr("New Note"), QStringLiteral("ryx.notebook.fill")});
    if (on(Feature::tasks) && context.showsListPage && context.listDisplay && !context.listDisplay->grouping) {
        if (context.listDisplay->layout == UILayout::kanban)
            rows.append({Row::column, tr("New Column"), QStringLiteral("ryx.columns.fill")});
        else
            rows.append({Row::section, tr("New Section"), QStringLiteral("ryx.section.fill")});
    }
    rows.append({Row::ramble, tr("Ramble"), QStringLiteral("ryx.waveform.fill")});
    return rows;
}

ToolbarNewItemButton::ToolbarNewItemButton(NavigationManager *navigation, TaskManager *tasks,
                                           FeatureManager *features, QWidget *parent)
    : QAbstractButton(parent), m_navigation(navigation), m_tasks(tasks), m_features(features)
{
    setObjectName(QStringLiteral("newItem"));
    setText(tr("New"));
    setAccessibleName(tr("New"));
    setFont(AppFont::system(13, QFont::Medium));
    setCursor(Qt::ArrowCursor);
    // Toolbar controls are for the pointer; keys stay with the page.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &ToolbarNewItemButton::openMenu);
    // The task and the section rows belong to the task manager; the others wait for their
    // managers (setRowAction).
    setRowAction(Row::task, [this] {
        if (m_tasks)
            m_tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Create{}});
    });
    const auto section = [this] {
        if (m_tasks)
            m_tasks->createSectionInCurrentList();
    };
    setRowAction(Row::section, section);
    setRowAction(Row::column, section);
}

void ToolbarNewItemButton::setRowAction(Row row, std::function<void()> action)
{
    m_actions.insert(int(row), std::move(action));
}

ToolbarNewItemButton::Context ToolbarNewItemButton::currentContext() const
{
    Context context;
    if (m_navigation) {
        if (const auto pane = m_navigation->focusedPane())
            context.focusedPage = pane->page;
    }
    const QPointer<FeatureManager> features = m_features;
    const QPointer<TaskManager> tasks = m_tasks;
    context.isEnabled = [features, tasks](Feature feature) {
        if (features && !features->isEnabled(feature))
            return false;
        // The task manager's own feature manager is asked as well when it has one.
        if (tasks && tasks->featureManager() && !tasks->featureManager()->isEnabled(feature))
            return false;
        return bool(features) || (tasks && tasks->featureManager());
    };
    if (m_tasks) {
        const std::optional<ItemCollection> collection = m_tasks->currentItemCollection();
        if (collection && collection->kind() == ItemCollection::Kind::list && collection->listObject()) {
            context.showsListPage = true;
            context.listDisplay = m_tasks->collectionDisplay(collection);
        }
    }
    return context;
}

void ToolbarNewItemButton::run(Row row) const
{
    if (const auto action = m_actions.value(int(row)))
        action();
}

QMenu *ToolbarNewItemButton::buildMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("newItemMenu"));
    menu->setMinimumWidth(205);
    const QPointer<const ToolbarNewItemButton> self(this);
    for (const RowItem &item : rows(currentContext())) {
        if (!m_actions.value(int(item.row)))
            continue;
        // No shortcut texts: these keys run nothing here.
        QAction *action = menu->addAction(item.title);
        action->setObjectName(item.title);
        connect(action, &QAction::triggered, menu, [self, row = item.row] {
            if (self)
                self->run(row);
        });
    }
    return menu;
}

void ToolbarNewItemButton::openMenu()
{
    if (m_menuOpen)
        return;
    QMenu *menu = buildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menuOpen = true;
    update();
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_menuOpen = false;
        update();
    });
    const QSize size = menu->sizeHint();
    menu->popup(mapToGlobal(QPoint(width() - size.width(), height() + 11)));
}

QSize ToolbarNewItemButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 11 + 4 + 2 * 12, 30);
}

void ToolbarNewItemButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::accent(this);
    if (m_menuOpen || isDown())
        fill = fill.lighter(112);
    else if (m_hovered)
        fill = fill.lighter(106);
    QPainterPath capsule;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, fill);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(font());
    const double textWidth = metrics.horizontalAdvance(text());
    const double total = 11 + 4 + textWidth;
    double x = (width() - total) / 2;
    QFont plus = AppFont::system(11, QFont::Bold);
    painter.setFont(plus);
    painter.drawText(QRectF(x, 0, 11, height()), Qt::AlignCenter, QStringLiteral("+"));
    x += 15;
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void ToolbarNewItemButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ToolbarNewItemButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace Vostrel
