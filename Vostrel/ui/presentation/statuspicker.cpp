#include "Vostrel/ui/presentation/statuspicker.h"

#include "Vostrel/records/status.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/values/pickerdescriptions.h"
#include "Vostrel/ui/presentation/custompopover.h"
#include "Vostrel/ui/presentation/rightclickcatcher.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {

constexpr int padding = 6;
constexpr int fieldHeight = 28;

} // namespace

StatusPicker::StatusPicker(DataManager *dataManager, Selection selection, qreal width, QWidget *parent)
    : QWidget(parent), m_dataManager(dataManager), m_selection(std::move(selection)), m_width(width)
{
    setMouseTracking(true);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setFrame(false);
    m_search->setFont(AppFont::style(AppFont::TextStyle::body));
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &StatusPicker::refilter);
    setFocusProxy(m_search);
    restyle();
    refilter();
}

QList<Status *> StatusPicker::entries() const
{
    QList<Status *> shown;
    for (const QPointer<Status> &status : m_entries) {
        if (status)
            shown.append(status);
    }
    return shown;
}

int StatusPicker::listTop() const
{
    return padding + fieldHeight + padding;
}

QRect StatusPicker::rowRect(int index) const
{
    return QRect(padding, listTop() + index * int(rowHeight), width() - 2 * padding, int(rowHeight));
}

int StatusPicker::rowAt(const QPoint &point) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (rowRect(i).contains(point))
            return i;
    }
    return -1;
}

QSize StatusPicker::sizeHint() const
{
    const int rows = std::max<int>(1, int(m_entries.size()));
    return QSize(int(m_width), listTop() + rows * int(rowHeight) + padding);
}

void StatusPicker::refilter()
{
    const QString query = m_search->text().trimmed();
    m_entries.clear();
    if (m_dataManager) {
        for (Status *status : m_dataManager->sortedStatuses()) {
            if (query.isEmpty() || status->name().contains(query, Qt::CaseInsensitive))
                m_entries.append(status);
        }
    }
    m_highlighted = m_entries.isEmpty() ? -1 : 0;
    m_hovered = -1;
    setFixedSize(sizeHint());
    m_search->setGeometry(padding + 4, padding, width() - 2 * padding - 8, fieldHeight);
    update();
}

void StatusPicker::pick(Status *status)
{
    if (!status)
        return;
    if (m_selection.set)
        m_selection.set(status);
    // The picker's own dismissal when its presenter gives one, else the popover's.
    const char *key = Environment::value(this, Environment::dismissPicker).isValid() ? Environment::dismissPicker
                                                                                     : Environment::dismissPopover;
    Environment::action(this, key)();
}

void StatusPicker::restyle()
{
    // The field sits on the popover's card: no fill of its own, text in the theme's colours.
    const ColorScheme scheme = Theme::scheme(this);
    QPalette palette = m_search->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::primary(scheme));
    palette.setColor(QPalette::PlaceholderText, Theme::secondary(scheme));
    m_search->setPalette(palette);
}

void StatusPicker::showEvent(QShowEvent *event)
{
    restyle();
    QWidget::showEvent(event);
}

void StatusPicker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        restyle();
}

void StatusPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Theme::scheme(this);
    const QColor primary = Theme::primary(scheme);
    const QColor secondary = Theme::secondary(scheme);

    painter.setPen(QPen(Theme::named(u"RowSeparator", scheme), 1));
    const qreal separatorY = padding + fieldHeight + padding / 2.0;
    painter.drawLine(QPointF(padding, separatorY), QPointF(width() - padding, separatorY));

    const Status *chosen = m_selection.get ? m_selection.get() : nullptr;
    const QFont font = AppFont::style(AppFont::TextStyle::body);
    painter.setFont(font);
    if (m_entries.isEmpty()) {
        painter.setPen(secondary);
        painter.drawText(rowRect(0).adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("No Results"));
        return;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        const Status *status = m_entries.at(i);
        if (!status)
            continue;
        const QRect row = rowRect(i);
        if (i == m_highlighted || i == m_hovered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::named(u"RowHover", scheme));
            painter.drawRoundedRect(QRectF(row), 6, 6);
        }
        const QRectF icon(row.left() + 6, row.top() + (row.height() - 16) / 2.0, 16, 16);
        const std::optional<Icon> symbol = pickerEntryIcon(*status);
        if (symbol && symbol->kind() == Icon::Kind::symbol)
            ButtonGlyph::paint(painter, icon, symbol->text(), 13, secondary);
        QRect text = row.adjusted(30, 0, -28, 0);
        painter.setPen(primary);
        // Names are the user's own: drawn as plain text, elided to the row.
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(status->name(), Qt::ElideRight, text.width()));
        if (status == chosen) {
            const QRectF check(row.right() - 22, row.top() + (row.height() - 16) / 2.0, 16, 16);
            ButtonGlyph::paint(painter, check, QStringLiteral("ryx.checkmark"), 12, primary);
        }
    }
}

void StatusPicker::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    if (row != m_hovered) {
        m_hovered = row;
        update();
    }
}

void StatusPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        pick(m_entries.at(row));
}

void StatusPicker::leaveEvent(QEvent *)
{
    m_hovered = -1;
    update();
}

bool StatusPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int count = int(m_entries.size());
        switch (key->key()) {
        case Qt::Key_Down:
            if (count > 0)
                m_highlighted = (m_highlighted + 1) % count;
            update();
            return true;
        case Qt::Key_Up:
            if (count > 0)
                m_highlighted = (m_highlighted - 1 + count) % count;
            update();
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

StatusPickerOnRightClickModifier::StatusPickerOnRightClickModifier(QWidget *view, StatusPicker::Selection selection,
                                                                   DataManager *dataManager)
    : QObject(view), m_view(view), m_selection(std::move(selection)), m_dataManager(dataManager)
{
    new RightClickCatcher(view, [this] { setPresented(true); });
    QPointer<StatusPickerOnRightClickModifier> self(this);
    auto binding = PresentationBinding::flag([self] { return self && self->m_isPresented; },
                                             [self](bool presented) {
                                                 if (self)
                                                     self->setPresented(presented);
                                             },
                                             CustomPopover::flagIdentifier());
    m_popover = new CustomPopover(view, std::move(binding), PopoverEdge::bottom, CustomPopover::defaultSpacing, 0,
                                  [self](const QString &) -> QWidget * {
                                      if (!self || !self->m_view)
                                          return nullptr;
                                      DataManager *data = self->m_dataManager;
                                      if (!data)
                                          data = qobject_cast<DataManager *>(
                                              Environment::manager(self->m_view, "DataManager"));
                                      // The popover hands its own environment to what it hosts;
                                      // the picker's dismissal sits one level below, so it wins.
                                      auto *host = new QWidget;
                                      auto *layout = new QVBoxLayout(host);
                                      layout->setContentsMargins(0, 0, 0, 0);
                                      auto *picker = new StatusPicker(data, self->m_selection, pickerWidth, host);
                                      layout->addWidget(picker);
                                      host->setFocusProxy(picker);
                                      Environment::setAction(picker, Environment::dismissPicker, [self] {
                                          if (self)
                                              self->setPresented(false);
                                      });
                                      return host;
                                  });
    m_popover->setParent(this);
}

void StatusPickerOnRightClickModifier::setPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    Q_EMIT presentedChanged(presented);
    m_popover->sync();
}

} // namespace Vostrel
