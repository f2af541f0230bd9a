#include "NoteEditor/markdown/inlinemarkdown.h"

#include <gtest/gtest.h>

using namespace NoteEditor;

namespace {

InlineStyles style(const char *flags, const char *highlight = nullptr, const char *link = nullptr)
{
    InlineStyles s;
    const QString f = QString::fromUtf8(flags);
    s.bold = f.contains(u'b');
    s.italic = f.contains(u'i');
    s.underline = f.contains(u'u');
    s.strike = f.contains(u's');
    if (highlight)
        s.highlight = QString::fromUtf8(highlight);
    if (link)
        s.link = QString::fromUtf8(link);
    return s;
}

struct Piece
{
    const char *text;
    InlineStyles styles;
};

AttributedText build(std::initializer_list<Piece> pieces)
{
    AttributedText text;
    for (const Piece &piece : pieces)
        text.append(QString::fromUtf8(piece.text), piece.styles);
    return text;
}

struct ReadCase
{
    const char *markdown;
    AttributedText expected;
};

} // namespace

TEST(NoteInlineMarkdown, ReadsSyntaxAndLeavesTheUnknownLiteral)
{
    const ReadCase cases[] = {
        {"a **b** c", build({{"a ", {}}, {"b", style("b")}, {" c", {}}})},
        {"***x***", build({{"x", style("bi")}})},
        {"**a", build({{"**a", {}}})},
        {"****", build({{"****", {}}})},
        {"2 \\* 3 = 6", build({{"2 * 3 = 6", {}}})},
        {"a\\=\\=b", build({{"a==b", {}}})},
        {"a<br>b<br/>c<br />d", build({{"a\u2028b\u2028c\u2028d", {}}})},
        {"<mark data-color=\"green\">x</mark>", build({{"x", style("", "green")}})},
        {"<mark>x</mark>", build({{"x", style("", "purple")}})},
        {"<mark data-color=\"blue\" x>y</mark>", build({{"<mark data-color=\"blue\" x>y", {}}})},
        {"<mark data-color=\"red\">x</mark>", build({{"x", style("", "purple")}})},
        {"==x==", build({{"x", style("", "purple")}})},
        {"<u>x", build({{"<u>x", {}}})},
        {"<u>x</u>", build({{"x", style("u")}})},
        {"<b>x</b>", build({{"<b>x</b>", {}}})},
        {"~~gone~~", build({{"gone", style("s")}})},
        {"[**t**](https://x.org/a%20b)", build({{"t", style("b", nullptr, "https://x.org/a b")}})},
        {"[t](https://x.org/%zz)", build({{"t", style("", nullptr, "https://x.org/%zz")}})},
        {"[t](a b)", build({{"[t](a b)", {}}})},
        {"[](u)", build({{"[](u)", {}}})},
        {"[a](u(1)", build({{"[a](u(1)", {}}})},
        {"\\a\\", build({{"\\a\\", {}}})},
    };
    for (const ReadCase &c : cases) {
        const AttributedText read = InlineMarkdown::read(QString::fromUtf8(c.markdown));
        EXPECT_EQ(read, c.expected) << c.markdown << " read as " << read.string().toStdString();
    }
}

TEST(NoteInlineMarkdown, WritesMarkersAroundWordsAndEscapes)
{
    struct WriteCase
    {
        AttributedText text;
        const char *markdown;
    };
    const WriteCase cases[] = {
        {build({{"a ", {}}, {"b", style("b")}, {" c", {}}}), "a **b** c"},
        {build({{"x", style("bi")}}), "***x***"},
        {build({{"a ", style("b")}, {"b", {}}}), "**a** b"},
        {build({{"2 * 3 = 6", {}}}), "2 \\* 3 = 6"},
        {build({{"a==b", {}}}), "a\\=\\=b"},
        {build({{"a\nb\u2029c", {}}}), "a<br>b<br>c"},
        {build({{"t", style("b", nullptr, "https://x.org/a b")}}), "[**t**](https://x.org/a%20b)"},
        {build({{"x", style("", "green")}}), "<mark data-color=\"green\">x</mark>"},
        {build({{"x", style("", "red")}}), "x"},
        {build({{"<u> <3", {}}}), "\\<u> <3"},
        // Bold leaving while italic stays writes only the change.
        {build({{"0", style("bi")}, {")", style("i")}}), "***0**)*"},
    };
    for (const WriteCase &c : cases)
        EXPECT_EQ(InlineMarkdown::write(c.text).toStdString(), c.markdown);
}

TEST(NoteInlineMarkdown, LinkTextsAndAddressesRoundTrip)
{
    const char *urls[] = {"https://x.org/a b", "https://x.org/p(1", "https://x.org/%41",
                          "https://x.org/)", "https://x.org/a|b"};
    for (const char *url : urls) {
        const AttributedText text = build({{"see ] [here]", style("", nullptr, url)}});
        const QString written = InlineMarkdown::write(text);
        EXPECT_EQ(InlineMarkdown::read(written), text) << url << " written as " << written.toStdString();
    }
}

TEST(NoteInlineMarkdown, ParseLinkFindsTheRanges)
{
    const QString text = QStringLiteral("x [a [b] c](u(v)) y");
    const auto link = InlineMarkdown::parseLink(text, 2);
    ASSERT_TRUE(link);
    EXPECT_EQ(text.mid(link->textStart, link->textLength), QStringLiteral("a [b] c"));
    EXPECT_EQ(link->url, QStringLiteral("u(v)"));
    EXPECT_EQ(text.mid(link->end), QStringLiteral(" y"));
    EXPECT_FALSE(InlineMarkdown::parseLink(text, 0));
    EXPECT_FALSE(InlineMarkdown::parseLink(QStringLiteral("[a]"), 0));
}

TEST(NoteInlineMarkdown, PathologicalLinesReadCorrectly)
{
    const int n = 25000;
    struct Case
    {
        QString line;
        QString expectedText;
    };
    const Case cases[] = {
        {QString(n, u'['), QString(n, u'[')},
        {QStringLiteral("<u>").repeated(n / 3), QStringLiteral("<u>").repeated(n / 3)},
        {u'[' + QString(n, u'\\'), u'[' + QString(n / 2, u'\\')},
        {QStringLiteral("[a](").repeated(n / 4), QStringLiteral("[a](").repeated(n / 4)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InlineMarkdown::read(c.line).string(), c.expectedText);
    // "**a **a …": pairs of markers bold every other "a ", so half the text is bold.
    const AttributedText stars = InlineMarkdown::read(QStringLiteral("**a ").repeated(n / 4));
    EXPECT_EQ(stars.string(), QStringLiteral("a ").repeated(n / 4));
    EXPECT_TRUE(stars.stylesAt(0).bold);
    EXPECT_FALSE(stars.stylesAt(2).bold);
    // Deeply nested links stay literal past the nesting limit instead of exhausting the stack.
    const QString nested = QString(n, u'[') + u'x' + QStringLiteral("](u)").repeated(n);
    const AttributedText deep = InlineMarkdown::read(nested);
    EXPECT_TRUE(deep.string().contains(u'x'));
}
