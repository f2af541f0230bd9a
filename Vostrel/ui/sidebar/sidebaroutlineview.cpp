#include "Vostrel/ui/sidebar/sidebaroutlineview.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/tasktransfer.h"
#include "Vostrel/records/note.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/iconsize.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/propertypickerstate.h"
#include "Vostrel/ui/sidebar/agentcontextmenu.h"
#include "Vostrel/ui/sidebar/emojitext.h"
#include "Vostrel/ui/sidebar/groupcontextmenu.h"
#include "Vostrel/ui/sidebar/listcontextmenu.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaragentstatus.h"
#include "Vostrel/ui/sidebar/sidebarnodecontextmenu.h"
#include "Vostrel/ui/sidebar/sidebartext.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/values/listmodalmode.h"
#include "Vostrel/navigation/presentedsheet.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentsmanager.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QStyledItemDelegate>

namespace Vostrel {

namespace {

constexpr int indentPerLevel = 12;

bool isTasksOrNotes(const QMimeData *data)
{
    return data && !data->hasFormat(List::transferTypeIdentifier)
           && (data->hasFormat(taskTransferTypeIdentifier()) || data->hasFormat(noteTransferTypeIdentifier()));
}

class SidebarRowDelegate : public QStyledItemDelegate
{
public:
    explicit SidebarRowDelegate(SidebarOutlineView *view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const auto node = m_view->outlineModel()->node(index);
        if (!node)
            return QSize(0, SidebarOutlineView::pageRowHeight);
        switch (node->kind) {
        case SidebarNode::Kind::header:
            // The first header has no section above it to keep apart from.
            return QSize(0, index.row() == 0 && !index.parent().isValid() ? SidebarOutlineView::firstHeaderHeight
                                                                          : SidebarOutlineView::headerHeight);
        case SidebarNode::Kind::emptyState: return QSize(0, m_view->emptyStateHeight());
        default: return QSize(0, SidebarOutlineView::pageRowHeight);
        }
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto node = m_view->outlineModel()->node(index);
        if (!node)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = Theme::scheme(m_view);
        const int level = m_view->outlineModel()->depth(index);
        // Every row spans the full width; nesting shows as the content's inset.
        const QRectF row = QRectF(0, option.rect.top(), m_view->viewport()->width(), option.rect.height());
        const QRectF pill = row.adjusted(8, 1, -8, -1);
        const double inset = 9 + indentPerLevel * level + 8;
        const QColor primary = Theme::primary(scheme);
        const QColor secondary = Theme::secondary(scheme);
        const QColor accent = Theme::accent(m_view);

        switch (node->kind) {
        case SidebarNode::Kind::header: {
            painter->setPen(secondary);
            painter->setFont(AppFont::system(11, QFont::Medium));
            const bool collapsed = m_view->outlineModel()->inputs().collapsedSections.contains(node->section);
            QString title = index.data(Qt::DisplayRole).toString();
            // The header's 27 points sit on the bottom edge of a taller row.
            const QRectF band(row.left() + 9 + 7.5, row.bottom() - SidebarOutlineView::firstHeaderHeight,
                              row.width() - 9 - 7.5 - 9, SidebarOutlineView::firstHeaderHeight);
            painter->drawText(band, Qt::AlignLeft | Qt::AlignVCenter, collapsed ? title + QStringLiteral("  ›") : title);
            if (const auto plus = m_view->headerAddRect(index); plus && m_view->isPointerInside()) {
                const QPointF c = plus->center();
                painter->setPen(QPen(secondary, 1.5, Qt::SolidLine, Qt::RoundCap));
                painter->drawLine(c + QPointF(-4.5, 0), c + QPointF(4.5, 0));
                painter->drawLine(c + QPointF(0, -4.5), c + QPointF(0, 4.5));
            }
            break;
        }
        case SidebarNode::Kind::emptyState: {
            painter->setPen(secondary);
            EmojiText::drawWrapped(*painter, SidebarOutlineView::emptyStateTextRect(row),
                                   SidebarText::listsEmptyState(m_view->outlineModel()->inputs().tasksEnabled),
                                   SidebarOutlineView::emptyStateFont(), Qt::AlignLeft | Qt::AlignVCenter);
            break;
        }
        case SidebarNode::Kind::more:
        case SidebarNode::Kind::page: {
            const bool dropTarget = node->id == m_view->dropTargetNodeId();
            const bool selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(index);
            const bool hovered = node->id == m_view->hoveredNodeId();
            if (dropTarget || selected || hovered) {
                QPainterPath path;
                path.addRoundedRect(pill, 9, 9);
                QColor fill = dropTarget ? accent : primary;
                fill.setAlphaF(dropTarget ? 0.22 : selected ? 0.09 : 0.05);
                painter->fillPath(path, fill);
                if (dropTarget) {
                    painter->setPen(QPen(accent, 1.5));
                    painter->drawPath(path);
                }
            }
            const QRectF icon(inset, row.center().y() - 8, 16, 16);
            if (node->page) {
                const List *list = node->list();
                const bool hasChildren = m_view->outlineModel()->rowCount(index) > 0;
                if (list && hasChildren && hovered) {
                    // Under the pointer a parent list's icon turns into its expansion chevron.
                    painter->setPen(QPen(secondary, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                    const QPointF c = icon.center();
                    QPolygonF chevron = m_view->isExpanded(index)
                                            ? QPolygonF{c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)}
                                            : QPolygonF{c + QPointF(-2, -4), c + QPointF(2, 0), c + QPointF(-2, 4)};
                    painter->drawPolyline(chevron);
                } else if (const Icon pageIcon = node->page->icon(); pageIcon.kind() == Icon::Kind::emoji) {
                    // In the colour emoji font, also where the text font has a plain glyph.
                    painter->setPen(selected ? accent : secondary);
                    EmojiText::drawWrapped(*painter, icon.adjusted(-16, -16, 16, 16), pageIcon.text(),
                                           IconSize::fixed(16).metrics().emojiFont, Qt::AlignCenter);
                } else {
                    IconView::paint(*painter, icon, pageIcon, IconSize::fixed(16), selected ? accent : secondary, scheme);
                }
            } else {
                painter->setPen(secondary);
                painter->setFont(AppFont::system(13, QFont::Bold));
                painter->drawText(icon, Qt::AlignCenter, QStringLiteral("…"));
            }
            double trailing = pill.right() - 8;
            if (const Agent *agent = node->page ? node->page->agentObject() : nullptr) {
                const SidebarRowHighlight highlight = dropTarget ? SidebarRowHighlight::dropTarget
                                                      : selected ? SidebarRowHighlight::selected
                                                      : hovered  ? SidebarRowHighlight::hovered
                                                                 : SidebarRowHighlight::none;
                const QRectF frame(trailing - 14, row.top(), 14, row.height());
                SidebarAgentStatus::paint(*painter, frame, *agent, highlight, accent, secondary, deviceIdentifier(), 0);
                trailing = frame.left() - 4;
            } else if (const auto count = node->page ? m_view->outlineModel()->badgeCount(*node->page) : std::nullopt;
                       count && *count > 0) {
                const QRectF frame(trailing - 14, row.top(), 14, row.height());
                NavigationRowBadge::paint(*painter, frame.center(), *count, dropTarget, secondary,
                                          Theme::named(u"Background2Transparent", scheme));
                trailing = frame.left() - 8;
            }
            painter->setPen(node->kind == SidebarNode::Kind::more ? secondary : primary);
            painter->setFont(AppFont::system(13, selected ? QFont::DemiBold : QFont::Normal));
            const QRectF text(icon.right() + 8, row.top(), trailing - icon.right() - 8, row.height());
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetricsF(painter->font())
                                  .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
            break;
        }
        }
        painter->restore();
    }

private:
    SidebarOutlineView *m_view;
};

} // namespace

SidebarOutlineView::SidebarOutlineView(SidebarOutlineModel *model, QWidget *parent)
    : QTreeView(parent), m_model(model)
{
    setObjectName(QStringLiteral("sidebarOutline"));
    setModel(model);
    setItemDelegate(new SidebarRowDelegate(this));
    header()->hide();
    setRootIsDecorated(false);
    setIndentation(0);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setExpandsOnDoubleClick(false);
    setAutoExpandDelay(-1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTreeView { background: transparent; border: none; }"));

    connect(m_model, &SidebarOutlineModel::reloaded, this, &SidebarOutlineView::afterReload);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (auto node = m_model->node(index); node && node->list() && !m_syncing && !node->list()->isRowExpanded())
            node->list()->setIsRowExpanded(true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (auto node = m_model->node(index); node && node->list() && !m_syncing && node->list()->isRowExpanded())
            node->list()->setIsRowExpanded(false);
    });
    if (DataManager *data = m_model->dataManager()) {
        for (auto signal : {&DataManager::allListsChanged, &DataManager::allAgentsChanged, &DataManager::allGroupsChanged,
                            &DataManager::featureManagerChanged})
            connect(data, signal, this, &SidebarOutlineView::scheduleReload);
    }
    if (NavigationManager *navigation = m_model->navigationManager()) {
        connect(navigation, &NavigationManager::sidebarLayoutChanged, this, &SidebarOutlineView::scheduleReload);
        connect(navigation, &NavigationManager::selectedTabChanged, this, &SidebarOutlineView::syncSelectionFromNavigation);
        connect(navigation, &NavigationManager::tabsChanged, this, &SidebarOutlineView::syncSelectionFromNavigation);
        if (FeatureManager *features = navigation->featureManager())
            connect(features, &FeatureManager::featuresChanged, this, &SidebarOutlineView::scheduleReload);
    }
    afterReload();
}

// A burst of record changes costs one rebuild, on the next turn of the event loop.
void SidebarOutlineView::scheduleReload()
{
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadPending = false;
        m_model->reload();
    });
}

