#include "ZuvedovIdovev/text/namedcharacterreferences.h"

#include <QtCore/QHash>

namespace ZuvedovIdovev::NamedCharacterReferences {

namespace {

const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> built = [] {
        QHash<QString, QString> result;
        result.reserve(qsizetype(entryCount));
        for (std::size_t i = 0; i < entryCount; ++i) {
            QString text = QString::fromUcs4(&entries[i].first, 1);
            if (entries[i].second != 0)
                text += QString::fromUcs4(&entries[i].second, 1);
            result.insert(QString::fromLatin1(entries[i].name), text);
        }
        return result;
    }();
    return built;
}

} // namespace

std::optional<QString> lookup(QStringView name)
{
    const auto &references = table();
    const auto found = references.constFind(name.toString());
    if (found == references.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace ZuvedovIdovev::NamedCharacterReferences
