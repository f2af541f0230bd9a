#include "Vostrel/ui/window/toolbarnewtabpopover.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/ui/design/iconsize.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace Vostrel {

namespace {

constexpr int padding = 6;
constexpr int fieldHeight = 28;
constexpr double iconSide = 16;

bool isOn(const FeatureManager *features, Feature feature)
{
    return !features || features->isEnabled(feature);
}

} // namespace

// The rows of the picker, painted; a list longer than the picker's height scrolls.
class ToolbarNewTabPopover::Rows : public QWidget
{
public:
    explicit Rows(ToolbarNewTabPopover *picker) : QWidget(picker), m_picker(picker) { setMouseTracking(true); }

    int offset() const { return m_offset; }
    void setOffset(int offset)
    {
        const int count = std::max(1, int(m_picker->m_entries.size()));
        offset = std::clamp(offset, 0, std::max(0, count * rowHeight - height()));
        if (offset != m_offset) {
            m_offset = offset;
            update();
        }
    }
    // Scrolls as little as needed to show row `index` whole.
    void reveal(int index)
    {
        const int top = index * rowHeight;
        if (top < m_offset)
            setOffset(top);
        else if (top + rowHeight > m_offset + height())
            setOffset(top + rowHeight - height());
    }
    QRect rowRect(int index) const { return QRect(0, index * rowHeight - m_offset, width(), rowHeight); }
    int rowAt(const QPoint &point) const
    {
        const int y = point.y() + m_offset;
        const int row = y / rowHeight;
        return point.y() >= 0 && point.y() < height() && row < m_picker->m_entries.size() ? row : -1;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = Theme::scheme(this);
        const QColor primary = Theme::primary(scheme);
        const QColor secondary = Theme::secondary(scheme);
        painter.setFont(AppFont::style(AppFont::TextStyle::body));
        const QList<NavigationPage> &entries = m_picker->m_entries;
        if (entries.isEmpty()) {
            painter.setPen(secondary);
            painter.drawText(rowRect(0).adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, tr("No Results"));
            return;
        }
        const int first = m_offset / rowHeight;
        const int last = std::min<int>(int(entries.size()) - 1, (m_offset + height()) / rowHeight);
        for (int i = first; i <= last; ++i) {
            const NavigationPage &page = entries.at(i);
            const QRect row = rowRect(i);
            if (i == m_picker->m_highlighted || i == m_hovered) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Theme::named(u"RowHover", scheme));
                painter.drawRoundedRect(QRectF(row), 6, 6);
            }
            // A list's glyph takes the list's colour, as in the sidebar.
            QColor tint = secondary;
            if (const auto collection = page.collection(); collection && collection->kind() == ItemCollection::Kind::list) {
                if (const List *list = collection->listObject())
                    tint = color(list->color(), scheme);
            }
            const QRectF icon(row.left() + 8, row.top() + (row.height() - iconSide) / 2, iconSide, iconSide);
            IconView::paint(painter, icon, page.icon(), IconSize::fixed(iconSide), tint, scheme);
            const QRect text = row.adjusted(8 + int(iconSide) + 8, 0, -8, 0);
            painter.setPen(primary);
            // Titles are the user's own: plain text, one line, elided.
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                             painter.fontMetrics().elidedText(page.title(), Qt::ElideRight, text.width()));
        }
    }
    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint pixels = event->pixelDelta();
        setOffset(m_offset - (pixels.isNull() ? event->angleDelta().y() / 4 : pixels.y()));
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int row = rowAt(event->position().toPoint());
        if (row != m_hovered) {
            m_hovered = row;
            update();
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        if (const int row = rowAt(event->position().toPoint()); row >= 0)
            m_picker->pick(m_picker->m_entries.at(row));
    }
    void leaveEvent(QEvent *) override
    {
        m_hovered = -1;
        update();
    }

private:
    ToolbarNewTabPopover *m_picker;
    int m_hovered = -1;
    int m_offset = 0;
};

