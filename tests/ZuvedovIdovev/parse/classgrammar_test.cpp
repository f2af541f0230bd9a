#include "ZuvedovIdovev/parse/classgrammar.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

const char *kindName(ClassDiagram::RelationKind kind)
{
    static const char *names[] = {"inheritance", "realization", "composition", "aggregation",
                                  "association", "dependency", "link"};
    return names[int(kind)];
}

// "Class<T>{attr;attr|method} ... ; from kind to :label".
std::string describe(const ClassDiagram &d)
{
    QStringList parts;
    for (const auto &c : d.classes) {
        QString text = c.name;
        if (c.generic)
            text += u'~' + *c.generic + u'~';
        if (!c.attributes.isEmpty() || !c.methods.isEmpty())
            text += u'{' + c.attributes.join(u';') + u'|' + c.methods.join(u';') + u'}';
        parts.append(text);
    }
    for (const auto &r : d.relations) {
        QString text = r.from + u' ' + QString::fromLatin1(kindName(r.kind)) + u' ' + r.to;
        if (r.label)
            text += u" :" + *r.label;
        parts.append(text);
    }
    return parts.join(u"; "_qs).toStdString();
}

std::string parsed(const char *body)
{
    const auto diagram = MermaidParser::parse(QString(u"classDiagram\n"_qs + QString::fromUtf8(body)));
    if (!diagram)
        return "none";
    const auto *model = diagram->template model<ClassDiagram>();
    return model ? describe(*model) : "wrong kind";
}

struct Case
{
    const char *body;
    const char *expected;
};

class ClassTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(ClassTable, ReadsTheModel)
{
    EXPECT_EQ(parsed(GetParam().body), GetParam().expected) << GetParam().body;
}

const Case cases[] = {
    {"", "none"},
    {"style Duck fill:#f9f\n<<interface>> Shape\nnote \"x\"", "none"},
    {"Animal <|-- Duck", "Animal; Duck; Duck inheritance Animal"},
    {"Duck --|> Animal", "Duck; Animal; Duck inheritance Animal"},
    {"A <|.. B", "A; B; B realization A"},
    {"A ..|> B", "A; B; A realization B"},
    {"A *-- B", "A; B; B composition A"},
    {"A --* B", "A; B; A composition B"},
    {"A o-- B", "A; B; B aggregation A"},
    {"A --o B", "A; B; A aggregation B"},
    {"A <-- B", "A; B; B association A"},
    {"A ..> B", "A; B; A dependency B"},
    {"A <.. B", "A; B; B dependency A"},
    {"A .. B", "A; B; A link B"},
    {"Customer \"1\" --> \"*\" Order : places", "Customer; Order; Customer association Order :places"},
    {"A -- B :", "A; B; A link B :"},
    {"A -- B", "A; B; A link B"},
    {"A -- ", "none"},
    {"class Shape~T~ {\n+area() double\n-sides List~int~\n<<interface>>\nA --> B\n}",
     "Shape~T~{-sides List<int>;<<interface>>;A --> B|+area() double}"},
    {"class Foo\nFoo : ~internalField", "Foo{~internalField|}"},
    {"Foo : List~List~int~~ items\nFoo : Map~K,V~ map", "Foo{List<List<int>> items;Map<K,V> map|}"},
    {"Foo : +get(List~T~ xs) Map~K,V~", "Foo{|+get(List<T> xs) Map<K,V>}"},
    {"Duck : +swim()", "Duck{|+swim()}"},
    {"Duck :", "none"},
    {"Foo --> Bar\nclass Foo~T~", "Foo~T~; Bar; Foo association Bar"},
    {"class Foo~T~\nclass Foo~U~", "Foo~T~"},
    {"class Foo {\n+x int", "Foo{+x int|}"},
    {"class Foo~~", "Foo"},
};

INSTANTIATE_TEST_SUITE_P(Grammar, ClassTable, ::testing::ValuesIn(cases));

const Case regressions[] = {
    // An arrow ending in "o" needs a boundary: the letter belongs to the name otherwise.
    {"Zoo--Park", "Zoo; Park; Zoo link Park"},
    {"Foo--oBar", "Foo; oBar; Foo link oBar"},
    {"Zoo --o Park", "Zoo; Park; Zoo aggregation Park"},
    // The leftmost arrow decides: an arrow in the label stays text.
    {"A --> B : uses <|-- here", "A; B; A association B :uses <|-- here"},
    // "note" is a whole word: "notes" is a class name.
    {"notes --> B", "notes; B; notes association B"},
};

INSTANTIATE_TEST_SUITE_P(Regressions, ClassTable, ::testing::ValuesIn(regressions));

TEST(ClassGrammar, EmptyBodyIsExplainedByTheEntry)
{
    const auto diagnostics = MermaidParser::diagnose(u"classDiagram\nfoo"_qs);
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics.first().message,
              u"recognized 'classDiagram' but the body produced no usable content — check the type's core syntax"_qs);
}

} // namespace
