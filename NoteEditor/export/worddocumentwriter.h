#pragma once

#include "NoteEditor/document/block.h"
#include "NoteEditor/export/exportrun.h"
#include "NoteEditor/export/wordexporterror.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace NoteEditor {

// Writes a prepared block list as a WordprocessingML package: six XML parts of its own
// (content types, package relationships, document, document relationships, styles, numbering)
// and one PNG per picture, in a ZIP archive of stored members. It brings its own styles and list
// numbering so that the document looks like the note whatever the reader's templates are.
// One writer serves one export; writing the body fills the link, image and numbering lists
// that the other parts read afterwards.
class WordDocumentWriter
{
public:
    // Points of one indent level in both exports.
    static constexpr double indentPoints = 18;

    WordDocumentWriter(std::vector<Block> blocks, double pageWidth, double pageHeight,
                       double margin);

    // The whole package. Fails only when the archive would not fit the ZIP format.
    std::expected<QByteArray, WordExportError> package();

    const std::vector<Block> &blocks() const { return m_blocks; }
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }
    double margin() const { return m_margin; }
    const std::vector<QUrl> &links() const { return m_links; }
    const std::vector<QByteArray> &images() const { return m_images; }
    const std::vector<std::pair<int, int>> &numberingInstances() const
    {
        return m_numberingInstances;
    }
    const QMap<int, int> &instanceByLevel() const { return m_instanceByLevel; }

    // The parts, and the pieces they are made of.
    static QString contentTypesXML();
    static QString packageRelationshipsXML();
    QString bodyXML();
    QString documentXML(const QString &body) const;
    QString relationshipsXML() const;
    static QString stylesXML();
    QString numberingXML() const;
    QString paragraphXML(const Block &block, std::optional<int> number);
    QString tableXML(const std::vector<TableRef::Row> &rows,
                     const std::vector<TableRef::Alignment> &alignments, int indent);
    static QString runXML(const ExportRun &run, const std::optional<QString> &colour,
                          bool forcedBold, bool forcedUnderline);
    QString imageRunXML(const Block &block);
    static QString indentXML(long long twentieths);
    static QString tableBordersXML();
    // Escapes markup characters and drops every character XML 1.0 cannot hold (controls other
    // than tab and line feed, carriage returns, lone surrogates, U+FFFE and U+FFFF).
    static QString xmlEscaped(QStringView text);

    // Points as twentieths of a point, halves away from zero.
    static long long twentieths(double points);

private:
    QString runsXML(const std::vector<ExportRun> &runs, const std::optional<QString> &colour,
                    bool forcedBold);

    std::vector<Block> m_blocks;
    double m_pageWidth;
    double m_pageHeight;
    double m_margin;
    std::vector<QUrl> m_links;
    std::vector<QByteArray> m_images;
    std::vector<std::pair<int, int>> m_numberingInstances;
    QMap<int, int> m_instanceByLevel;
};

} // namespace NoteEditor
