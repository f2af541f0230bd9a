#include "Vostrel/values/namedcolors.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>

static void initColorResources()
{
    // The resource lives in a static library; its initialiser is only linked when named.
    Q_INIT_RESOURCE(vostrelcolors);
}

namespace Vostrel {

namespace {

Q_LOGGING_CATEGORY(lcColors, "vostrel.ui.colors")

std::optional<QColor> parseColor(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    QColor color = QColor::fromString(text);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

const QHash<QString, NamedColor> &catalogue()
{
    static const QHash<QString, NamedColor> colors = [] {
        initColorResources();
        QFile file(QStringLiteral(":/colors/colors.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcColors) << "The colour catalogue is missing; named colours fall back.";
            return QHash<QString, NamedColor>{};
        }
        QString error;
        QHash<QString, NamedColor> parsed = NamedColors::parse(file.readAll(), &error);
        if (!error.isEmpty())
            qCWarning(lcColors) << "The colour catalogue is damaged:" << error;
        return parsed;
    }();
    return colors;
}

} // namespace

QHash<QString, NamedColor> NamedColors::parse(const QByteArray &json, QString *error)
{
    QHash<QString, NamedColor> colors;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not an object");
        return colors;
    }
    QStringList skipped;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const std::optional<QColor> light = parseColor(entry.value(u"light"));
        const std::optional<QColor> dark = parseColor(entry.value(u"dark"));
        if (!light || !dark) {
            skipped.append(it.key());
            continue;
        }
        colors.insert(it.key(), NamedColor{*light, *dark});
    }
    if (error && !skipped.isEmpty())
        *error = QStringLiteral("unreadable entries: %1").arg(skipped.join(u", "));
    return colors;
}

std::optional<NamedColor> NamedColors::find(QStringView name)
{
    const auto &colors = catalogue();
    const auto it = colors.constFind(name.toString());
    if (it == colors.constEnd())
        return std::nullopt;
    return *it;
}

QColor NamedColors::color(QStringView name, ColorScheme scheme)
{
    if (const std::optional<NamedColor> named = find(name))
        return named->in(scheme);
    return {};
}

QStringList NamedColors::names()
{
    QStringList names = catalogue().keys();
    names.sort();
    return names;
}

} // namespace Vostrel
