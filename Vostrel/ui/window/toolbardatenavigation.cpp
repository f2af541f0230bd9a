#include "Vostrel/ui/window/toolbardatenavigation.h"

#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/presentation/datenavigationkeyboardshortcuts.h"
#include "Vostrel/ui/window/toolbardotsbutton.h"
#include "Vostrel/values/symbolimages.h"

#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>

namespace Vostrel {

namespace {

// The compact form of "Today": a small circle outline.
QIcon todayCircle()
{
    QPixmap picture(QSize(44, 44));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // 11 of the 13-point icon square, stroked 1.5 inside its bounds.
    const double scale = 44.0 / 13.0;
    const double side = 11 * scale;
    const double stroke = 1.5 * scale;
    painter.setPen(QPen(Qt::black, stroke));
    const double inset = (44 - side) / 2 + stroke / 2;
    painter.drawEllipse(QRectF(inset, inset, 44 - 2 * inset, 44 - 2 * inset));
    return QIcon(picture);
}

} // namespace

ToolbarDateNavigation::ToolbarDateNavigation(Actions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("dateNavigation"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto chevron = [this, row](const QString &symbol, const QString &name, const QString &help, Qt::Key key,
                                     int steps) {
        auto *button = new GlyphButton(symbol, this);
        button->setObjectName(name);
        button->setButtonSize(30);
        button->setAccessibleName(help);
        button->setHelp(help, QKeySequence(Qt::CTRL | key).toString(QKeySequence::NativeText));
        connect(button, &GlyphButton::clicked, this, [this, steps] {
            if (m_actions.step)
                m_actions.step(steps);
        });
        row->addWidget(button);
        return button;
    };
    m_previous = chevron(QStringLiteral("ryx.chevron.left.fill"), QStringLiteral("previousPeriod"), tr("Previous"),
                         Qt::Key_Left, -1);
    m_next = chevron(QStringLiteral("ryx.chevron.right.fill"), QStringLiteral("nextPeriod"), tr("Next"),
                     Qt::Key_Right, 1);
    row->addSpacing(6);
    m_period = new ToolbarDotsButton(this);
    m_period->setObjectName(QStringLiteral("periodPicker"));
    connect(m_period, &QAbstractButton::clicked, this, &ToolbarDateNavigation::showPeriodMenu);
    row->addWidget(m_period);
    row->addSpacing(6);
    m_today = new ToolbarDotsButton(this);
    m_today->setText(tr("Today"));
    m_today->setObjectName(QStringLiteral("todayButton"));
    connect(m_today, &QAbstractButton::clicked, this, [this] {
        if (m_actions.today)
            m_actions.today();
    });
    row->addWidget(m_today);
    // The keys the chevrons' tooltips name, live while the controls show.
    new DateNavigationKeyboardShortcuts(
        this,
        [this] {
            if (m_actions.step)
                m_actions.step(-1);
        },
        [this] {
            if (m_actions.step)
                m_actions.step(1);
        });
}

void ToolbarDateNavigation::setPeriods(const QList<Period> &periods)
{
    m_periods = periods;
    updateLabels();
}

void ToolbarDateNavigation::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    applyCompact();
}

void ToolbarDateNavigation::updateLabels()
{
    for (const Period &period : std::as_const(m_periods)) {
        if (period.isCurrent) {
            m_period->setText(period.title);
            m_period->setIcon(period.symbol.isEmpty() ? QIcon()
                                                      : SymbolImages::icon(SymbolImages::Catalogue::symbol, period.symbol));
        }
    }
    m_period->setAccessibleName(m_period->text());
    applyCompact();
}

void ToolbarDateNavigation::applyCompact()
{
    // A period without a symbol keeps its title even when compact, so the button never goes blank.
    m_period->setCompact(m_compact && !m_period->icon().isNull());
    if (m_compact && m_todayCircle.isNull())
        m_todayCircle = todayCircle();
    m_today->setIcon(m_compact ? m_todayCircle : QIcon());
    m_today->setCompact(m_compact);
    m_period->updateGeometry();
    m_today->updateGeometry();
    updateGeometry();
}

void ToolbarDateNavigation::setIsCurrentPeriod(bool current)
{
    m_today->setEnabled(!current);
}

void ToolbarDateNavigation::showPeriodMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("periodMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Period &period : std::as_const(m_periods)) {
        QAction *action = menu->addAction(period.title);
        action->setCheckable(true);
        action->setChecked(period.isCurrent);
        connect(action, &QAction::triggered, this, [choose = period.choose] {
            if (choose)
                choose();
        });
    }
    menu->popup(m_period->mapToGlobal(QPoint(0, m_period->height() + 11)));
}

} // namespace Vostrel
