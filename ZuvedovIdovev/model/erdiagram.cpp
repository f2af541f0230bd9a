#include "ZuvedovIdovev/model/erdiagram.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

#include <QtCore/QStringList>

namespace ZuvedovIdovev {

namespace {
constexpr const char16_t *keyNames[] = {u"PK", u"FK", u"UK"};
}

QString ERDiagram::Attribute::text(Key key)
{
    return EnumText::text(keyNames, key);
}

std::optional<ERDiagram::Attribute::Key> ERDiagram::Attribute::keyFromText(QStringView text)
{
    return EnumText::fromText<Key>(keyNames, text);
}

QString ERDiagram::Attribute::keyBadge() const
{
    QStringList parts;
    for (Key key : keys)
        parts.append(text(key));
    return parts.join(u',');
}

bool operator==(const ERDiagram::Attribute &a, const ERDiagram::Attribute &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.type, v.name, v.keys);
    });
}

size_t qHash(const ERDiagram::Attribute &value, size_t seed)
{
    seed = ModelHashing::fields(seed, value.type, value.name, value.keys.size());
    for (ERDiagram::Attribute::Key key : value.keys)
        seed = qHashMulti(seed, ERDiagram::Attribute::text(key));
    return seed;
}

bool operator==(const ERDiagram::Entity &a, const ERDiagram::Entity &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.name, v.attributes);
    });
}

size_t qHash(const ERDiagram::Entity &value, size_t seed)
{
    return ModelHashing::fields(seed, value.name, value.attributes);
}

bool operator==(const ERDiagram::Relation &a, const ERDiagram::Relation &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.fromCard, v.toCard, v.label, v.identifying);
    });
}

size_t qHash(const ERDiagram::Relation &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.fromCard, value.toCard,
                                value.label, value.identifying);
}

bool operator==(const ERDiagram &a, const ERDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.entities, v.relations);
    });
}

size_t qHash(const ERDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.entities, value.relations);
}

} // namespace ZuvedovIdovev