void SidebarOutlineView::afterReload()
{
    m_syncing = true;
    std::function<void(const QModelIndex &)> expand = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            if (m_model->rowCount(index) == 0)
                continue;
            const auto node = m_model->node(index);
            const bool wanted = node && node->list() && node->list()->isRowExpanded();
            setExpanded(index, wanted);
            expand(index);
        }
    };
    expand(QModelIndex());
    m_syncing = false;
    // The first header's height depends on its being first: every height is asked for again
    // when the first row changes.
    const QString firstId = m_model->tree().rootNodes.isEmpty() ? QString() : m_model->tree().rootNodes.first().id;
    const bool opensWithHeader =
        !m_model->tree().rootNodes.isEmpty() && m_model->tree().rootNodes.first().kind == SidebarNode::Kind::header;
    if (const int top = opensWithHeader ? topInsetBeforeHeader : topInset; top != m_topInset) {
        m_topInset = top;
        updateGeometries();
    }
    if (firstId != m_firstRootId) {
        m_firstRootId = firstId;
        scheduleDelayedItemsLayout();
    }
    syncSelectionFromNavigation();
}

void SidebarOutlineView::syncSelectionFromNavigation()
{
    NavigationManager *navigation = m_model->navigationManager();
    if (!navigation || !selectionModel())
        return;
    NavigationTab *tab = navigation->selectedTab();
    if (tab)
        connect(tab, &NavigationTab::panesChanged, this, &SidebarOutlineView::syncSelectionFromNavigation,
                Qt::UniqueConnection);
    if (tab)
        connect(tab, &NavigationTab::focusedPaneIdChanged, this, &SidebarOutlineView::syncSelectionFromNavigation,
                Qt::UniqueConnection);
    const std::optional<NavigationPage> page = navigation->sidebarSelectedPage();
    QModelIndex index = page ? m_model->indexOfPage(*page) : QModelIndex();
    // A list inside a collapsed parent selects no row.
    for (QModelIndex up = index.parent(); index.isValid() && up.isValid(); up = up.parent()) {
        if (!isExpanded(up))
            index = QModelIndex();
    }
    m_syncing = true;
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
    m_syncing = false;
    viewport()->update();
}

