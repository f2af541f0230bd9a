#include "NoteEditor/export/worddocumentwriter.h"

#include "NoteEditor/document/highlightcolor.h"
#include "NoteEditor/export/exportcolor.h"
#include "NoteEditor/export/ziparchivewriter.h"
#include "NoteEditor/markdown/notemarkdown.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

namespace {

const QString xmlDeclaration = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

const QString nsW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString nsR =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString nsWP =
    QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString nsA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString nsPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString nsPackageRelationships =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString relationshipType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

constexpr int levelTwentieths = 360;
constexpr char16_t quoteAndCheckedColour[] = u"6B7075";

QString num(long long value)
{
    return QString::number(value);
}

// A w: element whose only attribute is w:val.
QString wVal(const QString &name, const QString &value)
{
    return QStringLiteral("<w:%1 w:val=\"%2\"/>").arg(name, value);
}

QString pStyle(const QString &style)
{
    return wVal(QStringLiteral("pStyle"), style);
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

QString lvlText(bool bullets, int level)
{
    if (!bullets)
        return QStringLiteral("%") + num(level + 1) + QStringLiteral(".");
    static const char16_t marks[3] = {u'\u2022', u'\u25E6', u'\u25AA'};
    return QString(QChar(marks[level % 3]));
}

QString style(const QString &type, const QString &id, const QString &name, bool basedOnNormal,
              bool nextNormal, bool quick, const QString &pPr, const QString &rPr,
              bool isDefault = false)
{
    QString xml = QStringLiteral("<w:style w:type=\"%1\"").arg(type);
    if (isDefault)
        xml += QStringLiteral(" w:default=\"1\"");
    xml += QStringLiteral(" w:styleId=\"%1\">").arg(id);
    xml += wVal(QStringLiteral("name"), name);
    if (basedOnNormal)
        xml += wVal(QStringLiteral("basedOn"), QStringLiteral("Normal"));
    if (nextNormal)
        xml += wVal(QStringLiteral("next"), QStringLiteral("Normal"));
    if (quick)
        xml += QStringLiteral("<w:qFormat/>");
    if (!pPr.isEmpty())
        xml += QStringLiteral("<w:pPr>") + pPr + QStringLiteral("</w:pPr>");
    if (!rPr.isEmpty())
        xml += QStringLiteral("<w:rPr>") + rPr + QStringLiteral("</w:rPr>");
    return xml + QStringLiteral("</w:style>");
}

QString spacing(const QString &before, const QString &after, const QString &line = {},
                const QString &lineRule = {})
{
    QString xml = QStringLiteral("<w:spacing");
    if (!before.isEmpty())
        xml += QStringLiteral(" w:before=\"%1\"").arg(before);
    if (!after.isEmpty())
        xml += QStringLiteral(" w:after=\"%1\"").arg(after);
    if (!line.isEmpty())
        xml += QStringLiteral(" w:line=\"%1\" w:lineRule=\"%2\"").arg(line, lineRule);
    return xml + QStringLiteral("/>");
}

QString boldAndSize(int halfPoints)
{
    return QStringLiteral("<w:b/><w:bCs/>") + wVal(QStringLiteral("sz"), num(halfPoints))
           + wVal(QStringLiteral("szCs"), num(halfPoints));
}

} // namespace

WordDocumentWriter::WordDocumentWriter(std::vector<Block> blocks, double pageWidth,
                                       double pageHeight, double margin)
    : m_blocks(std::move(blocks))
    , m_pageWidth(pageWidth)
    , m_pageHeight(pageHeight)
    , m_margin(margin)
{}

long long WordDocumentWriter::twentieths(double points)
{
    return std::llround(points * 20.0);
}

std::expected<QByteArray, WordExportError> WordDocumentWriter::package()
{
    const QString body = bodyXML();
    ZipArchiveWriter zip;
    zip.addText(QStringLiteral("[Content_Types].xml"), contentTypesXML());
    zip.addText(QStringLiteral("_rels/.rels"), packageRelationshipsXML());
    zip.addText(QStringLiteral("word/document.xml"), documentXML(body));
    zip.addText(QStringLiteral("word/_rels/document.xml.rels"), relationshipsXML());
    zip.addText(QStringLiteral("word/styles.xml"), stylesXML());
    zip.addText(QStringLiteral("word/numbering.xml"), numberingXML());
    for (std::size_t n = 0; n < m_images.size(); ++n)
        zip.addData(QStringLiteral("word/media/image%1.png").arg(n + 1), m_images[n]);
    auto archive = zip.archiveData();
    if (!archive)
        return std::unexpected(WordExportError{WordExportError::Code::ArchiveFailed,
                                               archive.error().message});
    return std::move(*archive);
}

QString WordDocumentWriter::contentTypesXML()
{
    return xmlDeclaration
           + QStringLiteral(
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" "
               "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Default Extension=\"png\" ContentType=\"image/png\"/>"
               "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
               "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
               "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
               "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
               "<Override PartName=\"/word/numbering.xml\" ContentType=\"application/"
               "vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
               "</Types>");
}

QString WordDocumentWriter::packageRelationshipsXML()
{
    return xmlDeclaration + QStringLiteral("<Relationships xmlns=\"%1\">").arg(nsPackageRelationships)
           + QStringLiteral("<Relationship Id=\"rId1\" Type=\"%1officeDocument\" "
                            "Target=\"word/document.xml\"/>")
                 .arg(relationshipType)
           + QStringLiteral("</Relationships>");
}

QString WordDocumentWriter::documentXML(const QString &body) const
{
    const QString margin = num(twentieths(m_margin));
    return xmlDeclaration
           + QStringLiteral("<w:document xmlns:w=\"%1\" xmlns:r=\"%2\" xmlns:wp=\"%3\" "
                            "xmlns:a=\"%4\" xmlns:pic=\"%5\"><w:body>")
                 .arg(nsW, nsR, nsWP, nsA, nsPic)
           + body
           + QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"/>")
                 .arg(num(twentieths(m_pageWidth)), num(twentieths(m_pageHeight)))
           + QStringLiteral("<w:pgMar w:top=\"%1\" w:right=\"%1\" w:bottom=\"%1\" w:left=\"%1\" "
                            "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>")
                 .arg(margin)
           + QStringLiteral("</w:sectPr></w:body></w:document>");
}

