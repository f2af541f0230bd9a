#include "platform/backend/backendfilter.h"

namespace Platform {

namespace {
// Values inside in.(...) are quoted when they hold characters PostgREST reads as syntax.
QString listValue(const QString &value)
{
    static const QString reserved = QStringLiteral(",.:()\" \\");
    bool needsQuotes = value.isEmpty();
    for (const QChar c : value) {
        if (reserved.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}
} // namespace

QString BackendFilter::queryValue() const
{
    const QString first = values.value(0);
    switch (op) {
    case Op::Eq:
        return QStringLiteral("eq.") + first;
    case Op::Neq:
        return QStringLiteral("neq.") + first;
    case Op::Gt:
        return QStringLiteral("gt.") + first;
    case Op::Gte:
        return QStringLiteral("gte.") + first;
    case Op::Lt:
        return QStringLiteral("lt.") + first;
    case Op::Lte:
        return QStringLiteral("lte.") + first;
    case Op::Is:
        return QStringLiteral("is.") + first;
    case Op::In: {
        QStringList quoted;
        for (const QString &value : values)
            quoted << listValue(value);
        return QStringLiteral("in.(") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    }
    return {};
}

} // namespace Platform