QString SidebarOutlineView::hoveredNodeId() const
{
    if (m_dragging || !m_hovered.isValid())
        return QString();
    return m_hovered.data(SidebarOutlineModel::NodeIdRole).toString();
}

void SidebarOutlineView::activateRow(const QModelIndex &index)
{
    const auto node = m_model->node(index);
    NavigationManager *navigation = m_model->navigationManager();
    if (!node)
        return;
    switch (node->kind) {
    case SidebarNode::Kind::page: {
        if (!navigation)
            return;
        const auto current = navigation->focusedPane();
        // The row already shown opens or closes its sub-lists instead of navigating again.
        if (current && current->page == *node->page && m_model->rowCount(index) > 0) {
            setExpanded(index, !isExpanded(index));
            return;
        }
        navigation->selectSidebarPage(*node->page);
        break;
    }
    case SidebarNode::Kind::more:
        if (node->section == SidebarSection::general) {
            if (navigation)
                navigation->setIsSidebarMorePresented(true);
        } else {
            m_model->toggleShowingAll(node->section);
        }
        break;
    case SidebarNode::Kind::header:
        if (navigation)
            navigation->setSectionCollapsed(node->section, !navigation->isSectionCollapsed(node->section));
        break;
    case SidebarNode::Kind::emptyState: break;
    }
    syncSelectionFromNavigation();
}

