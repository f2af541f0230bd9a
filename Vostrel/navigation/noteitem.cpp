#include "Vostrel/navigation/noteitem.h"

namespace Vostrel {

namespace {

QString shownTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Untitled") : title;
}

} // namespace

NoteItem NoteItem::make(const QUuid &id, const QString &title, const QString &text,
                        const std::optional<QString> &parentTitle)
{
    return NoteItem{id, shownTitle(title), parentTitle ? shownTitle(*parentTitle) : QStringLiteral("Notes"), text};
}

size_t qHash(const NoteItem &item, size_t seed) noexcept
{
    return qHashMulti(seed, item.id, item.title, item.location, item.text);
}

} // namespace Vostrel
