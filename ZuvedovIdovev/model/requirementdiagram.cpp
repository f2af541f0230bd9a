#include "ZuvedovIdovev/model/requirementdiagram.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

namespace {

constexpr const char16_t *kinds[] = {u"requirement",          u"functionalRequirement",
                                     u"performanceRequirement", u"interfaceRequirement",
                                     u"physicalRequirement",  u"designConstraint"};
constexpr const char16_t *relationKinds[] = {u"satisfies", u"traces", u"derives", u"refines",
                                             u"contains",  u"copies", u"verifies"};

} // namespace

QString RequirementDiagram::kindText(Kind kind)
{
    return EnumText::text(kinds, kind);
}

std::optional<RequirementDiagram::Kind> RequirementDiagram::kindFromText(QStringView text)
{
    return EnumText::fromText<Kind>(kinds, text);
}

QString RequirementDiagram::relationKindText(RelationKind kind)
{
    return EnumText::text(relationKinds, kind);
}

std::optional<RequirementDiagram::RelationKind>
RequirementDiagram::relationKindFromText(QStringView text)
{
    return EnumText::fromText<RelationKind>(relationKinds, text);
}

bool operator==(const RequirementDiagram::Requirement &a, const RequirementDiagram::Requirement &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.name, v.kind, v.id, v.text, v.risk, v.verifyMethod);
    });
}

size_t qHash(const RequirementDiagram::Requirement &value, size_t seed)
{
    return ModelHashing::fields(seed, value.name, value.kind, value.id, value.text, value.risk,
                                value.verifyMethod);
}

bool operator==(const RequirementDiagram::Element &a, const RequirementDiagram::Element &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.name, v.type, v.docRef);
    });
}

size_t qHash(const RequirementDiagram::Element &value, size_t seed)
{
    return ModelHashing::fields(seed, value.name, value.type, value.docRef);
}

bool operator==(const RequirementDiagram::Relation &a, const RequirementDiagram::Relation &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.source, v.dest, v.kind);
    });
}

size_t qHash(const RequirementDiagram::Relation &value, size_t seed)
{
    return ModelHashing::fields(seed, value.source, value.dest, value.kind);
}

bool operator==(const RequirementDiagram &a, const RequirementDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.requirements, v.elements, v.relations);
    });
}

size_t qHash(const RequirementDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.requirements, value.elements, value.relations);
}

} // namespace ZuvedovIdovev
