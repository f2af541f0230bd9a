#pragma once

#include "Vostrel/navigation/sidebarlayout.h"
#include "Vostrel/ui/sidebar/sidebardrop.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTreeView>

#include <optional>

namespace Vostrel {

class NavigationManager;
class SidebarOutlineModel;

// The sidebar's outline: page rows with their highlights, section headers, "more" rows and
// the lists' empty state. A click navigates; the rows follow the focused pane. Drops are
// resolved from the pointer's place within a row; dropped tasks and notes are taken as copies
// so the view they came from keeps them.
class SidebarOutlineView : public QTreeView
{
    Q_OBJECT
public:
    // Row heights: page and "more" rows; section headers, less when the header opens the
    // outline (no section above it to keep apart from).
    static constexpr int pageRowHeight = 33;
    static constexpr int headerHeight = 47;
    static constexpr int firstHeaderHeight = 27;
    // Room above the first row (less when the outline opens with a header) and below the last.
    static constexpr int topInset = 13;
    static constexpr int topInsetBeforeHeader = 8;
    static constexpr int bottomInset = 24;

    SidebarOutlineView(SidebarOutlineModel *model, QWidget *parent = nullptr);

    SidebarOutlineModel *outlineModel() const { return m_model; }
    // The row id highlighted as a drop target, and the insertion line while one shows.
    const QString &dropTargetNodeId() const { return m_dropTargetNodeId; }
    std::optional<QLineF> insertionLine() const { return m_insertionLine; }
    const std::optional<SidebarResolvedDrop> &lastDrop() const { return m_lastDrop; }
    QString hoveredNodeId() const;
    // Reads the row under the pointer again (after a menu had the pointer).
    void refreshHoveredRow();

    // Follows the focused pane's page.
    void syncSelectionFromNavigation();
    // Runs what a click on the row does.
    void activateRow(const QModelIndex &index);
    // The context menu of a row; an invalid index stands for empty space.
    QMenu *menuForRow(const QModelIndex &index);
    // The lists' hint: its font, where its text goes in a row, and the row's height, which is
    // the hint's wrapped at the outline's width.
    static QFont emptyStateFont();
    static QRectF emptyStateTextRect(const QRectF &row);
    int emptyStateHeight() const;
    // The "+" of a section header, in viewport coordinates; none for sections without one.
    // It shows, and takes clicks, only while the pointer is over the sidebar.
    std::optional<QRectF> headerAddRect(const QModelIndex &index) const;
    bool isPointerInside() const { return m_pointerInside; }
    // What the "+" of a section does: a top-level list, or the agents' menu.
    void addToSection(SidebarSection section, const QPoint &globalAnchor);
    static QString addTooltip(SidebarSection section);

protected:
    bool event(QEvent *event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void scheduleReload();
    void popupMenu(QMenu *menu, const QPoint &globalPos);
    void afterReload();
    std::optional<SidebarResolvedDrop> resolveAt(const QMimeData *data, const QPoint &point) const;
    void showFeedback(const SidebarResolvedDrop &drop);
    void clearDropFeedback();
    void showInsertion(const QModelIndex &index, bool atTop);

    SidebarOutlineModel *m_model;
    QPersistentModelIndex m_hovered;
    QString m_dropTargetNodeId;
    QString m_firstRootId;
    int m_topInset = topInset;
    std::optional<QLineF> m_insertionLine;
    std::optional<SidebarResolvedDrop> m_lastDrop;
    bool m_reloadPending = false;
    bool m_syncing = false;
    bool m_dragging = false;
    bool m_pointerInside = false;
};

} // namespace Vostrel
