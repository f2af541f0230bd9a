#include "Vostrel/ui/window/pageview.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/iconsize.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/window/notesview.h"
#include "Vostrel/ui/window/windowrules.h"

#include "NoteEditor/store/notestore.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {

// Draws over the page's content: the dimming of an unfocused pane and the drop highlight.
class PageOverlay final : public QWidget
{
public:
    PageOverlay(std::function<void(QPainter &)> paint, QWidget *parent) : QWidget(parent), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter);
    }

private:
    std::function<void(QPainter &)> m_paint;
};

} // namespace

PageView::PageView(NavigationManager *navigation, std::optional<NavigationPage> page, std::optional<QUuid> paneId,
                   QWidget *parent)
    : QWidget(parent), m_navigation(navigation), m_page(std::move(page)), m_paneId(paneId)
{
    setAcceptDrops(true);
    setMinimumWidth(paneId ? int(WindowRules::pageSplitPaneMinimumWidth) : 0);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_page ? m_page->title() : QString());
    auto *layout = new QVBoxLayout(this);
    // Inside the card's outline; the card's corners stay clear of the page.
    layout->setContentsMargins(1, 1, 1, 1);
    m_overlay = new PageOverlay([this](QPainter &painter) { paintOverlay(painter); }, this);
    showPageContent();
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void PageView::setPage(const std::optional<NavigationPage> &page)
{
    m_page = page;
    setAccessibleName(m_page ? m_page->title() : QString());
    showPageContent();
    update();
}

void PageView::showPageContent()
{
    std::optional<QUuid> noteID;
    if (m_page && m_page->kind() == NavigationPage::Kind::note)
        noteID = NoteEditor::noteIdFromText(m_page->recordId());
    const std::optional<ItemCollection> collection = m_page ? m_page->collection() : std::nullopt;
    if (m_notesView && noteID && m_notesView->noteID() == *noteID && m_notesView->collection() == collection)
        return;
    if (m_notesView) {
        m_notesView->hide();
        m_notesView->deleteLater();
        m_notesView = nullptr;
    }
    if (noteID) {
        m_notesView = new NotesView(m_navigation, *noteID, collection, 20, 7.5, this);
        layout()->addWidget(m_notesView);
        // A page dragged over the note's text is still a page for this view, not text to insert.
        m_notesView->editor()->textEdit()->viewport()->installEventFilter(this);
        m_notesView->show();
    }
    m_overlay->raise();
}

bool PageView::eventFilter(QObject *watched, QEvent *event)
{
    auto *source = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!source || !drop->mimeData()->hasFormat(NavigationPage::transferTypeIdentifier))
            return false;
        const QPointF at = source->mapTo(this, drop->position());
        if (event->type() == QEvent::DragEnter) {
            QDragEnterEvent local(at.toPoint(), drop->possibleActions(), drop->mimeData(), drop->buttons(),
                                  drop->modifiers());
            dragEnterEvent(&local);
            drop->setAccepted(local.isAccepted());
            if (local.isAccepted())
                drop->acceptProposedAction();
        } else if (event->type() == QEvent::DragMove) {
            QDragMoveEvent local(at.toPoint(), drop->possibleActions(), drop->mimeData(), drop->buttons(),
                                 drop->modifiers());
            dragMoveEvent(&local);
            drop->setAccepted(local.isAccepted());
            if (local.isAccepted())
                drop->acceptProposedAction();
        } else {
            QDropEvent local(at, drop->possibleActions(), drop->mimeData(), drop->buttons(), drop->modifiers());
            dropEvent(&local);
            drop->setDropAction(local.dropAction());
            drop->setAccepted(local.isAccepted());
        }
        return true;
    }
    case QEvent::DragLeave:
        if (m_targetedTrailing) {
            m_targetedTrailing.reset();
            update();
        }
        return false;
    default:
        return false;
    }
}

void PageView::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    update();
}

bool PageView::acceptsDraggedPage(const NavigationManager &navigation, const std::optional<QUuid> &paneId)
{
    const std::optional<NavigationPage> &dragged = navigation.draggedNavigationPage();
    if (!dragged)
        return false;
    std::optional<NavigationPage> target;
    if (paneId) {
        if (const NavigationTab *tab = navigation.selectedTab()) {
            const int at = tab->indexOfPane(*paneId);
            if (at >= 0)
                target = tab->panes().at(at).page;
        }
    } else if (const auto focused = navigation.focusedPane()) {
        target = focused->page;
    }
    if (target && target->id() == dragged->id())
        return false;
    if (dragged->isItems()) {
        if (const List *list = dragged->collection()->listObject(); list && list->deletedAt())
            return false;
    }
    if (!paneId)
        return !navigation.isSplit();
    const NavigationTab *tab = navigation.selectedTab();
    return navigation.isSplit() && tab && tab->indexOfPane(*paneId) >= 0;
}

