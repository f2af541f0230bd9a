#include "ZuvedovIdovev/parse/ergrammar.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace ergrammar_test {

const char *cardName(ERDiagram::Cardinality card)
{
    static const char *names[] = {"one", "zeroOrOne", "oneOrMore", "zeroOrMore"};
    return names[int(card)];
}

// "E{type name;...}; from card--card to :label" ("==" for identifying, ".." otherwise).
std::string describe(const ERDiagram &d)
{
    QStringList parts;
    for (const auto &e : d.entities) {
        QString text = e.name;
        if (!e.attributes.isEmpty()) {
            QStringList attributes;
            for (const auto &a : e.attributes) {
                QString attribute = a.type + u' ' + a.name;
                if (!a.keys.isEmpty())
                    attribute += u' ' + a.keyBadge();
                attributes.append(attribute);
            }
            text += u'{' + attributes.join(u';') + u'}';
        }
        parts.append(text);
    }
    for (const auto &r : d.relations) {
        parts.append(r.from + u' ' + QString::fromLatin1(cardName(r.fromCard))
                     + (r.identifying ? u"==" : u"..") + QString::fromLatin1(cardName(r.toCard)) + u' '
                     + r.to + (r.label.isEmpty() ? QString() : u" :" + r.label));
    }
    return parts.join(u"; "_qs).toStdString();
}

std::string parsed(const char *body)
{
    const auto diagram = MermaidParser::parse(QString(u"erDiagram\n"_qs + QString::fromUtf8(body)));
    if (!diagram)
        return "none";
    const auto *model = diagram->template model<ERDiagram>();
    return model ? describe(*model) : "wrong kind";
}

struct Case
{
    const char *body;
    const char *expected;
};

class ERTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(ERTable, ReadsTheModel)
{
    EXPECT_EQ(parsed(GetParam().body), GetParam().expected) << GetParam().body;
}

const Case cases[] = {
    {"", "none"},
    {"A -- B\njust words", "none"},
    {"CUSTOMER ||--o{ ORDER : places", "CUSTOMER; ORDER; CUSTOMER one==zeroOrMore ORDER :places"},
    {"CUSTOMER }|..|{ DELIVERY-ADDRESS : uses",
     "CUSTOMER; DELIVERY-ADDRESS; CUSTOMER oneOrMore..oneOrMore DELIVERY-ADDRESS :uses"},
    {"A ||--|| B : \"is a\"", "A; B; A one==one B :is a"},
    {"A ||--|| B", "A; B; A one==one B"},
    {"A |o--o| B", "A; B; A zeroOrOne==zeroOrOne B"},
    {"A }o--o{ B", "A; B; A zeroOrMore==zeroOrMore B"},
    {"CUSTOMER {\nstring name PK \"comment\"\nid\n}", "CUSTOMER{string name}"},
    {"CUSTOMER {\nstring   name\n", "CUSTOMER{string name}"},
    {"{", "none"},
    {"A ||--|| B {", "A; B; A one==one B"},
    {"A ||--|| B {\nint x\n}\nB ||--o{ C", "A; B{int x}; C; A one==one B; B one==zeroOrMore C"},
    {"A ||--o{ B : has {\nint x\n}", "A; B{int x}; A one==zeroOrMore B :has"},
    {"A ||--o{", "none"},
    {"B ||--|| A\nA {\nint x\n}\nB ||..o{ C", "B; A{int x}; C; B one==one A; B one..zeroOrMore C"},
    {"||--|| B", "none"},
};

INSTANTIATE_TEST_SUITE_P(Grammar, ERTable, ::testing::ValuesIn(cases));

const Case regressions[] = {
    // The leftmost connector with marks decides; a "--" in the label is text.
    {"A ||..o{ B : ships -- fast", "A; B; A one..zeroOrMore B :ships -- fast"},
    // A "--" without marks is passed over and a later connector with marks is read.
    {"MY--THING ||--|| B", "MY--THING; B; MY--THING one==one B"},
};

INSTANTIATE_TEST_SUITE_P(Regressions, ERTable, ::testing::ValuesIn(regressions));

TEST(ERGrammar, Marks)
{
    using C = ERDiagram::Cardinality;
    const std::pair<const char *, std::optional<C>> marks[] = {
        {"||", C::one}, {"|o", C::zeroOrOne}, {"o|", C::zeroOrOne}, {"}|", C::oneOrMore},
        {"|{", C::oneOrMore}, {"}o", C::zeroOrMore}, {"o{", C::zeroOrMore}, {"oo", std::nullopt},
        {"{|", std::nullopt}, {"|", std::nullopt}};
    for (const auto &[mark, card] : marks)
        EXPECT_EQ(MermaidParser::erCardinality(QString::fromLatin1(mark)), card) << mark;
}

} // namespace ergrammar_test
