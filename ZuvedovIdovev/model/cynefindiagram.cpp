#include "ZuvedovIdovev/model/cynefindiagram.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

namespace {

constexpr const char16_t *domainNames[] = {u"complex", u"complicated", u"clear", u"chaotic",
                                           u"confusion"};
constexpr const char16_t *heuristics[] = {
    u"probe \u00B7 sense \u00B7 respond", u"sense \u00B7 analyze \u00B7 respond",
    u"sense \u00B7 categorize \u00B7 respond", u"act \u00B7 sense \u00B7 respond",
    u"break it down"};

} // namespace

const QList<CynefinDiagram::Domain> &CynefinDiagram::allDomains()
{
    static const QList<Domain> domains{Domain::complex, Domain::complicated, Domain::clear,
                                       Domain::chaotic, Domain::confusion};
    return domains;
}

QString CynefinDiagram::rawValue(Domain domain)
{
    return EnumText::text(domainNames, domain);
}

std::optional<CynefinDiagram::Domain> CynefinDiagram::domainFromText(QStringView text)
{
    return EnumText::fromText<Domain>(domainNames, text);
}

QString CynefinDiagram::heuristic(Domain domain)
{
    return EnumText::text(heuristics, domain);
}

bool operator==(const CynefinDiagram::Transition &a, const CynefinDiagram::Transition &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.label);
    });
}

size_t qHash(const CynefinDiagram::Transition &value, size_t seed)
{
    return ModelHashing::fields(seed, CynefinDiagram::rawValue(value.from),
                                CynefinDiagram::rawValue(value.to), value.label);
}

bool operator==(const CynefinDiagram &a, const CynefinDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.items, v.transitions);
    });
}

size_t qHash(const CynefinDiagram &value, size_t seed)
{
    seed = ModelHashing::fields(seed, value.title, value.items.size());
    // The map iterates in domain order, so equal maps feed the same sequence.
    for (auto it = value.items.cbegin(); it != value.items.cend(); ++it)
        seed = ModelHashing::fields(seed, CynefinDiagram::rawValue(it.key()), it.value());
    return ModelHashing::fields(seed, value.transitions);
}

} // namespace ZuvedovIdovev
