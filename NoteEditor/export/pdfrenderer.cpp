#include "NoteEditor/export/pdfrenderer.h"

#include "NoteEditor/document/highlightcolor.h"
#include "NoteEditor/export/exportcolor.h"
#include "NoteEditor/markdown/notemarkdown.h"

#include <QtCore/QBuffer>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextTable>

#include <algorithm>

namespace NoteEditor {

namespace {

QColor hex(const char16_t *value)
{
    return ExportColor::color(QStringView(value));
}

QTextBlockFormat baseParagraph(int indent)
{
    const double x = indent * pdfIndentWidth;
    QTextBlockFormat format;
    format.setLeftMargin(x);
    format.setTextIndent(0);
    format.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
    format.setBottomMargin(6);
    return format;
}

// A box is a one-cell table as wide as the column, its edges drawn per side.
struct Box
{
    double leftBorder = 0, bottomBorder = 0;
    double padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
    double marginLeft = 0, marginTop = 0, marginBottom = 0;
    std::optional<QColor> background;
};

std::optional<Box> boxOf(const Block &block)
{
    const double x = block.indent * pdfIndentWidth;
    Box box;
    switch (block.kind) {
    case BlockKind::title:
        box.bottomBorder = 0.5;
        box.padBottom = 10;
        box.marginBottom = 18;
        return box;
    case BlockKind::quote:
        box.leftBorder = 2;
        box.padLeft = 10;
        box.marginLeft = x;
        box.marginBottom = 6;
        return box;
    case BlockKind::code:
        box.background = hex(ExportColor::codeBackground);
        box.padLeft = box.padTop = box.padRight = box.padBottom = 10;
        box.marginLeft = x;
        box.marginTop = 4;
        box.marginBottom = 8;
        return box;
    case BlockKind::divider:
        box.bottomBorder = 0.5;
        box.marginLeft = x;
        box.marginTop = 6;
        box.marginBottom = 12;
        return box;
    default:
        return std::nullopt;
    }
}

QTextBlockFormat paragraphStyle(const Block &block)
{
    const double x = block.indent * pdfIndentWidth;
    QTextBlockFormat format = baseParagraph(block.indent);
    switch (block.kind) {
    case BlockKind::title:
        format.setLineHeight(110, QTextBlockFormat::ProportionalHeight);
        // The title's spacing after is the margin below its box.
        format.setLeftMargin(x);
        format.setBottomMargin(0);
        break;
    case BlockKind::heading1:
        format.setLineHeight(110, QTextBlockFormat::ProportionalHeight);
        format.setTopMargin(18);
        format.setBottomMargin(8);
        break;
    case BlockKind::heading2:
    case BlockKind::heading3:
        format.setLineHeight(110, QTextBlockFormat::ProportionalHeight);
        format.setTopMargin(12);
        format.setBottomMargin(8);
        break;
    case BlockKind::bullet:
    case BlockKind::numbered:
    case BlockKind::checklist:
    case BlockKind::toggle:
        format.setLeftMargin(x + 18);
        format.setTextIndent(-18);
        format.setTabPositions({QTextOption::Tab(x + 18, QTextOption::LeftTab)});
        format.setBottomMargin(3);
        break;
    case BlockKind::quote:
        // The box carries the indent; its text starts at the box's padding.
        format.setLeftMargin(0);
        format.setBottomMargin(0);
        break;
    case BlockKind::code:
        format.setLeftMargin(0);
        format.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
        format.setBottomMargin(0);
        break;
    case BlockKind::divider:
        format.setLeftMargin(0);
        format.setLineHeight(1, QTextBlockFormat::FixedHeight);
        format.setBottomMargin(0);
        break;
    case BlockKind::image:
    case BlockKind::chart:
    case BlockKind::diagram:
        format.setTopMargin(4);
        format.setBottomMargin(10);
        break;
    default:
        break;
    }
    return format;
}

QString lineSeparated(QString text)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Builds the document block by block; the document starts with one empty block that the
// first paragraph takes over.
class PdfTextBuilder
{
public:
    PdfTextBuilder(QTextDocument &document, const NoteExportPageSetup &setup)
        : m_document(document), m_cursor(&document), m_setup(setup)
    {
    }

    void appendBlock(const Block &block, std::optional<int> number)
    {
        const auto box = boxOf(block);
        if (box)
            beginBox(*box);
        else
            beginParagraph();
        m_cursor.setBlockFormat(paragraphStyle(block));
        // A dummy char format so the paragraph's own height follows the block's font.
        m_cursor.mergeBlockCharFormat(pdfRunFormat(block, std::nullopt, false));

        const QString marker = listMarker(block, number);
        if (!marker.isEmpty())
            m_cursor.insertText(marker, pdfRunFormat(block, std::nullopt, false));
        appendAttachment(block);
        for (const auto &run : exportRuns(block))
            m_cursor.insertText(lineSeparated(run.text), pdfRunFormat(block, run, false));
        if (box)
            endBox();
    }

