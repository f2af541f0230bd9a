#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/readers/dotexporter.h"
#include "ZuvedovIdovev/readers/dotparser.h"
#include "ZuvedovIdovev/readers/sqlddlparser.h"
#include "bench/support/benchmain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

// The sequence grammar and the DOT, SQL DDL readers on realistic texts and on hostile ones.
// The DOT reader runs beside Graphviz's own reader ("gc" counts the graph it parsed), on the
// same text; every hostile text must parse in under 50 ms.

namespace {

QString sequenceText()
{
    QString text = u"sequenceDiagram\nautonumber\n"_qs;
    for (int p = 0; p < 12; ++p)
        text += u"participant P"_qs + QString::number(p) + u" as Service "_qs + QString::number(p) + u'\n';
    for (int i = 0; i < 1000; ++i) {
        if (i % 50 == 0)
            text += u"loop batch "_qs + QString::number(i) + u'\n';
        text += u"P"_qs + QString::number(i % 12) + (i % 3 ? u"->>+P"_qs : u"-->>-P"_qs)
            + QString::number((i * 7 + 1) % 12) + u": message "_qs + QString::number(i) + u" with a:colon\n"_qs;
        if (i % 50 == 49)
            text += u"end\n"_qs;
    }
    return text;
}

QString dotText()
{
    QString text = u"digraph G {\n  rankdir=LR;\n  node [shape=box];\n"_qs;
    for (int c = 0; c < 10; ++c) {
        text += u"  subgraph cluster_"_qs + QString::number(c) + u" {\n    label=\"Group "_qs
            + QString::number(c) + u"\";\n"_qs;
        for (int n = 0; n < 30; ++n) {
            const int id = c * 30 + n;
            text += u"    n"_qs + QString::number(id) + u" [label=\"Node "_qs + QString::number(id)
                + u"\\nline two\", shape="_qs + (n % 2 ? u"ellipse"_qs : u"diamond"_qs) + u"];\n"_qs;
        }
        text += u"  }\n"_qs;
    }
    for (int e = 0; e < 450; ++e)
        text += u"  n"_qs + QString::number(e % 300) + u" -> n"_qs + QString::number((e * 37 + 11) % 300)
            + u" [label=\"e"_qs + QString::number(e) + u"\", style=dashed];\n"_qs;
    return text + u"}\n"_qs;
}

void BM_SequenceParse(benchmark::State &state)
{
    const QString text = sequenceText();
    for (auto _ : state) {
        auto diagram = ZuvedovIdovev::MermaidParser::parse(text);
        if (!diagram)
            state.SkipWithError("no diagram");
        benchmark::DoNotOptimize(diagram);
    }
}
BENCHMARK(BM_SequenceParse)->Unit(benchmark::kMillisecond);

void BM_DOTParse(benchmark::State &state)
{
    const QString text = dotText();
    for (auto _ : state) {
        auto chart = ZuvedovIdovev::DOTParser::parse(text);
        if (!chart || chart->nodes.size() != 300)
            state.SkipWithError("wrong graph");
        benchmark::DoNotOptimize(chart);
    }
}
BENCHMARK(BM_DOTParse)->Unit(benchmark::kMillisecond);

void BM_GraphvizParse(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"graph.gv"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(dotText().toUtf8()) < 0) {
        state.SkipWithError("cannot write the graph");
        return;
    }
    file.close();
    for (auto _ : state) {
        QProcess gc;
        gc.start(u"gc"_qs, {u"-n"_qs, path});
        if (!gc.waitForFinished(10000) || gc.exitCode() != 0
            || !gc.readAllStandardOutput().contains("300")) {
            state.SkipWithError("gc failed");
            break;
        }
    }
}
BENCHMARK(BM_GraphvizParse)->Unit(benchmark::kMillisecond);

static const bool dotAgainstGraphviz = Bench::compare("BM_DOTParse", "BM_GraphvizParse", 5);