std::optional<QRectF> SidebarOutlineView::headerAddRect(const QModelIndex &index) const
{
    const auto node = m_model->node(index);
    if (!node || node->kind != SidebarNode::Kind::header
        || (node->section != SidebarSection::lists && node->section != SidebarSection::agents
            && node->section != SidebarSection::groups))
        return std::nullopt;
    const QRect row = visualRect(index);
    // A 27-point square at the trailing end, on the header's bottom edge.
    return QRectF(viewport()->width() - 8 - 27, row.bottom() + 1 - 27, 27, 27);
}

QString SidebarOutlineView::addTooltip(SidebarSection section)
{
    switch (section) {
    case SidebarSection::agents: return tr("New Agent");
    case SidebarSection::groups: return tr("New Group");
    default: return tr("New List");
    }
}

void SidebarOutlineView::addToSection(SidebarSection section, const QPoint &globalAnchor)
{
    NavigationManager *navigation = m_model->navigationManager();
    if (section == SidebarSection::lists) {
        if (TaskManager *tasks = m_model->taskManager())
            tasks->setListModalMode(ListModalMode::create());
        return;
    }
    DataManager *data = m_model->dataManager();
    QPointer<AgentsManager> agents(data ? data->agentsManager() : nullptr);
    if (section == SidebarSection::groups) {
        if (agents)
            agents->setGroupModalMode(GroupModalMode::create());
        return;
    }
    if (section != SidebarSection::agents || !navigation)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("newAgentMenu"));
    menu->setMinimumWidth(205);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *newAgent = menu->addAction(tr("New Agent"));
    newAgent->setObjectName(QStringLiteral("newAgent"));
    connect(newAgent, &QAction::triggered, this, [agents] {
        if (agents)
            agents->setAgentModalMode(AgentModalMode::create());
    });
    QAction *connectAgent = menu->addAction(tr("Connect Agent"));
    connectAgent->setObjectName(QStringLiteral("connectAgent"));
    connect(connectAgent, &QAction::triggered, this, [navigation = QPointer<NavigationManager>(navigation)] {
        if (navigation)
            navigation->setPresentedSheet(PresentedSheet::settings(SettingsPage::mcp));
    });
    // A first group needs two agents to talk to each other.
    if (data && data->allGroups().isEmpty() && data->agents().size() >= 2) {
        QAction *newGroup = menu->addAction(tr("New Group"));
        newGroup->setObjectName(QStringLiteral("newGroup"));
        connect(newGroup, &QAction::triggered, this, [agents] {
            if (agents)
                agents->setGroupModalMode(GroupModalMode::create());
        });
    }
    menu->popup(globalAnchor + QPoint(0, 11));
}

bool SidebarOutlineView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (const auto plus = headerAddRect(index); plus && m_pointerInside && plus->contains(help->pos())) {
            // No shortcut is shown: none runs these buttons.
            QToolTip::showText(help->globalPos(), addTooltip(m_model->node(index)->section), viewport());
            return true;
        }
    }
    return QTreeView::viewportEvent(event);
}

void SidebarOutlineView::enterEvent(QEnterEvent *event)
{
    m_pointerInside = true;
    viewport()->update();
    QTreeView::enterEvent(event);
}