    void appendTable(const TableRef &table, int indent)
    {
        const double x = indent * pdfIndentWidth;
        const int columns = std::max<int>(1, int(table.alignments.size()));
        const int rows = int(table.rows.size());
        if (rows == 0)
            return;
        QTextTableFormat format;
        format.setBorder(0);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setLeftMargin(x);
        format.setTopMargin(4);
        format.setBottomMargin(14);
        QList<QTextLength> widths;
        for (int c = 0; c < columns; ++c)
            widths.append(QTextLength(QTextLength::PercentageLength, 100.0 / columns));
        format.setColumnWidthConstraints(widths);
        prepareForTable();
        QTextTable *textTable = m_cursor.insertTable(rows, columns, format);
        const Block blank = Block::makeText(BlockKind::paragraph);
        for (int r = 0; r < rows; ++r) {
            const auto &row = table.rows[size_t(r)];
            for (int c = 0; c < columns && c < int(row.size()); ++c) {
                QTextTableCell cell = textTable->cellAt(r, c);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                const QBrush rule(hex(ExportColor::rule));
                cellFormat.setBorder(0.5);
                cellFormat.setBorderBrush(rule);
                cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                cellFormat.setTopPadding(6);
                cellFormat.setBottomPadding(6);
                cellFormat.setLeftPadding(8);
                cellFormat.setRightPadding(8);
                cell.setFormat(cellFormat);
                QTextCursor cellCursor = cell.firstCursorPosition();
                QTextBlockFormat paragraph;
                paragraph.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
                const auto alignment = c < int(table.alignments.size())
                                           ? table.alignments[size_t(c)]
                                           : TableRef::Alignment::none;
                paragraph.setAlignment(alignment == TableRef::Alignment::center ? Qt::AlignHCenter
                                       : alignment == TableRef::Alignment::trailing
                                           ? Qt::AlignRight
                                           : Qt::AlignLeft);
                cellCursor.setBlockFormat(paragraph);
                cellCursor.mergeBlockCharFormat(pdfRunFormat(blank, std::nullopt, r == 0));
                for (const auto &run : exportRuns(row[size_t(c)]))
                    cellCursor.insertText(lineSeparated(run.text),
                                          pdfRunFormat(blank, run, r == 0));
            }
        }
        m_cursor.movePosition(QTextCursor::End);
        m_fresh = true;
    }

private:
    void beginParagraph()
    {
        if (!m_fresh)
            m_cursor.insertBlock();
        m_fresh = false;
    }

    void prepareForTable()
    {
        // A table goes in at a fresh block; the empty block after it takes the next paragraph.
        if (!m_fresh)
            m_cursor.insertBlock();
        m_fresh = false;
    }

    void beginBox(const Box &box)
    {
        QTextTableFormat format;
        format.setBorder(0);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setLeftMargin(box.marginLeft);
        format.setTopMargin(box.marginTop);
        format.setBottomMargin(box.marginBottom);
        prepareForTable();
        QTextTable *table = m_cursor.insertTable(1, 1, format);
        QTextTableCell cell = table->cellAt(0, 0);
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        const QBrush rule(hex(ExportColor::rule));
        cellFormat.setLeftBorder(box.leftBorder);
        cellFormat.setLeftBorderBrush(rule);
        cellFormat.setLeftBorderStyle(box.leftBorder > 0 ? QTextFrameFormat::BorderStyle_Solid
                                                         : QTextFrameFormat::BorderStyle_None);
        cellFormat.setBottomBorder(box.bottomBorder);
        cellFormat.setBottomBorderBrush(rule);
        cellFormat.setBottomBorderStyle(box.bottomBorder > 0 ? QTextFrameFormat::BorderStyle_Solid
                                                             : QTextFrameFormat::BorderStyle_None);
        cellFormat.setTopBorder(0);
        cellFormat.setTopBorderStyle(QTextFrameFormat::BorderStyle_None);
        cellFormat.setRightBorder(0);
        cellFormat.setRightBorderStyle(QTextFrameFormat::BorderStyle_None);
        cellFormat.setLeftPadding(box.padLeft);
        cellFormat.setTopPadding(box.padTop);
        cellFormat.setRightPadding(box.padRight);
        cellFormat.setBottomPadding(box.padBottom);
        if (box.background)
            cellFormat.setBackground(*box.background);
        cell.setFormat(cellFormat);
        m_cursor = cell.firstCursorPosition();
    }

    void endBox()
    {
        m_cursor.movePosition(QTextCursor::End);
        m_fresh = true;
    }

    void appendAttachment(const Block &block)
    {
        const auto picture = exportImage(block, m_setup.printableWidth() - block.indent * pdfIndentWidth);
        if (!picture || picture->isNull())
            return;
        const QSizeF natural = picture->deviceIndependentSize();
        if (natural.width() <= 0 || natural.height() <= 0)
            return;
        const QSizeF size = pdfAttachmentSize(natural, block.indent, m_setup);
        const QUrl name(QStringLiteral("export-picture:%1").arg(++m_pictures));
        m_document.addResource(QTextDocument::ImageResource, name, *picture);
        QTextImageFormat format;
        format.setName(name.toString());
        format.setWidth(size.width());
        format.setHeight(size.height());
        m_cursor.insertImage(format);
    }

