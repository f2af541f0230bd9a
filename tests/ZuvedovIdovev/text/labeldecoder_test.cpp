#include "ZuvedovIdovev/text/labeldecoder.h"
#include "ZuvedovIdovev/text/namedcharacterreferences.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

TEST(LabelDecoding, ResolvesReferencesAndTagsWithoutFormingLineBreaks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"plain text", "plain text"},
        {"Fish &amp; Chips", "Fish & Chips"},
        {"a &lt; b", "a < b"},
        {"&#35;1", "#1"},
        {"#35;1", "#1"},
        {"&#x41;", "A"},
        {"&#X41", "A"},
        {"#quot;hi#quot;", "\"hi\""},
        {"#foo;", "&foo;"},
        {"#foo_bar;", "&foo_bar;"},
        {"&foo;", "&foo;"},
        {"&amp", "&"},
        {"&ampx", "&x"},
        {"&hellip", "&hellip"},
        {"&hellip;", "\xE2\x80\xA6"},
        {"&#0;", "&#0;"},
        {"&#1;", "&#1;"},
        {"&#xD800;", "&#xD800;"},
        {"&#xFFFF;", "&#xFFFF;"},
        {"&#x110000;", "&#x110000;"},
        {"&#99999999999999999999999;", "&#99999999999999999999999;"},
        {"&#128;", "\xE2\x82\xAC"},
        {"&#129;", "&#129;"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&Tab;", "&Tab;"},
        {"&NewLine;x", "&NewLine;x"},
        {"&NotEqualTilde;", "\xE2\x89\x82\xCC\xB8"},
        {"<b>bold</b> text", "bold text"},
        {"<span style='x'>a</span>", "a"},
        {"<B>x</B>", "x"},
        {"<br>", "<br>"},
        {"a<br/>b", "a<br/>b"},
        {"<unknown>x", "<unknown>x"},
        {"<bx>y", "<bx>y"},
        {"<b <i>x", "<b x"},
        {"line&#92;nnext", "line&#92;nnext"},
        {"a\\nb", "a\\nb"},
        {"a\\<b>n", "a\\<b>n"},
        {"&lt;br&gt;", "&lt;br>"},
        {"&lt;b&gt;", "<b>"},
        {"<br&gt;", "<br&gt;"},
        {"<br>x&gt;", "<br>x>"},
        {"<<b>br>", "<<b>br>"},
        {"R&D", "R&D"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(MermaidParser::decodeLabel(QString::fromUtf8(input)), QString::fromUtf8(expected))
            << input;
}

TEST(NamedCharacterReferences, HoldTheWholeHtmlList)
{
    EXPECT_EQ(NamedCharacterReferences::entryCount, 2231u);
    EXPECT_EQ(NamedCharacterReferences::lookup(u"amp;"), QStringLiteral("&"));
    EXPECT_EQ(NamedCharacterReferences::lookup(u"amp"), QStringLiteral("&"));
    EXPECT_EQ(NamedCharacterReferences::lookup(u"AMP"), QStringLiteral("&"));
    EXPECT_EQ(NamedCharacterReferences::lookup(u"Amp"), std::nullopt);
    EXPECT_EQ(NamedCharacterReferences::lookup(u"hellip"), std::nullopt);
    EXPECT_EQ(NamedCharacterReferences::lookup(u"fjlig;"), QStringLiteral("fj"));
}

} // namespace