void SidebarOutlineView::mousePressEvent(QMouseEvent *event)
{
    // A secondary click only opens the row's menu: it neither selects nor highlights the row.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void SidebarOutlineView::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool click = event->button() == Qt::LeftButton && state() != DraggingState;
    if (const auto plus = headerAddRect(index);
        click && plus && m_pointerInside && plus->contains(event->position())) {
        QTreeView::mouseReleaseEvent(event);
        addToSection(m_model->node(index)->section,
                     viewport()->mapToGlobal(QPoint(int(plus->left()), int(plus->bottom()))));
        syncSelectionFromNavigation();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
    // The icon slot of a parent list is its expansion chevron.
    const double iconLeft = 9 + indentPerLevel * m_model->depth(index) + 8;
    const bool onChevron = event->position().x() >= iconLeft - 4 && event->position().x() <= iconLeft + 20;
    if (click && index.isValid() && onChevron && m_model->rowCount(index) > 0) {
        setExpanded(index, !isExpanded(index));
        syncSelectionFromNavigation();
        return;
    }
    if (click && index.isValid())
        activateRow(index);
    else
        syncSelectionFromNavigation();
}

void SidebarOutlineView::keyPressEvent(QKeyEvent *event)
{
    QTreeView::keyPressEvent(event);
    // Selecting a row with the arrow keys navigates.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && currentIndex().isValid()) {
        if (auto node = m_model->node(currentIndex()); node && node->kind == SidebarNode::Kind::page)
            activateRow(currentIndex());
        else
            syncSelectionFromNavigation();
    }
}

void SidebarOutlineView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pointerInside) {
        m_pointerInside = true;
        viewport()->update();
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index != m_hovered) {
        m_hovered = index;
        viewport()->update();
    }
    QTreeView::mouseMoveEvent(event);
}

void SidebarOutlineView::leaveEvent(QEvent *event)
{
    m_hovered = QPersistentModelIndex();
    m_pointerInside = false;
    viewport()->update();
    QTreeView::leaveEvent(event);
}

QMenu *SidebarOutlineView::menuForRow(const QModelIndex &index)
{
    NavigationManager *navigation = m_model->navigationManager();
    if (!navigation)
        return nullptr;
    const auto node = m_model->node(index);
    const std::optional<NavigationPage> page =
        node && node->kind == SidebarNode::Kind::page ? node->page : std::optional<NavigationPage>();
    DataManager *data = m_model->dataManager();
    return SidebarNodeContextMenu::build(this, navigation, page, [this, node, navigation, data](QMenu *menu) {
        if (!node || !node->page)
            return;
        if (List *list = node->list()) {
            ListContextMenu::Managers managers;
            managers.tasks = m_model->taskManager();
            managers.features = navigation->featureManager();
            managers.focus = data ? data->focusManager() : nullptr;
            managers.openPropertyPicker = [view = QPointer<SidebarOutlineView>(this)](
                                              PropertyPicker picker, const PropertyPickerTarget &target) {
                if (view)
                    PropertyPickerState::openPropertyPickerModal(view, picker, target);
            };
            ListContextMenu::addTo(menu, managers, list, true, false);
        } else if (Agent *agent = node->page->agentObject()) {
            AgentContextMenu::addTo(menu, data ? data->agentsManager() : nullptr, data ? data->userManager() : nullptr,
                                    agent);
        } else if (AgentConversation *group = node->page->groupObject()) {
            GroupContextMenu::addTo(menu, data ? data->agentsManager() : nullptr, group);
        }
    });
}

void SidebarOutlineView::popupMenu(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // While the menu is open the pointer's moves go to it: the row under the pointer is read
    // again once it closes, so no row keeps a hover it lost meanwhile.
    connect(menu, &QMenu::aboutToHide, this, &SidebarOutlineView::refreshHoveredRow);
    menu->popup(globalPos);
}

void SidebarOutlineView::refreshHoveredRow()
{
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const bool inside = viewport()->rect().contains(pointer) && isVisible();
    const QModelIndex index = inside ? indexAt(pointer) : QModelIndex();
    if (index != m_hovered || inside != m_pointerInside) {
        m_hovered = index;
        m_pointerInside = inside;
        viewport()->update();
    }
}

void SidebarOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    popupMenu(menuForRow(indexAt(event->pos())), event->globalPos());
}

bool SidebarOutlineView::event(QEvent *event)
{
    // The strips above the first row and below the last are empty sidebar space too; a click
    // on the rows arrives through the viewport instead.
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Keyboard) {
        popupMenu(menuForRow(QModelIndex()), static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    return QTreeView::event(event);
}

QFont SidebarOutlineView::emptyStateFont()
{
    return AppFont::style(AppFont::TextStyle::subheadline, QFont::Normal);
}

QRectF SidebarOutlineView::emptyStateTextRect(const QRectF &row)
{
    // The row's inset of 9, then the hint's own 7.5 on either side.
    return row.adjusted(9 + 7.5, 0, -7.5, 0);
}

int SidebarOutlineView::emptyStateHeight() const
{
    const int width = viewport()->width() > 0 ? viewport()->width() : 230;
    const QRectF text = emptyStateTextRect(QRectF(0, 0, width, 0));
    return int(std::ceil(EmojiText::wrappedHeight(SidebarText::listsEmptyState(m_model->inputs().tasksEnabled),
                                                  emptyStateFont(), text.width())));
}

void SidebarOutlineView::updateGeometries()
{
    QTreeView::updateGeometries();
    // The tree view sets its margins for its (hidden) header; the outline keeps its own.
    setViewportMargins(0, m_topInset, 0, bottomInset);
}

void SidebarOutlineView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    // The hint wraps anew at another width.
    if (m_model->indexOfNode(QStringLiteral("emptyState.lists")).isValid())
        scheduleDelayedItemsLayout();
}

void SidebarOutlineView::startDrag(Qt::DropActions)
{
    const QModelIndexList indexes = selectedIndexes().isEmpty() ? QModelIndexList{currentIndex()} : selectedIndexes();
    QModelIndex dragged = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
    if (!dragged.isValid() || !(m_model->flags(dragged) & Qt::ItemIsDragEnabled))
        dragged = indexes.value(0);
    if (!dragged.isValid() || !(m_model->flags(dragged) & Qt::ItemIsDragEnabled))
        return;
    QMimeData *data = m_model->mimeData({dragged});
    if (!data)
        return;
    m_model->beginDrag({dragged});
    m_dragging = true;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rect = visualRect(dragged);
    drag->setPixmap(viewport()->grab(QRect(0, rect.top(), viewport()->width(), rect.height())));
    drag->setHotSpot(QPoint(viewport()->mapFromGlobal(QCursor::pos()).x(), viewport()->mapFromGlobal(QCursor::pos()).y() - rect.top()));
    // The rows come back from the managers; whatever the drop answered, none is removed here.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    m_dragging = false;
    m_model->endDrag();
    clearDropFeedback();
    setState(NoState);
    syncSelectionFromNavigation();
}

std::optional<SidebarResolvedDrop> SidebarOutlineView::resolveAt(const QMimeData *data, const QPoint &point) const
{
    SidebarOutlineModel::Pointer pointer;
    pointer.over = indexAt(point);
    if (pointer.over.isValid()) {
        const QRect rect = visualRect(pointer.over);
        pointer.fraction = rect.height() > 0 ? double(point.y() - rect.top()) / rect.height() : 0.5;
        pointer.overExpanded = isExpanded(pointer.over);
    }
    pointer.isAboveSection = [this, point](SidebarSection section) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex index = m_model->index(row, 0);
            const auto node = m_model->node(index);
            if (node && node->section == section && node->kind == SidebarNode::Kind::page)
                return visualRect(index).top() > point.y();
        }
        return false;
    };
    return m_model->resolveDrop(data, pointer);
}

void SidebarOutlineView::showInsertion(const QModelIndex &index, bool atTop)
{
    if (!index.isValid()) {
        m_insertionLine.reset();
        return;
    }
    const QRect rect = visualRect(index);
    const double x = 9 + indentPerLevel * m_model->depth(index);
    const double y = (atTop ? rect.top() : rect.bottom() + 1) - 1;
    m_insertionLine = QLineF(x, y, std::max(x, double(viewport()->width()) - 9), y);
}

