#include "ZuvedovIdovev/model/classdiagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

namespace {

QString pairTildes(const QString &piece)
{
    QList<qsizetype> tildes;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece.at(i) == u'~')
            tildes.append(i);
    }
    if (tildes.size() < 2)
        return piece;
    if (tildes.size() % 2 == 1 && tildes.first() == 0)
        tildes.removeFirst();
    QString result = piece;
    for (qsizetype k = 0; k < tildes.size() / 2; ++k) {
        result[tildes.at(k)] = u'<';
        result[tildes.at(tildes.size() - 1 - k)] = u'>';
    }
    return result;
}

} // namespace

bool ClassDiagram::dashed(RelationKind kind)
{
    return kind == RelationKind::realization || kind == RelationKind::dependency;
}

QString ClassDiagram::genericDisplayText(const QString &generic)
{
    if (!generic.contains(u'~'))
        return generic;
    const QStringList pieces = generic.split(u',');
    // A comma between two pieces that hold one "~" each belongs to one generic ("Map~K,V~").
    QStringList joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i + 1 < pieces.size() && pieces.at(i).count(u'~') == 1
            && pieces.at(i + 1).count(u'~') == 1) {
            joined.append(pieces.at(i) + u',' + pieces.at(i + 1));
            ++i;
        } else {
            joined.append(pieces.at(i));
        }
    }
    for (QString &piece : joined)
        piece = pairTildes(piece);
    return joined.join(u',');
}

QString ClassDiagram::Class::label() const
{
    if (!generic)
        return name;
    return name + u'<' + genericDisplayText(*generic) + u'>';
}

bool operator==(const ClassDiagram::Class &a, const ClassDiagram::Class &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.name, v.generic, v.attributes, v.methods);
    });
}

size_t qHash(const ClassDiagram::Class &value, size_t seed)
{
    return ModelHashing::fields(seed, value.name, value.generic, value.attributes, value.methods);
}

bool operator==(const ClassDiagram::Relation &a, const ClassDiagram::Relation &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.kind, v.label);
    });
}

size_t qHash(const ClassDiagram::Relation &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.kind, value.label);
}

bool operator==(const ClassDiagram &a, const ClassDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.classes, v.relations);
    });
}

size_t qHash(const ClassDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.classes, value.relations);
}

} // namespace ZuvedovIdovev