    QTextDocument &m_document;
    QTextCursor m_cursor;
    const NoteExportPageSetup &m_setup;
    bool m_fresh = true;
    int m_pictures = 0;
};

} // namespace

QFont pdfFont(BlockKind kind)
{
    QFont font = QFontDatabase::systemFont(kind == BlockKind::code ? QFontDatabase::FixedFont
                                                                   : QFontDatabase::GeneralFont);
    switch (kind) {
    case BlockKind::title:
        font.setPointSizeF(20);
        font.setWeight(QFont::Bold);
        break;
    case BlockKind::heading1:
        font.setPointSizeF(16);
        font.setWeight(QFont::DemiBold);
        break;
    case BlockKind::heading2:
        font.setPointSizeF(14);
        font.setWeight(QFont::DemiBold);
        break;
    case BlockKind::heading3:
        font.setPointSizeF(12);
        font.setWeight(QFont::DemiBold);
        break;
    case BlockKind::code:
        font.setPointSizeF(9.5);
        font.setWeight(QFont::Normal);
        break;
    default:
        font.setPointSizeF(11);
        font.setWeight(QFont::Normal);
        break;
    }
    return font;
}

QColor pdfTextColor(const Block &block)
{
    if (block.kind == BlockKind::quote || (block.kind == BlockKind::checklist && block.checked))
        return hex(ExportColor::secondaryText);
    return hex(ExportColor::bodyText);
}

QString listMarker(const Block &block, std::optional<int> number)
{
    switch (block.kind) {
    case BlockKind::bullet:
        return QStringLiteral("\u2022\t");
    case BlockKind::numbered:
        return QString::number(number.value_or(1)) + QStringLiteral(".\t");
    case BlockKind::checklist:
        return block.checked ? QStringLiteral("\u2611\t") : QStringLiteral("\u2610\t");
    case BlockKind::toggle:
        return QStringLiteral("\u25BE\t");
    default:
        return {};
    }
}

QTextCharFormat pdfRunFormat(const Block &block, const std::optional<ExportRun> &run,
                             bool forcedBold)
{
    QTextCharFormat format;
    QFont font = pdfFont(block.kind);
    if (forcedBold || (run && run->bold))
        font.setBold(true);
    if (run && run->italic)
        font.setItalic(true);
    format.setFont(font);
    format.setForeground(pdfTextColor(block));
    if (!run)
        return format;
    if (run->highlight)
        format.setForeground(highlightColorBaseColor(*run->highlight));
    if (run->link) {
        format.setAnchor(true);
        format.setAnchorHref(run->link->toString());
        format.setForeground(hex(ExportColor::link));
        format.setFontUnderline(true);
    }
    if (run->underline)
        format.setFontUnderline(true);
    if (run->strikethrough)
        format.setFontStrikeOut(true);
    return format;
}

QSizeF pdfAttachmentSize(const QSizeF &picture, int indent, const NoteExportPageSetup &setup)
{
    const double width = setup.printableWidth() - indent * pdfIndentWidth;
    const double scale = std::min({width / picture.width(), 1.0,
                                   setup.printableHeight() * 0.8 / picture.height()});
    return picture * scale;
}

std::unique_ptr<QTextDocument> pdfText(const std::vector<Block> &blocks,
                                       const NoteExportPageSetup &setup)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(pdfFont(BlockKind::paragraph));
    document->setTextWidth(setup.printableWidth());
    std::vector<std::pair<BlockKind, int>> shapes;
    shapes.reserve(blocks.size());
    for (const auto &block : blocks)
        shapes.emplace_back(block.kind, block.indent);
    const auto numbers = listItemNumbers(shapes);
    PdfTextBuilder builder(*document, setup);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block &block = blocks[i];
        if (block.kind == BlockKind::table && block.table)
            builder.appendTable(*block.table, block.indent);
        else
            builder.appendBlock(block, i < numbers.size() ? numbers[i] : std::nullopt);
    }
    return document;
}

std::expected<QByteArray, NoteExportError> pdfData(const std::vector<Block> &blocks,
                                                   const NoteExportPageSetup &setup)
{
    if (setup.printableWidth() <= 0 || setup.printableHeight() <= 0)
        return std::unexpected(NoteExportError{NoteExportError::Code::PageTooSmall,
                                               QStringLiteral("The page leaves no room to print on.")});
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one unit is one point
        writer.setPageSize(setup.paper);
        writer.setPageMargins(QMarginsF(setup.margin, setup.margin, setup.margin, setup.margin),
                              QPageLayout::Point);
        writer.setCreator(QStringLiteral("Vostrel"));
        auto document = pdfText(blocks, setup);
        document->documentLayout()->setPaintDevice(&writer);
        document->setPageSize(QSizeF(setup.printableWidth(), setup.printableHeight()));
        document->print(&writer);
    }
    if (!bytes.startsWith("%PDF"))
        return std::unexpected(NoteExportError{NoteExportError::Code::PdfFailed,
                                               QStringLiteral("The PDF could not be produced.")});
    return bytes;
}

} // namespace NoteEditor