void BM_DOTWrite(benchmark::State &state)
{
    const auto chart = ZuvedovIdovev::DOTParser::parse(dotText());
    for (auto _ : state) {
        QString text = ZuvedovIdovev::DOTExporter::exportFlowchart(*chart);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_DOTWrite)->Unit(benchmark::kMillisecond);

enum class Reader { mermaid, dot, sql };

struct Hostile
{
    const char *name;
    Reader reader;
    QString text;
};

QString bigGroups(const char *stem, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += u' ' + QString::fromLatin1(stem) + QString::number(i);
    return text;
}

const QList<Hostile> &hostile()
{
    static const QList<Hostile> cases{
        {"sequenceArrows", Reader::mermaid, u"sequenceDiagram\nA"_qs + u"-<"_qs.repeated(24000) + u"->>B"_qs},
        {"sequenceFragments", Reader::mermaid, u"sequenceDiagram\n"_qs + u"loop x\n"_qs.repeated(7000) + u"A->>B\n"_qs},
        {"sequenceBoxes", Reader::mermaid, u"sequenceDiagram\n"_qs + u"box a\nparticipant A\n"_qs.repeated(2000)},
        {"sequenceNoteTargets", Reader::mermaid, u"sequenceDiagram\nnote over "_qs + u"a,"_qs.repeated(24000) + u": x"_qs},
        {"classArrows", Reader::mermaid, u"classDiagram\nA"_qs + u"-."_qs.repeated(24000) + u"-->B"_qs},
        {"classGenerics", Reader::mermaid, u"classDiagram\nA : "_qs + u"~x,"_qs.repeated(16000) + u"()"_qs},
        {"erDashes", Reader::mermaid, u"erDiagram\nA "_qs + u"--"_qs.repeated(24000) + u" B"_qs},
        {"dotNesting", Reader::dot, u"digraph { "_qs + u"subgraph { "_qs.repeated(4000)},
        {"dotBraces", Reader::dot, u"digraph { "_qs + u"{"_qs.repeated(49000)},
        {"dotFan", Reader::dot, u"digraph { {"_qs + bigGroups("a", 3500) + u" } -> {"_qs + bigGroups("b", 3500) + u" } }"_qs},
        {"dotClusters", Reader::dot, u"digraph { "_qs + u"subgraph cluster_x { a "_qs.repeated(1900) + u"}"_qs.repeated(1900) + u" }"_qs},
        {"dotAngles", Reader::dot, u"digraph { a [label="_qs + u"<"_qs.repeated(49000) + u"] }"_qs},
        {"dotStrings", Reader::dot, u"digraph { a [label=\""_qs + u"\\\\\\\""_qs.repeated(12000) + u"\"] }"_qs},
        {"sqlColumns", Reader::sql, u"CREATE TABLE t ("_qs + u"a INT,"_qs.repeated(8000) + u"b INT);"_qs},
        {"sqlParens", Reader::sql, u"CREATE TABLE t (a INT"_qs + u"("_qs.repeated(48000)},
        {"sqlReferences", Reader::sql, u"CREATE TABLE t (id INT, "_qs + u"x REFERENCES t(id),"_qs.repeated(2000) + u"y INT)"_qs},
        {"sqlCreates", Reader::sql, u"CREATE TABLE "_qs.repeated(3800)},
    };
    return cases;
}

void BM_HostileInput(benchmark::State &state)
{
    const Hostile &input = hostile().at(state.range(0));
    state.SetLabel(input.name);
    qint64 slowest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        switch (input.reader) {
        case Reader::mermaid: benchmark::DoNotOptimize(ZuvedovIdovev::MermaidParser::parse(input.text)); break;
        case Reader::dot: benchmark::DoNotOptimize(ZuvedovIdovev::DOTParser::parse(input.text)); break;
        case Reader::sql: benchmark::DoNotOptimize(ZuvedovIdovev::SQLDDLParser::parse(input.text)); break;
        }
        slowest = std::max(slowest, timer.elapsed());
    }
    if (slowest >= 50)
        state.SkipWithError("a hostile input took 50 ms or more");
}
BENCHMARK(BM_HostileInput)->DenseRange(0, 16)->Unit(benchmark::kMillisecond);

} // namespace