QString WordDocumentWriter::relationshipsXML() const
{
    QString xml = xmlDeclaration
                  + QStringLiteral("<Relationships xmlns=\"%1\">").arg(nsPackageRelationships)
                  + QStringLiteral("<Relationship Id=\"rIdStyles\" Type=\"%1styles\" "
                                   "Target=\"styles.xml\"/>")
                        .arg(relationshipType)
                  + QStringLiteral("<Relationship Id=\"rIdNumbering\" Type=\"%1numbering\" "
                                   "Target=\"numbering.xml\"/>")
                        .arg(relationshipType);
    for (std::size_t n = 0; n < m_links.size(); ++n)
        xml += QStringLiteral("<Relationship Id=\"rIdLink%1\" Type=\"%2hyperlink\" Target=\"%3\" "
                              "TargetMode=\"External\"/>")
                   .arg(num(qint64(n + 1)), relationshipType,
                        xmlEscaped(m_links[n].toString(QUrl::FullyEncoded)));
    for (std::size_t n = 0; n < m_images.size(); ++n)
        xml += QStringLiteral("<Relationship Id=\"rIdImage%1\" Type=\"%2image\" "
                              "Target=\"media/image%1.png\"/>")
                   .arg(num(qint64(n + 1)), relationshipType);
    return xml + QStringLiteral("</Relationships>");
}

