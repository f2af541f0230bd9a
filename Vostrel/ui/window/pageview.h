#pragma once

#include "Vostrel/navigation/navigationpage.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QWidget>

#include <optional>

class QPainter;

namespace Vostrel {

class NavigationManager;
class NotesView;

// A page on its rounded card. Pages not built yet show their title, icon and an empty state.
// A page dragged from the sidebar can be dropped here: on a single page it opens beside it in
// a split (the half under the pointer), on a pane of a split it replaces that pane's page.
class PageView : public QWidget
{
    Q_OBJECT
public:
    // `paneId` names the pane of a split tab this view shows; none for a single page.
    PageView(NavigationManager *navigation, std::optional<NavigationPage> page, std::optional<QUuid> paneId,
             QWidget *parent = nullptr);

    const std::optional<NavigationPage> &page() const { return m_page; }
    void setPage(const std::optional<NavigationPage> &page);
    void setFocused(bool focused);
    // The note page's view; none on other pages and for a note whose id is not a UUID.
    NotesView *notesView() const { return m_notesView; }

    static bool acceptsDraggedPage(const NavigationManager &navigation, const std::optional<QUuid> &paneId);
    // Carries out a drop of the dragged page; `trailing` chooses the side of a new split pane.
    // The dragged page is cleared whatever the answer.
    static bool performDrop(NavigationManager &navigation, const std::optional<QUuid> &paneId, bool trailing);

Q_SIGNALS:
    void pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showPageContent();
    void paintOverlay(QPainter &painter);

    QPointer<NavigationManager> m_navigation;
    NotesView *m_notesView = nullptr;
    QWidget *m_overlay = nullptr;
    std::optional<NavigationPage> m_page;
    std::optional<QUuid> m_paneId;
    std::optional<bool> m_targetedTrailing;
    bool m_focused = true;
};

} // namespace Vostrel