void SidebarOutlineView::showFeedback(const SidebarResolvedDrop &drop)
{
    QString target;
    m_insertionLine.reset();
    switch (drop.kind) {
    case SidebarResolvedDrop::Kind::tasks:
    case SidebarResolvedDrop::Kind::notes: target = drop.nodeId; break;
    case SidebarResolvedDrop::Kind::page: {
        const auto section = m_model->sectionContaining(*drop.page);
        if (!section)
            break;
        const QList<NavigationPage> shown = SidebarTree::visiblePages(m_model->inputs(), *section);
        if (drop.before && shown.contains(*drop.before))
            showInsertion(m_model->indexOfPage(*drop.before), true);
        else if (!shown.isEmpty())
            showInsertion(m_model->indexOfPage(shown.last()), false);
        break;
    }
    case SidebarResolvedDrop::Kind::list: {
        const SidebarDropTarget &listTarget = *drop.listTarget;
        if (const auto *nest = std::get_if<SidebarDropTarget::Nest>(&listTarget.value)) {
            for (const SidebarNode &node : m_model->tree().nodesById) {
                if (node.list() && node.list()->id() == nest->intoListId)
                    target = node.id;
            }
            break;
        }
        const auto &insert = std::get<SidebarDropTarget::Insert>(listTarget.value);
        const QList<List *> siblings = m_model->siblingLists(insert.parentListId);
        const auto rowOf = [this](const List *list) {
            return m_model->indexOfPage(NavigationPage::items(ItemCollection::list(const_cast<List *>(list))));
        };
        if (insert.childIndex < siblings.size() && rowOf(siblings.at(insert.childIndex)).isValid()) {
            showInsertion(rowOf(siblings.at(insert.childIndex)), true);
        } else if (const int k = std::min(insert.childIndex, int(siblings.size())); k > 0) {
            QModelIndex last = rowOf(siblings.at(k - 1));
            // Below the last sibling's shown sub-lists.
            while (last.isValid() && isExpanded(last) && m_model->rowCount(last) > 0)
                last = m_model->index(m_model->rowCount(last) - 1, 0, last);
            if (last.isValid()) {
                const QRect rect = visualRect(last);
                const QModelIndex sibling = rowOf(siblings.at(k - 1));
                const double x = 9 + indentPerLevel * m_model->depth(sibling);
                const double y = rect.bottom();
                m_insertionLine = QLineF(x, y, std::max(x, double(viewport()->width()) - 9), y);
            }
        }
        break;
    }
    }
    if (target != m_dropTargetNodeId) {
        m_dropTargetNodeId = target;
    }
    viewport()->update();
}

void SidebarOutlineView::clearDropFeedback()
{
    m_lastDrop.reset();
    m_insertionLine.reset();
    m_dropTargetNodeId.clear();
    viewport()->update();
}

void SidebarOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    const QStringList types = m_model->mimeTypes();
    for (const QString &type : types) {
        if (event->mimeData()->hasFormat(type)) {
            event->accept();
            return;
        }
    }
    event->ignore();
}

void SidebarOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    const auto drop = resolveAt(event->mimeData(), event->position().toPoint());
    if (!drop) {
        clearDropFeedback();
        event->ignore();
        return;
    }
    showFeedback(*drop);
    m_lastDrop = drop;
    event->setDropAction(isTasksOrNotes(event->mimeData()) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void SidebarOutlineView::dragLeaveEvent(QDragLeaveEvent *)
{
    clearDropFeedback();
}

void SidebarOutlineView::dropEvent(QDropEvent *event)
{
    const auto drop = resolveAt(event->mimeData(), event->position().toPoint());
    clearDropFeedback();
    const bool done = drop && m_model->performDrop(*drop, event->mimeData());
    // A copy, never a move: the view the tasks or notes came from must not delete its rows,
    // and the sidebar's own rows come back from the managers.
    event->setDropAction(Qt::CopyAction);
    if (done)
        event->accept();
    else
        event->ignore();
    setState(NoState);
    syncSelectionFromNavigation();
}

void SidebarOutlineView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (!m_insertionLine)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::accent(this), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(*m_insertionLine);
}

} // namespace Vostrel