QString WordDocumentWriter::bodyXML()
{
    std::vector<std::pair<BlockKind, int>> items;
    items.reserve(m_blocks.size());
    for (const Block &block : m_blocks)
        items.emplace_back(block.kind, block.indent);
    const std::vector<std::optional<int>> numbers = listItemNumbers(items);
    QString body;
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        const Block &block = m_blocks[i];
        if (block.kind == BlockKind::table && block.table)
            body += tableXML(block.table->rows, block.table->alignments, block.indent);
        else
            body += paragraphXML(block, i < numbers.size() ? numbers[i] : std::nullopt);
    }
    return body;
}

QString WordDocumentWriter::paragraphXML(const Block &block, std::optional<int> number)
{
    std::optional<QString> colour;
    if (block.kind == BlockKind::quote || (block.kind == BlockKind::checklist && block.checked))
        colour = QString::fromUtf16(quoteAndCheckedColour);

    // Word knows nine levels; a negative indent (never written by the editor) is level 0.
    const int level = std::clamp(block.indent, 0, 8);
    const long long i = (long long)(block.indent) * levelTwentieths;
    QString pPr;
    switch (block.kind) {
    case BlockKind::title:
        pPr = pStyle(QStringLiteral("Title"));
        break;
    case BlockKind::heading1:
        pPr = pStyle(QStringLiteral("Heading1"));
        break;
    case BlockKind::heading2:
        pPr = pStyle(QStringLiteral("Heading2"));
        break;
    case BlockKind::heading3:
        pPr = pStyle(QStringLiteral("Heading3"));
        break;
    case BlockKind::bullet:
        pPr = pStyle(QStringLiteral("ListParagraph"))
              + QStringLiteral("<w:numPr>%1%2</w:numPr>")
                    .arg(wVal(QStringLiteral("ilvl"), num(level)),
                         wVal(QStringLiteral("numId"), QStringLiteral("1")));
        break;
    case BlockKind::numbered: {
        if (number == 1 || !m_instanceByLevel.contains(level)) {
            const int numId = int(m_numberingInstances.size()) + 2;
            m_numberingInstances.emplace_back(numId, level);
            m_instanceByLevel[level] = numId;
        }
        const int numId = m_instanceByLevel.value(level, 2);
        pPr = pStyle(QStringLiteral("ListParagraph"))
              + QStringLiteral("<w:numPr>%1%2</w:numPr>")
                    .arg(wVal(QStringLiteral("ilvl"), num(level)),
                         wVal(QStringLiteral("numId"), num(numId)));
        break;
    }
    case BlockKind::checklist:
    case BlockKind::toggle:
        pPr = pStyle(QStringLiteral("ListParagraph"))
              + QStringLiteral("<w:tabs><w:tab w:val=\"left\" w:pos=\"%1\"/></w:tabs>")
                    .arg(num(i + levelTwentieths))
              + QStringLiteral("<w:ind w:left=\"%1\" w:hanging=\"360\"/>")
                    .arg(num(i + levelTwentieths));
        break;
    case BlockKind::quote:
        pPr = pStyle(QStringLiteral("Quote")) + indentXML(i + 200);
        break;
    case BlockKind::code:
        pPr = pStyle(QStringLiteral("Code")) + indentXML(i);
        break;
    case BlockKind::divider:
        pPr = pStyle(QStringLiteral("Divider")) + indentXML(i);
        break;
    default:
        pPr = indentXML(i);
        break;
    }

    QString xml = QStringLiteral("<w:p>");
    xml += pPr.isEmpty() ? QStringLiteral("<w:pPr/>")
                         : QStringLiteral("<w:pPr>") + pPr + QStringLiteral("</w:pPr>");
    if (block.kind == BlockKind::checklist || block.kind == BlockKind::toggle) {
        ExportRun marker;
        if (block.kind == BlockKind::toggle)
            marker.text = QStringLiteral("\u25BE\t");
        else
            marker.text = block.checked ? QStringLiteral("\u2611\t") : QStringLiteral("\u2610\t");
        xml += runXML(marker, colour, false, false);
    }
    if (block.kind == BlockKind::image || block.kind == BlockKind::chart
        || block.kind == BlockKind::diagram)
        xml += imageRunXML(block);
    xml += runsXML(exportRuns(block), colour, false);
    return xml + QStringLiteral("</w:p>");
}