QList<NavigationPage> ToolbarNewTabPopover::pages(const NavigationManager *navigation, const FeatureManager *features,
                                                  const DataManager *data, const QString &query)
{
    QList<NavigationPage> result;
    if (navigation)
        result = navigation->pages(query);
    QList<NavigationPage> candidates;
    if (data && (isOn(features, Feature::tasks) || isOn(features, Feature::notes))) {
        for (List *list : data->lists())
            candidates.append(NavigationPage::items(ItemCollection::list(list)));
    }
    if (data) {
        for (Agent *agent : data->agents())
            candidates.append(NavigationPage::agent(agent));
    }
    if (query.isEmpty())
        return result + candidates;

    if (data && isOn(features, Feature::notes)) {
        QList<Note *> notes;
        for (Note *note : data->allNotes()) {
            // A note in the trash is no place to open.
            if (note && !note->deletedAt())
                notes.append(note);
        }
        std::sort(notes.begin(), notes.end(), [](const Note *a, const Note *b) {
            if (a->updatedAt() != b->updatedAt())
                return a->updatedAt() > b->updatedAt();
            return a->id() < b->id();
        });
        for (Note *note : notes)
            candidates.append(NavigationPage::note(note));
    }
    // The titles fall back to "New List", "New Agent" and "Untitled", so those match too.
    const QLocale locale;
    const QString needle = locale.toLower(query);
    for (const NavigationPage &page : candidates) {
        if (locale.toLower(page.title()).contains(needle))
            result.append(page);
    }
    return result;
}

ToolbarNewTabPopover::ToolbarNewTabPopover(NavigationManager *navigation, FeatureManager *features, DataManager *data,
                                           Choose choose, QWidget *parent)
    : QWidget(parent), m_navigation(navigation), m_features(features), m_data(data), m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("newTabPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(padding);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(tr("Search"));
    m_search->setFrame(false);
    m_search->setFixedHeight(fieldHeight);
    m_search->setFont(AppFont::style(AppFont::TextStyle::body));
    m_search->installEventFilter(this);
    column->addWidget(m_search);
    m_rows = new Rows(this);
    column->addWidget(m_rows, 1);
    connect(m_search, &QLineEdit::textChanged, this, &ToolbarNewTabPopover::refilter);
    setFocusProxy(m_search);
    restyle();
    refilter();
}

QSize ToolbarNewTabPopover::sizeHint() const
{
    const int rows = std::max(1, int(m_entries.size()));
    int list = rows * rowHeight;
    // However many pages there are, the picker stays on the screen; the rest scrolls.
    if (const QScreen *shown = screen())
        list = std::min(list, std::max(rowHeight * 4, shown->availableGeometry().height() - 200));
    return QSize(pickerWidth, padding + fieldHeight + padding + list + padding);
}

void ToolbarNewTabPopover::refilter()
{
    m_entries = pages(m_navigation, m_features, m_data, m_search->text().trimmed());
    m_highlighted = m_entries.isEmpty() ? -1 : 0;
    setFixedSize(sizeHint());
    m_rows->setOffset(0);
    m_rows->update();
}

void ToolbarNewTabPopover::setHighlighted(int row)
{
    m_highlighted = row;
    if (row >= 0)
        m_rows->reveal(row);
    m_rows->update();
}

void ToolbarNewTabPopover::pick(const NavigationPage &page)
{
    // Read before choosing: a choice may close the popover and delete this picker.
    const Environment::Action dismiss = Environment::action(this, Environment::dismissPopover);
    if (m_choose)
        m_choose(page);
    if (dismiss)
        dismiss();
}

void ToolbarNewTabPopover::restyle()
{
    // The field sits on the popover's card: no fill of its own, text in the theme's colours.
    const ColorScheme scheme = Theme::scheme(this);
    QPalette palette = m_search->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::primary(scheme));
    palette.setColor(QPalette::PlaceholderText, Theme::secondary(scheme));
    m_search->setPalette(palette);
    m_rows->update();
}

void ToolbarNewTabPopover::showEvent(QShowEvent *event)
{
    restyle();
    setFixedSize(sizeHint());
    QWidget::showEvent(event);
}

void ToolbarNewTabPopover::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        restyle();
}

bool ToolbarNewTabPopover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int count = int(m_entries.size());
        switch (key->key()) {
        case Qt::Key_Down:
            if (count > 0)
                setHighlighted((m_highlighted + 1) % count);
            return true;
        case Qt::Key_Up:
            if (count > 0)
                setHighlighted((m_highlighted - 1 + count) % count);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_highlighted >= 0 && m_highlighted < count)
                pick(m_entries.at(m_highlighted));
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Vostrel
