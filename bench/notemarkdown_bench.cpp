#include "NoteEditor/markdown/notemarkdown.h"
#include "bench/support/benchmain.h"

#include <QtCore/QString>

#include <benchmark/benchmark.h>
#include <md4c.h>

// The note Markdown reader against md4c on the same 1 MB note, the writer against our reader,
// and the hostile single lines at two lengths to show the reader stays linear.

using NoteEditor::markdownForBlocks;
using NoteEditor::parseMarkdownBlocks;

namespace {

// A note of every kind of block, with nested lists, toggles, fences, tables and dense styles.
QString mixedNote(qsizetype bytes)
{
    QString text = QStringLiteral("# Quarterly plan\n");
    int section = 0;
    while (text.size() < bytes) {
        const QString n = QString::number(section++);
        text += u"## Section " + n + u'\n';
        text += u"Intro with **bold**, *italic*, ~~struck~~, <u>under</u> and "
                u"<mark data-color=\"green\">marked</mark> words, a [link](https://example.com/" + n
            + u") and an escaped \\* star.\n";
        text += QStringLiteral("- first item with ***both*** styles\n"
                               "    - nested item [with link](https://x.org/a%20b)\n"
                               "        1. deep numbered\n"
                               "        2. and another **one**\n"
                               "- [x] done task\n"
                               "- [ ] open task with `code` text\n");
        text += QStringLiteral("<details open><summary>Toggle **title**</summary>\n"
                               "    child paragraph with <br> a break\n"
                               "    > quoted *text*\n"
                               "</details>\n");
        text += QStringLiteral("```swift\nlet x = 1\nfunc f() -> Int { x * 2 }\n```\n");
        text += QStringLiteral("| Name | **Value** | Notes |\n| :--- | ---: | :---: |\n"
                               "| a | 1 | *fine* |\n| b | 2 | [ref](https://r.org) |\n");
        text += QStringLiteral("***\n### Small heading\nPlain paragraph closing the section.\n");
    }
    return text;
}

const QString &note()
{
    static const QString text = mixedNote(1 << 20);
    return text;
}

const QByteArray &noteUtf8()
{
    static const QByteArray bytes = note().toUtf8();
    return bytes;
}

int noBlock(MD_BLOCKTYPE, void *, void *)
{
    return 0;
}

int countBlock(MD_BLOCKTYPE, void *, void *count)
{
    ++*static_cast<qsizetype *>(count);
    return 0;
}

int noSpan(MD_SPANTYPE, void *, void *)
{
    return 0;
}

int noText(MD_TEXTTYPE, const MD_CHAR *, MD_SIZE, void *)
{
    return 0;
}

void BM_ParseNote(benchmark::State &state)
{
    for (auto _ : state) {
        auto blocks = parseMarkdownBlocks(note(), true, true);
        benchmark::DoNotOptimize(blocks.data());
    }
    state.SetBytesProcessed(state.iterations() * noteUtf8().size());
    state.counters["blocks"] = double(parseMarkdownBlocks(note(), true, true).size());
}

void BM_Md4cParseNote(benchmark::State &state)
{
    MD_PARSER parser{};
    // In this dialect "<details>" opens a toggle whose lines are Markdown. To CommonMark it opens
    // a raw HTML block that runs to the next blank line, which here is the end of the note: md4c
    // would skip nearly all of it. Without HTML blocks it reads every block, as we do.
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS | MD_FLAG_NOHTMLBLOCKS;
    parser.enter_block = noBlock;
    parser.leave_block = noBlock;
    parser.enter_span = noSpan;
    parser.leave_span = noSpan;
    parser.text = noText;
    for (auto _ : state) {
        const int result = md_parse(noteUtf8().constData(), MD_SIZE(noteUtf8().size()), &parser, nullptr);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * noteUtf8().size());
    // Outside the timing: the blocks md4c entered (table cells and list containers included), to
    // show both sides read the whole note.
    qsizetype entered = 0;
    parser.enter_block = countBlock;
    md_parse(noteUtf8().constData(), MD_SIZE(noteUtf8().size()), &parser, &entered);
    state.counters["blocks"] = double(entered);
}

void BM_WriteNote(benchmark::State &state)
{
    const std::vector<NoteEditor::Block> blocks = parseMarkdownBlocks(note(), true, true);
    for (auto _ : state) {
        QString text = markdownForBlocks(blocks, true);
        benchmark::DoNotOptimize(text.data());
    }
}

QString hostileLine(int kind, qsizetype length)
{
    switch (kind) {
    case 0: return QString(length, u'[');
    case 1: return QStringLiteral("<u>").repeated(length / 3);
    case 2: return QStringLiteral("**a ").repeated(length / 4);
    default: return u'[' + QString(length - 1, u'\\');
    }
}

// state.range(0): which line; state.range(1): its length.
void BM_HostileLine(benchmark::State &state)
{
    const QString line = QStringLiteral("Hostile\n") + hostileLine(int(state.range(0)), state.range(1)) + u'\n';
    for (auto _ : state) {
        auto blocks = parseMarkdownBlocks(line, false, true);
        benchmark::DoNotOptimize(blocks.data());
    }
}

} // namespace

BENCHMARK(BM_ParseNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md4cParseNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileLine)
    ->ArgsProduct({{0, 1, 2, 3}, {25000, 100000}})
    ->Unit(benchmark::kMicrosecond);

static const bool parseVsMd4c = Bench::compare("BM_ParseNote", "BM_Md4cParseNote", 3.0);
static const bool writeVsParse = Bench::compare("BM_WriteNote", "BM_ParseNote", 1.0);
static const bool bracketsLinear = Bench::compare("BM_HostileLine/0/100000", "BM_HostileLine/0/25000", 5.0);
static const bool underlineLinear = Bench::compare("BM_HostileLine/1/100000", "BM_HostileLine/1/25000", 5.0);
static const bool starsLinear = Bench::compare("BM_HostileLine/2/100000", "BM_HostileLine/2/25000", 5.0);
static const bool backslashesLinear = Bench::compare("BM_HostileLine/3/100000", "BM_HostileLine/3/25000", 5.0);