QString WordDocumentWriter::runsXML(const std::vector<ExportRun> &runs,
                                    const std::optional<QString> &colour, bool forcedBold)
{
    QString xml;
    for (const ExportRun &run : runs) {
        if (!run.link) {
            xml += runXML(run, colour, forcedBold, false);
            continue;
        }
        m_links.push_back(*run.link);
        xml += QStringLiteral("<w:hyperlink r:id=\"rIdLink%1\" w:history=\"1\">")
                   .arg(num(qint64(m_links.size())))
               + runXML(run, QString::fromUtf16(ExportColor::link), forcedBold, true)
               + QStringLiteral("</w:hyperlink>");
    }
    return xml;
}

QString WordDocumentWriter::runXML(const ExportRun &run, const std::optional<QString> &colour,
                                   bool forcedBold, bool forcedUnderline)
{
    QString rPr;
    if (run.bold || forcedBold)
        rPr += QStringLiteral("<w:b/><w:bCs/>");
    if (run.italic)
        rPr += QStringLiteral("<w:i/><w:iCs/>");
    if (run.underline || forcedUnderline)
        rPr += wVal(QStringLiteral("u"), QStringLiteral("single"));
    if (run.strikethrough)
        rPr += QStringLiteral("<w:strike/>");
    std::optional<QString> runColour = colour;
    if (run.highlight)
        runColour = hexString(highlightColorBaseColor(*run.highlight));
    if (runColour)
        rPr += wVal(QStringLiteral("color"), *runColour);

    QString xml = QStringLiteral("<w:r>");
    xml += rPr.isEmpty() ? QStringLiteral("<w:rPr/>")
                         : QStringLiteral("<w:rPr>") + rPr + QStringLiteral("</w:rPr>");

    auto piece = [](QStringView text) -> QString {
        const QString escaped = xmlEscaped(text);
        if (escaped.isEmpty())
            return QStringLiteral("<w:t xml:space=\"preserve\"/>");
        return QStringLiteral("<w:t xml:space=\"preserve\">") + escaped + QStringLiteral("</w:t>");
    };
    auto line = [&](QStringView text) -> QString {
        QString out;
        qsizetype start = 0;
        for (qsizetype k = 0; k <= text.size(); ++k) {
            if (k == text.size() || text[k] == u'\t') {
                if (start > 0)
                    out += QStringLiteral("<w:tab/>");
                out += piece(text.mid(start, k - start));
                start = k + 1;
            }
        }
        return out;
    };
    const QStringView text = run.text;
    qsizetype start = 0;
    for (qsizetype k = 0; k <= text.size(); ++k) {
        const bool atEnd = k == text.size();
        // A carriage return and line feed pair is one character that the escaping drops whole;
        // it breaks no line.
        const bool lineBreak = !atEnd
                               && ((text[k] == u'\n' && (k == 0 || text[k - 1] != u'\r'))
                                   || text[k] == QChar(0x2028));
        if (atEnd || lineBreak) {
            if (start > 0)
                xml += QStringLiteral("<w:br/>");
            xml += line(text.mid(start, k - start));
            start = k + 1;
        }
    }
    return xml + QStringLiteral("</w:r>");
}

QString WordDocumentWriter::indentXML(long long value)
{
    if (value < 1)
        return QString();
    return QStringLiteral("<w:ind w:left=\"%1\"/>").arg(num(value));
}

QString WordDocumentWriter::tableBordersXML()
{
    QString xml = QStringLiteral("<w:tblBorders>");
    for (const char *edge : {"top", "left", "bottom", "right", "insideH", "insideV"})
        xml += QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"DCDCDC\"/>")
                   .arg(QLatin1String(edge));
    xml += QStringLiteral("</w:tblBorders><w:tblCellMar>"
                          "<w:top w:w=\"100\" w:type=\"dxa\"/>"
                          "<w:left w:w=\"140\" w:type=\"dxa\"/>"
                          "<w:bottom w:w=\"100\" w:type=\"dxa\"/>"
                          "<w:right w:w=\"140\" w:type=\"dxa\"/>"
                          "</w:tblCellMar>");
    return xml;
}

