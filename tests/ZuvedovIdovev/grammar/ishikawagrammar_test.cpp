#include "ZuvedovIdovev/grammar/ishikawagrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace ishikawagrammar_test {

// "problem | cause(sub, sub); cause"
std::string describe(const IshikawaDiagram &diagram)
{
    QStringList causes;
    for (const IshikawaDiagram::Cause &cause : diagram.causes) {
        QString text = cause.label;
        if (!cause.subCauses.isEmpty())
            text += u'(' + cause.subCauses.join(u", ") + u')';
        causes.append(text);
    }
    return QString(diagram.problem + u" | " + causes.join(u"; ")).toStdString();
}

TEST(IshikawaGrammar, ReadsProblemCausesAndSubCauses)
{
    const struct
    {
        const char *source;
        const char *expected;
    } cases[] = {
        {"ishikawa\nLate delivery\n  People\n    Understaffed\n  Process",
         "Late delivery | People(Understaffed); Process"},
        // The problem may be indented; the first cause alone fixes the cause indentation.
        {"ishikawa\n  Problem\n  A\n  B", "Problem | A; B"},
        {"ishikawa\n      Problem\n  A\n    a1\n  B", "Problem | A(a1); B"},
        // A tab is four columns.
        {"ishikawa\nP\n  A\n\tsub", "P | A(sub)"},
        {"ishikawa\nP\n\tA\n    not deeper\n     deeper", "P | A; not deeper(deeper)"},
        // Less or equally indented lines are causes; the cause indentation never changes.
        {"ishikawa\nP\n    A\n  B", "P | A; B"},
        {"ishikawa\nP\n    A\nB\n  c\n     d", "P | A; B; c(d)"},
        // Nesting flattens under the latest cause.
        {"ishikawa\nP\n A\n  b\n   c\n  d", "P | A(b, c, d)"},
        // Only double quotation marks are removed, one pair.
        {"ishikawa\n\"Late\"\n  \"Wrong parts\"\n  'Bad'\n    \"\"x\"\"", "Late | Wrong parts; 'Bad'(\"x\")"},
        {"ishikawa\n\"\"\n  A", " | A"},
        {"ishikawa\n\"\n  \"A", "\" | \"A"},
        // Blank and comment lines do not close a cause.
        {"ishikawa\nP\n  A\n\n  %% note\n    x\n%%\n    y\n  B", "P | A(x, y); B"},
        // Text after the keyword is ignored.
        {"ishikawa-beta Something\nP\n A", "P | A"},
        {"%% before\n\nishikawa\nP\n A", "P | A"},
        {"ishikawa", "none"},
        {"ishikawa\nOnly a problem", "none"},
        {"ishikawa\n\n%% c\nOnly a problem\n\n", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<IshikawaDiagram>(QString::fromUtf8(c.source), describe),
                  c.expected)
            << c.source;
}

TEST(IshikawaGrammar, LinesBeforeTheHeaderAreSkipped)
{
    const std::optional<IshikawaDiagram> diagram =
        MermaidParser::parseIshikawa(u"stray\n  words\nishikawa\nP\n  A\n    a");
    ASSERT_TRUE(diagram);
    EXPECT_EQ(describe(*diagram), "P | A(a)");
    EXPECT_FALSE(MermaidParser::parseIshikawa(u"P\n  A\n    a"));
}

TEST(IshikawaGrammar, LineEndsAndByteOrderMarkDoNotChangeTheModel)
{
    const QString lf = QStringLiteral("ishikawa\nLate\n  People\n    Few\n  Process");
    QString crlf = lf;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const auto plain = MermaidParser::parse(lf);
    ASSERT_TRUE(plain);
    EXPECT_EQ(MermaidParser::parse(crlf), plain);
    EXPECT_EQ(MermaidParser::parse(QString(QChar(0xFEFF)) += crlf), plain);
    EXPECT_EQ(MermaidParser::parseIshikawa(crlf), *plain->model<IshikawaDiagram>());
}

TEST(IshikawaGrammar, HashFollowsEveryField)
{
    const IshikawaDiagram base{u"P"_qs, {{u"A"_qs, {u"a"_qs}}}};
    const IshikawaDiagram variants[] = {
        {u"Q"_qs, {{u"A"_qs, {u"a"_qs}}}},
        {u"P"_qs, {{u"B"_qs, {u"a"_qs}}}},
        {u"P"_qs, {{u"A"_qs, {u"b"_qs}}}},
        {u"P"_qs, {{u"A"_qs, {}}}},
        {u"P"_qs, {{u"A"_qs, {u"a"_qs}}, {u"A"_qs, {}}}},
    };
    EXPECT_EQ(qHash(base), qHash(IshikawaDiagram(base)));
    for (const IshikawaDiagram &variant : variants) {
        EXPECT_NE(variant, base) << describe(variant);
        EXPECT_NE(qHash(variant), qHash(base)) << describe(variant);
    }
}

TEST(IshikawaGrammar, BodyWithoutCauseIsExplained)
{
    const QList<ParseDiagnostic> found = MermaidParser::diagnose(u"ishikawa-beta\nOnly a problem");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first(),
              (ParseDiagnostic{ParseDiagnostic::Severity::error, 1,
                               u"recognized 'ishikawa-beta' but the body produced no usable content — check the type's core syntax"_qs}));
    EXPECT_TRUE(MermaidParser::diagnose(u"ishikawa\nP\n  A").isEmpty());
}

TEST(IshikawaGrammar, LongBodyIsReadOnce)
{
    QString source = QStringLiteral("ishikawa\nP\n");
    for (int i = 0; i < 3000; ++i)
        source += (i % 4 == 0 ? u"  c"_qs : u"\t\ts"_qs) + QString::number(i) + u'\n';
    const auto diagram = MermaidParser::parse(source);
    ASSERT_TRUE(diagram);
    const IshikawaDiagram *model = diagram->model<IshikawaDiagram>();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->causes.size(), 750);
    EXPECT_EQ(model->causes.last().label, u"c2996");
    EXPECT_EQ(model->causes.last().subCauses, (QList<QString>{u"s2997"_qs, u"s2998"_qs, u"s2999"_qs}));
}

} // namespace ishikawagrammar_test
