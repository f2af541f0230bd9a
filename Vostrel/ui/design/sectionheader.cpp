#include "Vostrel/ui/design/sectionheader.h"

#include "Vostrel/ui/design/addbutton.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/ui/design/sectionheadertitletextfield.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace Vostrel {

namespace {

// The 7-point colour dot of a section, centred in its 16-point slot.
class ColorDot : public QWidget
{
public:
    ColorDot(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(4.5, 4.5 - 0.5, 7, 7));
    }

private:
    QColor m_color;
};

// The icon and title: one tap target for the whole area.
class Pill : public QWidget
{
public:
    Pill(SectionHeader::Action onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
        QWidget::mouseReleaseEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    SectionHeader::Action m_onTap;
};

} // namespace

SectionHeader::SectionHeader(Fields fields, QWidget *parent) : QWidget(parent), m_fields(std::move(fields))
{
    const ColorScheme scheme = Theme::scheme(parent);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 15, 15, 6);
    row->setSpacing(8);

    m_pill = new Pill(m_fields.onTap, this);
    auto *pillLayout = new QHBoxLayout(m_pill);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    pillLayout->setSpacing(8);
    if (m_fields.colorIndicator) {
        m_iconSlot = new ColorDot(*m_fields.colorIndicator, m_pill);
    } else if (m_fields.icon) {
        auto *icon = new IconView(m_fields.icon, IconSize::fixed(12), m_pill);
        icon->setForeground(m_fields.iconColor ? *m_fields.iconColor : Theme::named(u"ControlLabelProminent", scheme));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_iconSlot = icon;
    }
    if (m_iconSlot) {
        m_iconSlot->setFixedSize(16, 16);
        pillLayout->addWidget(m_iconSlot, 0, Qt::AlignVCenter);
    }
    m_title = new SectionHeaderTitleTextField(m_pill);
    m_title->setTitlePlaceholder(m_fields.placeholder);
    if (m_fields.editableTitle) {
        m_title->setBoundText(m_fields.editableTitle->value);
        m_title->setOnTextChanged(m_fields.editableTitle->set);
    } else {
        // A constant binding: what is typed is not kept anywhere.
        m_title->setBoundText(m_fields.title);
    }
    pillLayout->addWidget(m_title, 0, Qt::AlignVCenter);
    pillLayout->addStretch(1);
    row->addWidget(m_pill, 1);

    if (!m_fields.rescheduleTasks.isEmpty()) {
        m_reschedule = new QToolButton(this);
        m_reschedule->setText(tr("Reschedule"));
        m_reschedule->setAutoRaise(true);
        m_reschedule->setPopupMode(QToolButton::InstantPopup);
        m_reschedule->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_reschedule->setFont(AppFont::style(AppFont::TextStyle::callout));
        m_reschedule->setStyleSheet(QStringLiteral("QToolButton { border: none; color: %1; }"
                                                   "QToolButton::menu-indicator { image: none; }")
                                        .arg(Theme::accent(parent ? parent : this).name()));
        auto *menu = new QMenu(m_reschedule);
        if (m_fields.rescheduleMenu)
            m_fields.rescheduleMenu(menu, m_fields.rescheduleTasks);
        m_reschedule->setMenu(menu);
        row->addWidget(m_reschedule, 0, Qt::AlignVCenter);
    }
    if (m_fields.onDismissAll || m_fields.onKeepAll) {
        auto *group = new QHBoxLayout;
        group->setSpacing(3);
        const auto add = [&](const QString &tooltip, const QString &symbol, const Action &action) {
            auto *button = new AddButton(tooltip, symbol, 10, this);
            connect(button, &AddButton::clicked, this, [action] { action(); });
            group->addWidget(button);
            m_buttons.append(button);
        };
        if (m_fields.onDismissAll)
            add(tr("Dismiss All"), QStringLiteral("ryx.xmark.fill"), m_fields.onDismissAll);
        if (m_fields.onKeepAll)
            add(tr("Keep All"), QStringLiteral("ryx.checkmark.fill"), m_fields.onKeepAll);
        row->addLayout(group);
    }
    if (m_fields.onAdd) {
        auto *button = new AddButton(tr("New ") + m_fields.itemsUnit, QStringLiteral("ryx.plus.fill"), 12, this);
        const Action action = m_fields.onAdd;
        connect(button, &AddButton::clicked, this, [action] { action(); });
        row->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.append(button);
    }
}

} // namespace Vostrel
