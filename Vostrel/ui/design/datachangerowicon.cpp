#include "Vostrel/ui/design/datachangerowicon.h"

#include "Vostrel/records/status.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/ui/design/completionbutton.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/values/theme.h"

namespace Vostrel {

namespace {

IconView *symbolIcon(const QString &symbol, const QColor &color, QWidget *parent)
{
    auto *icon = new IconView(Icon::symbol(symbol), IconSize::fixed(DataChangeRowIcon::side), parent);
    icon->setForeground(color);
    return icon;
}

} // namespace

DataChangeRowIcon::DataChangeRowIcon(const DataChange::Item &item, QWidget *parent) : QWidget(parent)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const ColorScheme scheme = Theme::scheme(parent);
    if (const auto *task = std::get_if<DataChangeTask>(&item)) {
        const StatusCategory category = task->status ? task->status->category() : StatusCategory::notStarted;
        auto *button = new CompletionButton(category, 14, false, this);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setFocusPolicy(Qt::NoFocus);
        m_content = button;
    } else if (const auto *list = std::get_if<DataChangeList>(&item)) {
        auto *icon = new IconView(list->icon ? *list->icon : Icon::symbol(QStringLiteral("ryx.checklist.fill")),
                                  IconSize::fixed(side), this);
        icon->setForeground(color(list->color, scheme));
        m_content = icon;
    } else if (std::holds_alternative<DataChangeEvent>(item)) {
        m_content = symbolIcon(QStringLiteral("ryx.calendar.fill"), Theme::systemRed(scheme), this);
    } else if (std::holds_alternative<DataChangeFocusSegment>(item)) {
        m_content = symbolIcon(QStringLiteral("ryx.bolt.circle.fill"), Theme::systemYellow(scheme), this);
    } else {
        m_content = symbolIcon(QStringLiteral("ryx.notebook"), Theme::primary(scheme), this);
    }
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QSize size = m_content->sizeHint().boundedTo(QSize(side, side));
    m_content->setGeometry((side - size.width()) / 2, (side - size.height()) / 2, size.width(), size.height());
}

} // namespace Vostrel
