#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>

// The diagram parser on a flowchart at its caps and on the hostile texts it must read in linear
// time. Each case reports its time per parse; all must stay well under 50 ms.

namespace {

QString fan(int count, const char *stem)
{
    QStringList members;
    for (int i = 0; i < count; ++i)
        members.append(QString::fromLatin1(stem) + QString::number(i));
    return members.join(QStringLiteral(" & "));
}

QString flowchartAtCaps()
{
    QString text = QStringLiteral("---\ntitle: Capacity\n---\nflowchart LR\n");
    int edges = 0;
    for (int s = 0; s < 10; ++s) {
        text += u"subgraph group" + QString::number(s) + u" [Group &amp; " + QString::number(s)
            + u"]\ndirection TB\n";
        for (int n = 0; n < 30; ++n) {
            const QString id = u'N' + QString::number(s * 30 + n);
            const QString next = u'N' + QString::number(s * 30 + (n + 1) % 30);
            text += id + u"[\"Step " + QString::number(n) + u" <b>bold</b>\"] -- go #quot;on#quot; --> "
                + next + u"((Next))\n";
            ++edges;
        }
        text += QStringLiteral("end\n");
    }
    for (int i = 0; edges + 4 <= 496; ++i) {
        text += u'N' + QString::number(i) + u" & N" + QString::number(i + 1) + u" -.->|fan| N"
            + QString::number(i + 100) + u" & N" + QString::number(i + 101) + u'\n';
        edges += 4;
    }
    return text;
}

const QList<std::pair<const char *, QString>> &inputs()
{
    static const QList<std::pair<const char *, QString>> cases{
        {"caps", flowchartAtCaps()},
        {"fanBomb", u"graph TD\n"_qs + fan(2700, "A") + u" --> "_qs + fan(2700, "B")},
        {"inlineOpenings", u"graph TD\nA "_qs + u"-- x "_qs.repeated(9900) + u"B"_qs},
        {"dottedOpenings", u"graph TD\nA "_qs + u"-. x "_qs.repeated(9900) + u".-> B"_qs},
        {"thickOpenings", u"graph TD\nA "_qs + u"== x "_qs.repeated(9900) + u"B"_qs},
        {"linkIds", u"graph TD\nA"_qs + u" e1@"_qs.repeated(12000) + u"--> B"_qs},
        {"dashRuns", u"graph TD\nA "_qs + u"--"_qs.repeated(24000) + u" B"_qs},
        {"unclosedBracket", u"graph TD\nA["_qs + QString(49000, u'x')},
        {"deepSubgraphs", u"graph TD\n"_qs + u"subgraph S\n"_qs.repeated(4500)},
        {"numericOverflow", u"graph TD\nA[&#"_qs + QString(49000, u'9') + u";]"_qs},
        {"references", u"graph TD\nA[\""_qs + u"&amp;#35;&lt;br&gt;"_qs.repeated(2500) + u"\"]"_qs},
        {"deepStates", u"stateDiagram\n"_qs + u"state A {\n"_qs.repeated(32) + u"[*] --> B\n"_qs.repeated(4000)},
        {"stateBraces", u"stateDiagram\n"_qs + u"A\n}\n"_qs.repeated(12000)},
        {"crlf", flowchartAtCaps().replace(QStringLiteral("\n"), QStringLiteral("\r\n"))},
        {"unknownHeader", u"flowchat"_qs + QString(49000, u'x')},
    };
    return cases;
}

void BM_DiagramParse(benchmark::State &state)
{
    const auto &[name, text] = inputs().at(state.range(0));
    state.SetLabel(name);
    for (auto _ : state) {
        auto diagram = ZuvedovIdovev::MermaidParser::parse(text);
        benchmark::DoNotOptimize(diagram);
    }
}
BENCHMARK(BM_DiagramParse)->DenseRange(0, 14)->Unit(benchmark::kMillisecond);

void BM_DiagramDiagnose(benchmark::State &state)
{
    const auto &[name, text] = inputs().at(state.range(0));
    state.SetLabel(name);
    for (auto _ : state) {
        auto diagnostics = ZuvedovIdovev::MermaidParser::diagnose(text);
        benchmark::DoNotOptimize(diagnostics);
    }
}
BENCHMARK(BM_DiagramDiagnose)->DenseRange(0, 14)->Unit(benchmark::kMillisecond);

} // namespace
