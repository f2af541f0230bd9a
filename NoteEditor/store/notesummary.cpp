#include "NoteEditor/store/notesummary.h"

#include "NoteEditor/document/notedocument.h"
#include "NoteEditor/markdown/notemarkdown.h"
#include "NoteEditor/notemodel.h"
#include "NoteEditor/preview/notepreviewrenderer.h"

#include <QtCore/QStringList>

#include <utility>

namespace NoteEditor {

NoteSummary::NoteSummary(QUuid id, QString title, Platform::Date modified,
                         std::optional<QUuid> parentID, QString text, PagePreview preview,
                         double previewHeight)
    : m_id(id)
    , m_title(std::move(title))
    , m_modified(modified)
    , m_parentID(std::move(parentID))
    , m_text(std::move(text))
    , m_preview(std::move(preview))
    , m_previewHeight(previewHeight)
{
}

NoteSummary NoteSummary::ofBlocks(const QUuid &id, QString title, Platform::Date modified,
                                  const std::optional<QUuid> &parentID,
                                  const std::vector<Block> &blocks, NotePreviewRenderer &previews)
{
    return NoteSummary(id, std::move(title), modified, parentID, plainText(blocks),
                       PagePreview::make(blocks), previews.estimatedHeight(blocks));
}

NoteSummary NoteSummary::ofDocument(const NoteDocument &document, NotePreviewRenderer &previews)
{
    return ofBlocks(document.id, document.title(), document.modified, document.parentID,
                    document.blocks, previews);
}

NoteSummary NoteSummary::ofRecord(const QUuid &id, const NoteModel &record,
                                  const std::optional<QUuid> &parentID,
                                  NotePreviewRenderer &previews)
{
    const std::vector<Block> blocks = parseMarkdownBlocks(record.markdown(), true, true);
    return ofBlocks(id, record.title(), record.updatedAt(), parentID, blocks, previews);
}

QString NoteSummary::plainText(const std::vector<Block> &blocks)
{
    QStringList parts;
    for (const Block &block : blocks) {
        if (block.kind == BlockKind::title || block.text.isEmpty())
            continue;
        parts.append(block.text.string());
    }
    return parts.join(QLatin1Char(' '));
}

QString NoteSummary::titleWithEmptyValue() const
{
    return m_title.isEmpty() ? QStringLiteral("Untitled") : m_title;
}

} // namespace NoteEditor