QString WordDocumentWriter::tableXML(const std::vector<TableRef::Row> &rows,
                                     const std::vector<TableRef::Alignment> &alignments,
                                     int indent)
{
    const long long columns = std::max<long long>(1, (long long)alignments.size());
    const long long tableWidth =
        twentieths(m_pageWidth - 2 * m_margin - double(indent) * indentPoints);
    const long long columnWidth = tableWidth / columns;
    QString xml = QStringLiteral("<w:tbl><w:tblPr>")
                  + wVal(QStringLiteral("tblStyle"), QStringLiteral("NoteTable"))
                  + QStringLiteral("<w:tblW w:w=\"%1\" w:type=\"dxa\"/>").arg(num(tableWidth))
                  + tableBordersXML()
                  + QStringLiteral("<w:tblInd w:w=\"%1\" w:type=\"dxa\"/>")
                        .arg(num(twentieths(double(indent) * indentPoints)))
                  + QStringLiteral("<w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>");
    for (long long c = 0; c < columns; ++c)
        xml += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(num(columnWidth));
    xml += QStringLiteral("</w:tblGrid>");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        xml += QStringLiteral("<w:tr>");
        if (r == 0)
            xml += QStringLiteral("<w:trPr><w:tblHeader/></w:trPr>");
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            QString pPr = pStyle(QStringLiteral("TableText"));
            if (c < alignments.size()) {
                if (alignments[c] == TableRef::Alignment::center)
                    pPr += wVal(QStringLiteral("jc"), QStringLiteral("center"));
                else if (alignments[c] == TableRef::Alignment::trailing)
                    pPr += wVal(QStringLiteral("jc"), QStringLiteral("right"));
            }
            xml += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>")
                       .arg(num(columnWidth))
                   + QStringLiteral("<w:p><w:pPr>") + pPr + QStringLiteral("</w:pPr>")
                   + runsXML(exportRuns(rows[r][c]), std::nullopt, r == 0)
                   + QStringLiteral("</w:p></w:tc>");
        }
        xml += QStringLiteral("</w:tr>");
    }
    return xml + QStringLiteral("</w:tbl><w:p><w:pPr>") + pStyle(QStringLiteral("TableSpacer"))
           + QStringLiteral("</w:pPr></w:p>");
}

QString WordDocumentWriter::imageRunXML(const Block &block)
{
    const double available =
        m_pageWidth - 2 * m_margin - double(block.indent) * indentPoints;
    const std::optional<QImage> image = exportImage(block, available);
    if (!image || image->isNull())
        return QString();
    const QSizeF size = image->deviceIndependentSize();
    if (!(size.width() > 0) || !(size.height() > 0))
        return QString();
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image->save(&buffer, "PNG") || png.isEmpty())
        return QString();
    m_images.push_back(png);
    const QString n = num(qint64(m_images.size()));
    const double scale = std::min({available / size.width(), 1.0,
                                   (m_pageHeight - 2 * m_margin) * 0.8 / size.height()});
    const QString cx = num((long long)(size.width() * scale * 12700));
    const QString cy = num((long long)(size.height() * scale * 12700));
    return QStringLiteral("<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" "
                          "distR=\"0\"><wp:extent cx=\"%1\" cy=\"%2\"/>")
               .arg(cx, cy)
           + QStringLiteral("<wp:docPr id=\"%1\" name=\"Image %1\"/>").arg(n)
           + QStringLiteral("<a:graphic><a:graphicData uri=\"%1\"><pic:pic><pic:nvPicPr>").arg(nsPic)
           + QStringLiteral("<pic:cNvPr id=\"%1\" name=\"image%1.png\"/><pic:cNvPicPr/>").arg(n)
           + QStringLiteral("</pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImage%1\"/>"
                            "<a:stretch><a:fillRect/></a:stretch></pic:blipFill>")
                 .arg(n)
           + QStringLiteral("<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/>"
                            "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>")
                 .arg(cx, cy)
           + QStringLiteral("</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>");
}