bool PageView::performDrop(NavigationManager &navigation, const std::optional<QUuid> &paneId, bool trailing)
{
    const bool accepted = acceptsDraggedPage(navigation, paneId);
    const std::optional<NavigationPage> dragged = navigation.draggedNavigationPage();
    if (accepted && dragged) {
        NavigationTab *tab = navigation.selectedTab();
        if (!paneId) {
            if (tab) {
                navigation.detachOtherPanes(tab);
                navigation.addSplitPane(TabPane::make(*dragged), tab, trailing);
            } else {
                navigation.openInNewTab(*dragged, NavigationManager::NewTabPlacement::end);
            }
        } else {
            if (tab)
                navigation.focusPane(*paneId, tab);
            navigation.showInFocusedPane(*dragged);
        }
    }
    if (navigation.draggedNavigationPage())
        navigation.setDraggedNavigationPage(std::nullopt);
    return accepted;
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Theme::scheme(this);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 20, 20);
    painter.fillPath(shape, scheme == ColorScheme::dark ? QColor(0x27, 0x27, 0x2a) : QColor(Qt::white));
    painter.setPen(QPen(Theme::named(u"Border1", scheme), 0.5));
    painter.drawPath(shape);

    const QColor secondary = Theme::secondary(scheme);
    const QColor primary = Theme::primary(scheme);
    if (m_page && m_page->kind() == NavigationPage::Kind::note) {
        // The notes view draws the page; a note without a readable id leaves the card empty.
    } else if (m_page) {
        // The page's own content arrives with its view; until then: its icon, title and an
        // empty state.
        const QPointF centre = card.center() - QPointF(0, 40);
        const QRectF iconSquare(centre.x() - 24, centre.y() - 24, 48, 48);
        IconView::paint(painter, iconSquare, m_page->icon(), IconSize::fixed(40), secondary, scheme);
        painter.setPen(primary);
        painter.setFont(AppFont::style(AppFont::TextStyle::title2, QFont::DemiBold));
        painter.drawText(QRectF(card.left() + 20, iconSquare.bottom() + 14, card.width() - 40, 30),
                         Qt::AlignHCenter | Qt::AlignTop, m_page->title());
        painter.setPen(secondary);
        painter.setFont(AppFont::style(AppFont::TextStyle::body));
        painter.drawText(QRectF(card.left() + 20, iconSquare.bottom() + 48, card.width() - 40, 24),
                         Qt::AlignHCenter | Qt::AlignTop, tr("Nothing to show here yet"));
    } else {
        painter.setPen(secondary);
        painter.setFont(AppFont::style(AppFont::TextStyle::body));
        painter.drawText(card, Qt::AlignCenter, tr("No page open. Choose one in the sidebar."));
    }
}

void PageView::paintOverlay(QPainter &painter)
{
    const ColorScheme scheme = Theme::scheme(this);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 20, 20);
    if (m_paneId && !m_focused) {
        painter.fillPath(shape, QColor(0, 0, 0, scheme == ColorScheme::dark ? 40 : 10));
    }
    if (m_targetedTrailing) {
        const QColor accent = Theme::accent(this);
        QRectF area = card;
        if (!m_paneId) {
            const double half = std::max(0.0, (card.width() - WindowRules::pageSplitDivider) * 0.5);
            area = *m_targetedTrailing ? QRectF(card.right() - half, card.top(), half, card.height())
                                       : QRectF(card.left(), card.top(), half, card.height());
        }
        QPainterPath highlight;
        highlight.addRoundedRect(area.adjusted(1, 1, -1, -1), 20, 20);
        QColor fill = accent;
        fill.setAlphaF(0.16);
        painter.fillPath(highlight, fill);
        QColor stroke = accent;
        stroke.setAlphaF(0.7);
        painter.setPen(QPen(stroke, 2));
        painter.drawPath(highlight);
    }
}


void PageView::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT pressed();
    QWidget::mousePressEvent(event);
}

void PageView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_navigation && event->mimeData()->hasFormat(NavigationPage::transferTypeIdentifier)
        && acceptsDraggedPage(*m_navigation, m_paneId)) {
        m_targetedTrailing = event->position().x() >= width() / 2.0;
        event->acceptProposedAction();
        update();
        return;
    }
    event->ignore();
}

void PageView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_navigation || !acceptsDraggedPage(*m_navigation, m_paneId)) {
        m_targetedTrailing.reset();
        event->ignore();
        update();
        return;
    }
    const bool trailing = event->position().x() >= width() / 2.0;
    if (m_targetedTrailing != trailing) {
        m_targetedTrailing = trailing;
        update();
    }
    event->acceptProposedAction();
}

void PageView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_targetedTrailing.reset();
    update();
}

void PageView::dropEvent(QDropEvent *event)
{
    const bool trailing = event->position().x() >= width() / 2.0;
    m_targetedTrailing.reset();
    update();
    if (m_navigation && performDrop(*m_navigation, m_paneId, trailing)) {
        // The sidebar keeps its row: the page was opened, not moved.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

} // namespace Vostrel
