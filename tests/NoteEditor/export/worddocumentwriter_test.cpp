#include "NoteEditor/document/highlightcolor.h"
#include "NoteEditor/export/exportcolor.h"
#include "NoteEditor/export/worddocumentwriter.h"
#include "tests/NoteEditor/export/zipreader.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <map>

using namespace NoteEditor;

namespace worddocumentwriter_test {

// Puts a renderer in place for one test and gives the previous one back afterwards, so that
// the block views' renderer survives for the tests that follow.
class ScopedArtworkRenderer
{
public:
    explicit ScopedArtworkRenderer(ExportArtworkRenderer renderer)
        : m_previous(exportArtworkRenderer())
    {
        setExportArtworkRenderer(std::move(renderer));
    }
    ~ScopedArtworkRenderer() { setExportArtworkRenderer(m_previous); }

private:
    ExportArtworkRenderer m_previous;
};

constexpr double letterWidth = 612;
constexpr double letterHeight = 792;

Block text(BlockKind kind, const QString &plain, int indent = 0)
{
    Block block = Block::makeText(kind, plain);
    block.indent = indent;
    return block;
}

InlineStyles linkTo(const QString &address)
{
    InlineStyles styles;
    styles.link = address;
    return styles;
}

// The members of a package by name, after checking that the archive reads back.
std::map<QString, QByteArray> unpack(const QByteArray &package, QStringList *order = nullptr)
{
    auto members = ZipTestReader::read(package);
    EXPECT_TRUE(members.has_value()) << (members ? "" : members.error().toStdString());
    std::map<QString, QByteArray> byName;
    if (!members)
        return byName;
    for (const auto &member : *members) {
        byName[member.name] = member.data;
        if (order)
            order->append(member.name);
    }
    return byName;
}

// Whether a part is well-formed XML; the error otherwise.
QString xmlError(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

QString documentOf(const std::vector<Block> &blocks, WordDocumentWriter **keep = nullptr)
{
    static std::unique_ptr<WordDocumentWriter> last;
    last = std::make_unique<WordDocumentWriter>(blocks, letterWidth, letterHeight, 64);
    auto package = last->package();
    EXPECT_TRUE(package.has_value());
    if (keep)
        *keep = last.get();
    if (!package)
        return {};
    const auto parts = unpack(*package);
    const auto it = parts.find(QStringLiteral("word/document.xml"));
    if (it == parts.end())
        return {};
    EXPECT_EQ(xmlError(it->second), QString());
    return QString::fromUtf8(it->second);
}

int count(const QString &haystack, const QString &needle)
{
    return int(haystack.count(needle));
}

TEST(WordDocumentWriter, PackageHoldsTheSixPartsThenThePicturesInOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(30, 10, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral("pic.png"));
    ASSERT_TRUE(picture.save(path));

    std::vector<Block> blocks{text(BlockKind::title, QStringLiteral("Note")),
                              Block::makeAttachment(QStringLiteral("pic.png"), QUrl::fromLocalFile(path)),
                              Block::makeAttachment(QStringLiteral("pic.png"), QUrl::fromLocalFile(path))};
    WordDocumentWriter writer(blocks, letterWidth, letterHeight, 64);
    auto package = writer.package();
    ASSERT_TRUE(package.has_value());
    QStringList order;
    const auto parts = unpack(*package, &order);
    EXPECT_EQ(order, (QStringList{QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
                                  QStringLiteral("word/document.xml"),
                                  QStringLiteral("word/_rels/document.xml.rels"),
                                  QStringLiteral("word/styles.xml"), QStringLiteral("word/numbering.xml"),
                                  QStringLiteral("word/media/image1.png"),
                                  QStringLiteral("word/media/image2.png")}));
    for (const auto &[name, data] : parts) {
        if (!name.endsWith(QLatin1String(".png"))) {
            EXPECT_TRUE(data.startsWith(
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<"))
                << name.toStdString();
            EXPECT_EQ(xmlError(data), QString()) << name.toStdString();
            // No whitespace between tags: the declaration's line feed is the only one.
            EXPECT_EQ(data.count('\n'), 1) << name.toStdString();
        }
    }
    QImage back;
    ASSERT_TRUE(back.loadFromData(parts.at(QStringLiteral("word/media/image2.png")), "PNG"));
    EXPECT_EQ(back.size(), QSize(30, 10));
    const QString rels = QString::fromUtf8(parts.at(QStringLiteral("word/_rels/document.xml.rels")));
    EXPECT_TRUE(rels.contains(QStringLiteral(
        "<Relationship Id=\"rIdImage2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/image\" Target=\"media/image2.png\"/>")));
    EXPECT_EQ(writer.images().size(), 2u);
}

TEST(WordDocumentWriter, EmptyDocumentWritesAllPartsAndOnlyTheSection)
{
    WordDocumentWriter writer({}, letterWidth, letterHeight, 64);
    auto package = writer.package();
    ASSERT_TRUE(package.has_value());
    const auto parts = unpack(*package);
    EXPECT_EQ(parts.size(), 6u);
    const QString document = QString::fromUtf8(parts.at(QStringLiteral("word/document.xml")));
    EXPECT_TRUE(document.contains(QStringLiteral(
        "<w:body><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1280\" "
        "w:right=\"1280\" w:bottom=\"1280\" w:left=\"1280\" w:header=\"720\" w:footer=\"720\" "
        "w:gutter=\"0\"/></w:sectPr></w:body></w:document>")));
    const QString numbering = QString::fromUtf8(parts.at(QStringLiteral("word/numbering.xml")));
    EXPECT_EQ(count(numbering, QStringLiteral("<w:abstractNum ")), 2);
    EXPECT_EQ(count(numbering, QStringLiteral("<w:lvl ")), 18);
    EXPECT_EQ(count(numbering, QStringLiteral("<w:num ")), 1);
    EXPECT_TRUE(numbering.contains(QStringLiteral(
        "<w:lvl w:ilvl=\"4\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/><w:lvlText "
        "w:val=\"\u25E6\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"1800\" "
        "w:hanging=\"360\"/></w:pPr></w:lvl>")));
    EXPECT_TRUE(numbering.contains(QStringLiteral("<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%9.\"/>")));
    EXPECT_TRUE(numbering.contains(QStringLiteral(
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>")));
    const QString styles = QString::fromUtf8(parts.at(QStringLiteral("word/styles.xml")));
    EXPECT_TRUE(styles.contains(QStringLiteral(
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/><w:rPr>")));
    EXPECT_TRUE(styles.contains(QStringLiteral(
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
        "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr><w:keepNext/>"
        "<w:spacing w:before=\"240\" w:after=\"160\" w:line=\"264\" w:lineRule=\"auto\"/>"
        "<w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr><w:b/><w:bCs/><w:sz w:val=\"28\"/>"
        "<w:szCs w:val=\"28\"/></w:rPr></w:style>")));
    EXPECT_TRUE(styles.contains(QStringLiteral(
        "<w:style w:type=\"paragraph\" w:styleId=\"Code\"><w:name w:val=\"Code\"/><w:basedOn "
        "w:val=\"Normal\"/><w:pPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"F5F5F5\"/>")));
    EXPECT_TRUE(styles.contains(QStringLiteral(
        "<w:style w:type=\"table\" w:styleId=\"NoteTable\"><w:name w:val=\"Note Table\"/><w:tblPr><w:tblBorders>")));
}

TEST(WordDocumentWriter, NumberedListsOpenAnInstancePerRestart)
{
    WordDocumentWriter *writer = nullptr;
    const QString document = documentOf(
        {text(BlockKind::numbered, QStringLiteral("a")), text(BlockKind::numbered, QStringLiteral("b")),
         text(BlockKind::numbered, QStringLiteral("b.1"), 1),
         text(BlockKind::numbered, QStringLiteral("c")),
         text(BlockKind::paragraph, QStringLiteral("p")),
         text(BlockKind::numbered, QStringLiteral("d")), text(BlockKind::numbered, QStringLiteral("e"))},
        &writer);
    ASSERT_NE(writer, nullptr);
    const std::vector<std::pair<int, int>> expected{{2, 0}, {3, 1}, {4, 0}};
    EXPECT_EQ(writer->numberingInstances(), expected);
    static const QRegularExpression numIds(QStringLiteral("<w:ilvl w:val=\"(\\d)\"/><w:numId w:val=\"(\\d+)\"/>"));
    QStringList seen;
    for (const auto &match : numIds.globalMatch(document))
        seen << match.captured(1) + QLatin1Char(':') + match.captured(2);
    EXPECT_EQ(seen, (QStringList{"0:2", "0:2", "1:3", "0:2", "0:4", "0:4"}));
    const QString numbering = writer->numberingXML();
    EXPECT_TRUE(numbering.contains(QStringLiteral(
        "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"1\">"
        "<w:startOverride w:val=\"1\"/></w:lvlOverride></w:num>")));
    EXPECT_TRUE(numbering.contains(QStringLiteral("<w:num w:numId=\"4\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\">")));
}

TEST(WordDocumentWriter, ParagraphPropertiesByKind)
{
    Block ticked = text(BlockKind::checklist, QStringLiteral("done"), 9);
    ticked.checked = true;
    struct Case
    {
        const char *what;
        Block block;
        QString expected;
    };
    const Case cases[] = {
        {"title ignores its indent", text(BlockKind::title, QStringLiteral("T"), 2),
         "<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:rPr/><w:t xml:space=\"preserve\">T</w:t></w:r></w:p>"},
        {"heading", text(BlockKind::heading3, QStringLiteral("H"), 3),
         "<w:p><w:pPr><w:pStyle w:val=\"Heading3\"/></w:pPr>"},
        {"bullet at indent 9 stays at level 8", text(BlockKind::bullet, QStringLiteral("b"), 9),
         "<w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"8\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"},
        {"ticked checklist at indent 9", ticked,
         "<w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:tabs><w:tab w:val=\"left\" w:pos=\"3600\"/></w:tabs>"
         "<w:ind w:left=\"3600\" w:hanging=\"360\"/></w:pPr><w:r><w:rPr><w:color w:val=\"6B7075\"/></w:rPr>"
         "<w:t xml:space=\"preserve\">\u2611</w:t><w:tab/><w:t xml:space=\"preserve\"/></w:r>"
         "<w:r><w:rPr><w:color w:val=\"6B7075\"/></w:rPr><w:t xml:space=\"preserve\">done</w:t></w:r></w:p>"},
        {"unticked checklist", text(BlockKind::checklist, QStringLiteral("x")),
         "<w:r><w:rPr/><w:t xml:space=\"preserve\">\u2610</w:t><w:tab/>"},
        {"toggle", text(BlockKind::toggle, QStringLiteral("x"), 1),
         "<w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr><w:r><w:rPr/><w:t xml:space=\"preserve\">\u25BE</w:t><w:tab/>"},
        {"quote at indent 0", text(BlockKind::quote, QStringLiteral("q")),
         "<w:pPr><w:pStyle w:val=\"Quote\"/><w:ind w:left=\"200\"/></w:pPr><w:r><w:rPr><w:color w:val=\"6B7075\"/></w:rPr>"},
        {"code", text(BlockKind::code, QStringLiteral("c"), 1),
         "<w:pPr><w:pStyle w:val=\"Code\"/><w:ind w:left=\"360\"/></w:pPr>"},
        {"divider", text(BlockKind::divider, QString(), 0),
         "<w:p><w:pPr><w:pStyle w:val=\"Divider\"/></w:pPr></w:p>"},
        {"paragraph at indent 0 has empty properties", text(BlockKind::paragraph, QString()),
         "<w:p><w:pPr/></w:p>"},
        {"paragraph indented", text(BlockKind::paragraph, QStringLiteral("p"), 2),
         "<w:p><w:pPr><w:ind w:left=\"720\"/></w:pPr>"},
        {"table block without table is a paragraph", text(BlockKind::table, QString(), 1),
         "<w:p><w:pPr><w:ind w:left=\"360\"/></w:pPr></w:p>"},
    };
    for (const Case &c : cases) {
        const QString document = documentOf({c.block});
        EXPECT_TRUE(document.contains(c.expected)) << c.what << "\n" << document.toStdString();
    }
}

TEST(WordDocumentWriter, RunsCarryStylesColoursAndLinks)
{
    Block block = text(BlockKind::paragraph, QString());
    AttributedText body;
    body.append(u"see ");
    body.append(u"here", linkTo(QStringLiteral("https://example.com/?a=1&b=2")));
    body.append(u" and ");
    InlineStyles highlighted = linkTo(QStringLiteral("https://example.com/?a=1&b=2"));
    highlighted.highlight = QStringLiteral("orange");
    highlighted.italic = true;
    body.append(u"there", highlighted);
    InlineStyles all;
    all.bold = all.italic = all.underline = all.strike = true;
    body.append(u"!", all);
    block.text = body;
    WordDocumentWriter *writer = nullptr;
    const QString document = documentOf({block}, &writer);
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(writer->links().size(), 2u);
    EXPECT_EQ(writer->links()[0], writer->links()[1]);
    const QString orange = hexString(highlightColorBaseColor(HighlightColor::orange));
    EXPECT_TRUE(document.contains(QStringLiteral(
        "<w:hyperlink r:id=\"rIdLink1\" w:history=\"1\"><w:r><w:rPr><w:u w:val=\"single\"/>"
        "<w:color w:val=\"0F5492\"/></w:rPr><w:t xml:space=\"preserve\">here</w:t></w:r></w:hyperlink>")));
    EXPECT_TRUE(document.contains(
        QStringLiteral("<w:hyperlink r:id=\"rIdLink2\" w:history=\"1\"><w:r><w:rPr><w:i/><w:iCs/>"
                       "<w:u w:val=\"single\"/><w:color w:val=\"%1\"/></w:rPr>")
            .arg(orange)));
    EXPECT_NE(orange, QStringLiteral("0F5492"));
    EXPECT_TRUE(document.contains(QStringLiteral(
        "<w:r><w:rPr><w:b/><w:bCs/><w:i/><w:iCs/><w:u w:val=\"single\"/><w:strike/></w:rPr>")));
    const QString rels = writer->relationshipsXML();
    EXPECT_EQ(count(rels, QStringLiteral("Target=\"https://example.com/?a=1&amp;b=2\" TargetMode=\"External\"/>")), 2);
    EXPECT_TRUE(rels.contains(QStringLiteral("<Relationship Id=\"rIdLink2\" ")));
    EXPECT_EQ(xmlError(rels.toUtf8()), QString());
}

TEST(WordDocumentWriter, TextIsEscapedAndSplitIntoPiecesAndLines)
{
    struct Case
    {
        const char *what;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"markup", QStringLiteral("a & b < c > d \"e\" 'f'"),
         "<w:t xml:space=\"preserve\">a &amp; b &lt; c &gt; d &quot;e&quot; 'f'</w:t>"},
        {"tab, line feed", QStringLiteral("one\ttwo\nthree"),
         "<w:t xml:space=\"preserve\">one</w:t><w:tab/><w:t xml:space=\"preserve\">two</w:t><w:br/>"
         "<w:t xml:space=\"preserve\">three</w:t>"},
        {"line separator breaks", QStringLiteral("a\u2028b"),
         "<w:t xml:space=\"preserve\">a</w:t><w:br/><w:t xml:space=\"preserve\">b</w:t>"},
        {"carriage return disappears", QStringLiteral("a\rb"), "<w:t xml:space=\"preserve\">ab</w:t>"},
        {"CR LF pair disappears whole", QStringLiteral("a\r\nb"), "<w:t xml:space=\"preserve\">ab</w:t>"},
        {"controls and non-characters dropped",
         QStringLiteral("x") + QChar(0x01) + QChar(0x0B) + QChar(0x1F) + QChar(0xFFFE) + QChar(0xFFFF)
             + QChar(0xD800) + QStringLiteral("y") + QChar(0xDC00) + QStringLiteral("z\U0001F600"),
         "<w:t xml:space=\"preserve\">xyz\U0001F600</w:t>"},
    };
    for (const Case &c : cases) {
        Block block = text(BlockKind::paragraph, c.text);
        const QString document = documentOf({block});
        EXPECT_TRUE(document.contains(c.expected)) << c.what << "\n" << document.toStdString();
    }
    // Link targets pass through the same escaping.
    EXPECT_EQ(WordDocumentWriter::xmlEscaped(u"\u0007&\"<>'\u0085"), QStringLiteral("&amp;&quot;&lt;&gt;'\u0085"));
}

TEST(WordDocumentWriter, TablesSpanThePrintableWidth)
{
    auto cell = [](const QString &s) { return AttributedText(s); };
    AttributedText linked;
    linked.append(u"link", linkTo(QStringLiteral("https://qt.io")));
    Block table = Block::makeText(BlockKind::table);
    table.table = TableRef::make({{cell(QStringLiteral("A")), linked, cell(QStringLiteral("C"))},
                                  {cell(QStringLiteral("1")), cell(QStringLiteral("2")), cell(QStringLiteral("3"))}},
                                 {TableRef::Alignment::leading, TableRef::Alignment::center,
                                  TableRef::Alignment::trailing});
    Block indented = table;
    indented.indent = 1;
    WordDocumentWriter *writer = nullptr;
    const QString document = documentOf({table, indented}, &writer);
    EXPECT_TRUE(document.contains(QStringLiteral(
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"NoteTable\"/><w:tblW w:w=\"9680\" w:type=\"dxa\"/>"
        "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"DCDCDC\"/>")));
    EXPECT_TRUE(document.contains(QStringLiteral(
        "<w:right w:w=\"140\" w:type=\"dxa\"/></w:tblCellMar><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
        "<w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"3226\"/>"
        "<w:gridCol w:w=\"3226\"/><w:gridCol w:w=\"3226\"/></w:tblGrid><w:tr><w:trPr><w:tblHeader/></w:trPr>"
        "<w:tc><w:tcPr><w:tcW w:w=\"3226\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:pStyle w:val=\"TableText\"/></w:pPr>"
        "<w:r><w:rPr><w:b/><w:bCs/></w:rPr><w:t xml:space=\"preserve\">A</w:t></w:r></w:p></w:tc>")));
    // The header's link is bold too; the centre and right columns align.
    EXPECT_TRUE(document.contains(QStringLiteral(
        "<w:pStyle w:val=\"TableText\"/><w:jc w:val=\"center\"/></w:pPr><w:hyperlink r:id=\"rIdLink1\" "
        "w:history=\"1\"><w:r><w:rPr><w:b/><w:bCs/><w:u w:val=\"single\"/><w:color w:val=\"0F5492\"/>")));
    EXPECT_TRUE(document.contains(QStringLiteral(
        "<w:pStyle w:val=\"TableText\"/><w:jc w:val=\"right\"/></w:pPr><w:r><w:rPr/><w:t xml:space=\"preserve\">3</w:t>")));
    EXPECT_TRUE(document.contains(QStringLiteral(
        "</w:tr></w:tbl><w:p><w:pPr><w:pStyle w:val=\"TableSpacer\"/></w:pPr></w:p>")));
    EXPECT_EQ(count(document, QStringLiteral("<w:tblHeader/>")), 2);
    EXPECT_TRUE(document.contains(QStringLiteral("<w:tblW w:w=\"9320\" w:type=\"dxa\"/>")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:tblInd w:w=\"360\" w:type=\"dxa\"/>")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:gridCol w:w=\"3106\"/>")));
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->links().size(), 2u);
}

TEST(WordDocumentWriter, PicturesAreScaledToFitAndNeverEnlarged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        QSize size;
        int indent;
    };
    const Case cases[] = {{{1000, 500}, 0}, {{100, 50}, 0}, {{200, 4000}, 0}, {{1000, 500}, 2}};
    for (const Case &c : cases) {
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QString path = dir.filePath(QStringLiteral("p%1x%2.png").arg(c.size.width()).arg(c.size.height()));
        ASSERT_TRUE(picture.save(path));
        Block block = Block::makeAttachment(QStringLiteral("p.png"), QUrl::fromLocalFile(path));
        block.indent = c.indent;
        const double available = 612 - 128 - c.indent * 18.0;
        const double scale = std::min({available / c.size.width(), 1.0, (792 - 128) * 0.8 / c.size.height()});
        const auto cx = (long long)(c.size.width() * scale * 12700);
        const auto cy = (long long)(c.size.height() * scale * 12700);
        const QString document = documentOf({block});
        EXPECT_TRUE(document.contains(QStringLiteral(
            "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"%1\" cy=\"%2\"/>"
            "<wp:docPr id=\"1\" name=\"Image 1\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
            "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"1\" name=\"image1.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
            "<pic:blipFill><a:blip r:embed=\"rIdImage1\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
            "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
            "</wp:inline></w:drawing></w:r>").arg(cx).arg(cy)))
            << c.size.width() << "x" << c.size.height() << "\n" << document.toStdString();
    }
    // The scale of the first case is 0.484: 1000 points become 484.
    EXPECT_NEAR(1000 * (484.0 / 1000) * 12700, 6146800, 1);
    // A picture that cannot be loaded leaves an empty paragraph behind.
    Block missing = Block::makeAttachment(QStringLiteral("x.png"),
                                          QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.png"))));
    const QString document = documentOf({missing});
    EXPECT_FALSE(document.contains(QStringLiteral("<w:drawing>")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:body><w:p><w:pPr/></w:p><w:sectPr>")));
}

// A rich note opens in LibreOffice and its text comes out whole.
TEST(WordDocumentWriter, OpensInLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(120, 60, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    const QString picturePath = dir.filePath(QStringLiteral("green.png"));
    ASSERT_TRUE(picture.save(picturePath));

    Block quote = text(BlockKind::quote, QStringLiteral("Quoted \"words\" & more"));
    Block ticked = text(BlockKind::checklist, QStringLiteral("Ticked item"));
    ticked.checked = true;
    AttributedText styled;
    styled.append(u"Plain ");
    InlineStyles bold;
    bold.bold = true;
    styled.append(u"bold", bold);
    styled.append(u" and ");
    styled.append(u"linked", linkTo(QStringLiteral("https://example.com/a b?c=<d>")));
    styled.append(QStringLiteral(" text\u0001 with\ttab"));
    Block paragraph = text(BlockKind::paragraph, QString());
    paragraph.text = styled;
    Block table = Block::makeText(BlockKind::table);
    table.table = TableRef::make({{AttributedText(QStringLiteral("Head one")), AttributedText(QStringLiteral("Head two"))},
                                  {AttributedText(QStringLiteral("Cell one")), AttributedText(QStringLiteral("Cell two"))}},
                                 {TableRef::Alignment::none, TableRef::Alignment::trailing});
    const std::vector<Block> blocks{
        text(BlockKind::title, QStringLiteral("Žluťoučký kůň")),
        text(BlockKind::heading1, QStringLiteral("Heading One")),
        paragraph,
        text(BlockKind::bullet, QStringLiteral("Bullet item")),
        text(BlockKind::bullet, QStringLiteral("Nested bullet"), 1),
        text(BlockKind::numbered, QStringLiteral("First number")),
        text(BlockKind::numbered, QStringLiteral("Second number")),
        ticked,
        text(BlockKind::toggle, QStringLiteral("Toggle head")),
        quote,
        text(BlockKind::code, QStringLiteral("let x = 1\nlet y = 2")),
        text(BlockKind::divider, QString()),
        Block::makeAttachment(QStringLiteral("green.png"), QUrl::fromLocalFile(picturePath)),
        table,
        text(BlockKind::paragraph, QStringLiteral("Last line")),
    };
    WordDocumentWriter writer(blocks, letterWidth, letterHeight, 64);
    auto package = writer.package();
    ASSERT_TRUE(package.has_value());
    for (const auto &[name, data] : unpack(*package)) {
        if (!name.endsWith(QLatin1String(".png"))) {
            EXPECT_EQ(xmlError(data), QString()) << name.toStdString();
        }
    }
    const QString docx = dir.filePath(QStringLiteral("note.docx"));
    QFile file(docx);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*package);
    file.close();

    QProcess convert;
    convert.setWorkingDirectory(dir.path());
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo"))).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), docx});
    ASSERT_TRUE(convert.waitForStarted(10000));
    if (!convert.waitForFinished(90000)) {
        convert.kill();
        convert.waitForFinished(5000);
        FAIL() << "LibreOffice did not finish in time";
    }
    QFile txt(dir.filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly))
        << convert.readAllStandardError().toStdString() << convert.readAllStandardOutput().toStdString();
    const QString out = QString::fromUtf8(txt.readAll());
    for (const char *expected :
         {"Žluťoučký kůň", "Heading One", "Plain bold and linked text with\ttab", "Bullet item",
          "Nested bullet", "First number", "Second number", "\u2611\tTicked item", "\u25BE\tToggle head",
          "Quoted \"words\" & more", "let x = 1", "let y = 2", "Head one", "Cell two", "Last line"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(expected))) << expected << "\n" << out.toStdString();
    // Word's own numbering shows the list numbers.
    EXPECT_TRUE(out.contains(QStringLiteral("1.")) && out.contains(QStringLiteral("2."))) << out.toStdString();

    // The picture's drawing is understood, not skipped: it reaches the printed page.
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdfimages.isEmpty())
        return;
    QProcess print;
    print.setWorkingDirectory(dir.path());
    print.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo"))).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                          QStringLiteral("--outdir"), dir.path(), docx});
    ASSERT_TRUE(print.waitForStarted(10000));
    if (!print.waitForFinished(90000)) {
        print.kill();
        print.waitForFinished(5000);
        FAIL() << "LibreOffice did not finish printing in time";
    }
    QProcess images;
    images.start(pdfimages, {QStringLiteral("-list"), dir.filePath(QStringLiteral("note.pdf"))});
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // After a header of two lines, one line per picture (and per alpha mask): one picture, the
    // green one of 120 by 60 pixels.
    QStringList pictures;
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        if (columns.size() > 4 && columns[2] == QLatin1String("image"))
            pictures << columns[3] + u'x' + columns[4];
    }
    EXPECT_EQ(pictures, QStringList{QStringLiteral("120x60")}) << lines.join(u'\n').toStdString();
}

// An archive that cannot hold the document is an error, never a truncated file.
TEST(WordDocumentWriter, PackageThatDoesNotFitTheArchiveIsAnError)
{
    ScopedArtworkRenderer dots([](const Block &, double) -> std::optional<QImage> {
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::black);
        return dot;
    });
    Block chart = Block::makeText(BlockKind::chart);
    chart.chart = ChartRef::fromSource(QStringLiteral("{}"));
    // Six parts and 65,530 pictures are one entry more than the format counts.
    std::vector<Block> blocks(65530, chart);
    WordDocumentWriter writer(blocks, letterWidth, letterHeight, 64);
    auto package = writer.package();
    ASSERT_FALSE(package.has_value());
    EXPECT_EQ(package.error().code, WordExportError::Code::ArchiveFailed);
    EXPECT_FALSE(package.error().message.isEmpty());
}

} // namespace worddocumentwriter_test