QString WordDocumentWriter::xmlEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar ch = text[k];
        char32_t scalar = ch.unicode();
        if (ch.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(ch, text[k + 1]);
            out += ch;
            out += text[++k];
            continue;
        }
        if (!isXmlCharacter(scalar) || ch.isSurrogate())
            continue;
        switch (scalar) {
        case U'&':
            out += QStringLiteral("&amp;");
            break;
        case U'<':
            out += QStringLiteral("&lt;");
            break;
        case U'>':
            out += QStringLiteral("&gt;");
            break;
        case U'"':
            out += QStringLiteral("&quot;");
            break;
        case U'\n':
            // The line feed of a carriage return and line feed pair goes with the return.
            if (k > 0 && text[k - 1] == u'\r')
                break;
            out += ch;
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QString WordDocumentWriter::numberingXML() const
{
    QString xml = xmlDeclaration + QStringLiteral("<w:numbering xmlns:w=\"%1\">").arg(nsW);
    for (int abstractId = 0; abstractId < 2; ++abstractId) {
        const bool bullets = abstractId == 0;
        xml += QStringLiteral("<w:abstractNum w:abstractNumId=\"%1\">").arg(abstractId)
               + wVal(QStringLiteral("multiLevelType"), QStringLiteral("multilevel"));
        for (int level = 0; level < 9; ++level)
            xml += QStringLiteral("<w:lvl w:ilvl=\"%1\">").arg(level)
                   + wVal(QStringLiteral("start"), QStringLiteral("1"))
                   + wVal(QStringLiteral("numFmt"),
                          bullets ? QStringLiteral("bullet") : QStringLiteral("decimal"))
                   + wVal(QStringLiteral("lvlText"), lvlText(bullets, level))
                   + wVal(QStringLiteral("lvlJc"), QStringLiteral("left"))
                   + QStringLiteral("<w:pPr><w:ind w:left=\"%1\" w:hanging=\"360\"/></w:pPr></w:lvl>")
                         .arg((level + 1) * levelTwentieths);
        xml += QStringLiteral("</w:abstractNum>");
    }
    xml += QStringLiteral("<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    for (const auto &[numId, level] : m_numberingInstances)
        xml += QStringLiteral("<w:num w:numId=\"%1\"><w:abstractNumId w:val=\"1\"/>"
                              "<w:lvlOverride w:ilvl=\"%2\"><w:startOverride w:val=\"1\"/>"
                              "</w:lvlOverride></w:num>")
                   .arg(numId)
                   .arg(level);
    return xml + QStringLiteral("</w:numbering>");
}

QString WordDocumentWriter::stylesXML()
{
    const QString helvetica = QStringLiteral(
        "<w:rFonts w:ascii=\"Helvetica\" w:hAnsi=\"Helvetica\" w:eastAsia=\"Helvetica\" "
        "w:cs=\"Helvetica\"/>");
    const QString headingSpacing = QStringLiteral("264");
    const QString p = QStringLiteral("paragraph");
    QString xml = xmlDeclaration + QStringLiteral("<w:styles xmlns:w=\"%1\">").arg(nsW);
    xml += QStringLiteral("<w:docDefaults><w:rPrDefault><w:rPr>") + helvetica
           + wVal(QStringLiteral("color"), QStringLiteral("1F2225"))
           + wVal(QStringLiteral("sz"), QStringLiteral("22"))
           + wVal(QStringLiteral("szCs"), QStringLiteral("22"))
           + wVal(QStringLiteral("lang"), QStringLiteral("en-US"))
           + QStringLiteral("</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>")
           + spacing(QStringLiteral("0"), QStringLiteral("120"), QStringLiteral("312"),
                     QStringLiteral("auto"))
           + QStringLiteral("</w:pPr></w:pPrDefault></w:docDefaults>");
    xml += style(p, QStringLiteral("Normal"), QStringLiteral("Normal"), false, false, true, {},
                 helvetica + wVal(QStringLiteral("color"), QStringLiteral("1F2225"))
                     + wVal(QStringLiteral("sz"), QStringLiteral("22"))
                     + wVal(QStringLiteral("szCs"), QStringLiteral("22")),
                 true);
    xml += style(p, QStringLiteral("Title"), QStringLiteral("Title"), true, true, true,
                 QStringLiteral("<w:pBdr><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"8\" "
                                "w:color=\"DCDCDC\"/></w:pBdr>")
                     + spacing({}, QStringLiteral("360"), headingSpacing, QStringLiteral("auto")),
                 boldAndSize(40));
    const struct { const char *id; const char *name; const char *before; int outline; int size; }
        headings[] = {{"Heading1", "heading 1", "360", 0, 32},
                      {"Heading2", "heading 2", "240", 1, 28},
                      {"Heading3", "heading 3", "240", 2, 24}};
    for (const auto &h : headings)
        xml += style(p, QLatin1String(h.id), QLatin1String(h.name), true, true, true,
                     QStringLiteral("<w:keepNext/>")
                         + spacing(QLatin1String(h.before), QStringLiteral("160"), headingSpacing,
                                   QStringLiteral("auto"))
                         + wVal(QStringLiteral("outlineLvl"), num(h.outline)),
                     boldAndSize(h.size));
    xml += style(p, QStringLiteral("ListParagraph"), QStringLiteral("List Paragraph"), true, false,
                 true, spacing({}, QStringLiteral("60")), {});
    xml += style(p, QStringLiteral("Quote"), QStringLiteral("Quote"), true, false, true,
                 QStringLiteral("<w:pBdr><w:left w:val=\"single\" w:sz=\"16\" w:space=\"8\" "
                                "w:color=\"DCDCDC\"/></w:pBdr>"),
                 wVal(QStringLiteral("color"), QStringLiteral("6B7075")));
    xml += style(p, QStringLiteral("Code"), QStringLiteral("Code"), true, false, false,
                 QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"F5F5F5\"/>")
                     + spacing(QStringLiteral("60"), QStringLiteral("180"), headingSpacing,
                               QStringLiteral("auto")),
                 QStringLiteral("<w:rFonts w:ascii=\"Menlo\" w:hAnsi=\"Menlo\" "
                                "w:cs=\"Courier New\"/>")
                     + wVal(QStringLiteral("sz"), QStringLiteral("19"))
                     + wVal(QStringLiteral("szCs"), QStringLiteral("19")));
    xml += style(p, QStringLiteral("Divider"), QStringLiteral("Divider"), true, false, false,
                 QStringLiteral("<w:pBdr><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"1\" "
                                "w:color=\"DCDCDC\"/></w:pBdr>")
                     + spacing(QStringLiteral("0"), QStringLiteral("240"), QStringLiteral("120"),
                               QStringLiteral("exact")),
                 {});
    xml += style(p, QStringLiteral("TableText"), QStringLiteral("Table Text"), true, false, false,
                 spacing(QStringLiteral("0"), QStringLiteral("0")), {});
    xml += style(p, QStringLiteral("TableSpacer"), QStringLiteral("Table Spacer"), true, false,
                 false,
                 spacing(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("200"),
                         QStringLiteral("exact")),
                 {});
    xml += QStringLiteral("<w:style w:type=\"table\" w:styleId=\"NoteTable\">")
           + wVal(QStringLiteral("name"), QStringLiteral("Note Table"))
           + QStringLiteral("<w:tblPr>") + tableBordersXML()
           + QStringLiteral("</w:tblPr></w:style>");
    return xml + QStringLiteral("</w:styles>");
}

} // namespace NoteEditor
