#include "runtime/runtimehelpers.h"

#include <QtCore/QCoreApplication>

namespace AgentRuntime {

QString runtimeAppVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0.0") : version;
}

std::optional<QString> firstNonEmpty(const QList<std::optional<QString>> &texts)
{
    for (const auto &text : texts) {
        if (text && !text->isEmpty())
            return text;
    }
    return std::nullopt;
}

std::optional<QString> toolTitle(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    const QString last = name->split(QStringLiteral("__")).last();
    if (last.isEmpty())
        return std::nullopt;
    QStringList words = last.split(QLatin1Char('_'));
    for (QString &word : words) {
        if (word.isEmpty())
            continue;
        word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace AgentRuntime
