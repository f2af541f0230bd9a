#include "Vostrel/records/tasksource.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>

namespace Vostrel {

namespace {

QString capitalizedFirstLetter(const QString &text)
{
    if (text.isEmpty())
        return text;
    // A leading surrogate pair is one letter; upper-case it as a whole.
    const qsizetype firstLength = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(firstLength).toUpper() + text.mid(firstLength);
}

} // namespace

QString TaskSource::label() const
{
    return QStringLiteral("From ") + capitalizedFirstLetter(m_app);
}

QString TaskSource::logoName() const
{
    return capitalizedFirstLetter(m_app).remove(u' ') + QStringLiteral("Logo");
}

QJsonValue TaskSource::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("app"), m_app);
    if (m_url)
        object.insert(QStringLiteral("url"), *m_url);
    if (m_accepted)
        object.insert(QStringLiteral("accepted"), *m_accepted);
    return object;
}

std::expected<TaskSource, Platform::JsonError> TaskSource::fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("TaskSource: expected an object.")});
    const QJsonObject object = value.toObject();
    const QJsonValue app = object.value(QStringLiteral("app"));
    if (!app.isString())
        return std::unexpected(
            Platform::JsonError{QStringLiteral("TaskSource: missing or mistyped key \"app\".")});

    const QJsonValue url = object.value(QStringLiteral("url"));
    std::optional<QString> decodedUrl;
    if (url.isString())
        decodedUrl = url.toString();
    else if (!url.isNull() && !url.isUndefined())
        return std::unexpected(Platform::JsonError{QStringLiteral("TaskSource: mistyped key \"url\".")});

    const QJsonValue accepted = object.value(QStringLiteral("accepted"));
    std::optional<bool> decodedAccepted;
    if (accepted.isBool())
        decodedAccepted = accepted.toBool();
    else if (!accepted.isNull() && !accepted.isUndefined())
        return std::unexpected(
            Platform::JsonError{QStringLiteral("TaskSource: mistyped key \"accepted\".")});

    return TaskSource(app.toString(), std::move(decodedUrl), decodedAccepted);
}

size_t qHash(const TaskSource &source, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, source.app());
    seed = combine(seed, source.url().has_value());
    if (source.url())
        seed = combine(seed, *source.url());
    seed = combine(seed, source.accepted().has_value() ? int(*source.accepted()) + 1 : 0);
    return seed;
}

} // namespace Vostrel
