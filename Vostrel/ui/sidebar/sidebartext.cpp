#include "Vostrel/ui/sidebar/sidebartext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextBoundaryFinder>
#include <QtCore/QUuid>

#include <algorithm>
#include <cmath>

namespace Vostrel::SidebarText {

QString initials(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return trimmed.left(end > 0 ? end : trimmed.size()).toUpper();
}

QString workspaceInitial(const QString &name)
{
    return name.trimmed().isEmpty() ? QStringLiteral("W") : initials(name);
}

int percent(std::int64_t part, std::int64_t whole)
{
    if (whole <= 0)
        return 0;
    part = std::clamp<std::int64_t>(part, 0, whole);
    // part <= whole, so part * 100 stays far inside the range for any realistic whole.
    if (whole > INT64_MAX / 100)
        return int(part / (whole / 100));
    return int(part * 100 / whole);
}

int progressPercent(double fraction)
{
    if (!std::isfinite(fraction) || fraction <= 0)
        return 0;
    if (fraction >= 1)
        return 100;
    // Decimal fractions are rarely exact in binary; a nudge far below one hundredth keeps
    // 0.29 at 29 without ever lifting 0.999 to 100.
    return int(std::floor(fraction * 100 + 1e-9));
}

bool sameId(const QString &a, const QString &b)
{
    const QUuid left = QUuid::fromString(a);
    const QUuid right = QUuid::fromString(b);
    if (!left.isNull() && !right.isNull())
        return left == right;
    return a == b;
}

QString listsEmptyState(bool tasksEnabled)
{
    const QString noun = tasksEnabled ? QCoreApplication::translate("SidebarText", "tasks")
                                      : QCoreApplication::translate("SidebarText", "notes");
    return QCoreApplication::translate("SidebarText", "Create lists to organize your %1 %2")
        .arg(noun, QStringLiteral("\U0001F91F\U0001F3FB"));
}

} // namespace Vostrel::SidebarText
