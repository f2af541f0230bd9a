#include "NoteEditor/export/noteexport.h"

#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>

namespace NoteEditor {

namespace {

// Tabs and the Unicode space separators, not line breaks.
bool isBlankSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool isBlankParagraph(const Block &block)
{
    if (block.kind != BlockKind::paragraph)
        return false;
    for (const QChar c : block.text.string()) {
        if (!isBlankSpace(c))
            return false;
    }
    return true;
}

// Spaces, tabs and every line or paragraph separator.
bool isWhitespaceOrBreak(QChar c)
{
    return c.isSpace() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

constexpr qsizetype maxNameBytes = 200; // leaves room for the extension within 255 bytes

} // namespace

std::vector<Block> exportBlocks(const std::vector<Block> &blocks, const PageTitleLookup &pageTitle)
{
    std::vector<Block> prepared;
    prepared.reserve(blocks.size());
    for (const auto &block : blocks) {
        if (isBlankParagraph(block))
            continue;
        Block copy = block;
        if (copy.kind == BlockKind::page && copy.pageID && pageTitle) {
            const auto title = pageTitle(*copy.pageID);
            if (title && !title->isEmpty())
                copy.text = AttributedText(*title);
        }
        prepared.push_back(std::move(copy));
    }
    return prepared;
}

QString exportName(const std::vector<Block> &preparedBlocks)
{
    for (const auto &block : preparedBlocks) {
        if (block.kind != BlockKind::title)
            continue;
        const QString &text = block.text.string();
        qsizetype start = 0;
        qsizetype end = text.size();
        while (start < end && isWhitespaceOrBreak(text.at(start)))
            ++start;
        while (end > start && isWhitespaceOrBreak(text.at(end - 1)))
            --end;
        if (end > start)
            return text.mid(start, end - start);
        break; // only the first title block counts
    }
    return QStringLiteral("Untitled");
}

QString exportFileName(const QString &name, NoteExportFormat format)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            safe.append(QLatin1Char('-'));
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
                 || c == QChar::ParagraphSeparator)
            safe.append(QLatin1Char(' '));
        else
            safe.append(c);
    }
    while (safe.contains(QLatin1String("..")))
        safe.replace(QLatin1String(".."), QLatin1String("."));
    safe = safe.trimmed();
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    safe = safe.trimmed();
    // Cut to the byte budget on a character boundary.
    while (safe.toUtf8().size() > maxNameBytes) {
        qsizetype cut = safe.size() - 1;
        if (cut > 0 && safe.at(cut).isLowSurrogate())
            --cut;
        safe.truncate(cut);
    }
    if (safe.isEmpty())
        safe = QStringLiteral("Untitled");
    return safe + QLatin1Char('.') + exportFileExtension(format);
}

std::expected<QString, NoteExportError> writeExportFile(const QByteArray &data,
                                                        const QString &name,
                                                        NoteExportFormat format,
                                                        const QString &baseFolder)
{
    const QString base = baseFolder.isEmpty() ? QDir::tempPath() : baseFolder;
    const QString folder = QDir(base).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder))
        return std::unexpected(NoteExportError{NoteExportError::Code::FolderFailed,
                                               QStringLiteral("The export folder could not be made.")});
    const QString path = QDir(folder).filePath(exportFileName(name, format));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return std::unexpected(NoteExportError{NoteExportError::Code::WriteFailed,
                                               QStringLiteral("The exported file could not be written.")});
    return path;
}

} // namespace NoteEditor
