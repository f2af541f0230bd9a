#include "ZuvedovIdovev/text/diagramtext.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

struct KeywordCase
{
    const char16_t *text;
    const char16_t *keyword;
    bool keywordMatch; // startsWithKeyword
    bool wordMatch;    // startsWithWord
};

TEST(DiagramKeywords, MatchAtTheStartFollowedByASeparator)
{
    const KeywordCase cases[] = {
        {u"subgraph one", u"subgraph", true, true},
        {u"subgraph\tone", u"subgraph", true, true},
        {u"subgraph", u"subgraph", true, true},
        {u"subgraphs", u"subgraph", false, false},
        {u"subgraph-x", u"subgraph", false, true},
        {u"sub", u"subgraph", false, false},
        {u"", u"end", false, false},
        {u"End", u"end", false, false},
        {u"x end", u"end", false, false},
        {u"end", u"", false, false},
        {u" end", u"", true, true},
        {u"", u"", true, true},
        {u"style a fill:#f00", u"style", true, true},
        {u"classDef a", u"class", false, false},
    };
    for (const KeywordCase &c : cases) {
        EXPECT_EQ(DiagramText::startsWithKeyword(c.text, c.keyword), c.keywordMatch)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.keyword).toStdString();
        EXPECT_EQ(DiagramText::startsWithWord(c.text, c.keyword), c.wordMatch)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.keyword).toStdString();
    }
}

} // namespace
