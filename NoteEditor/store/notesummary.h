#pragma once

#include "NoteEditor/document/block.h"
#include "NoteEditor/store/pagepreview.h"
#include "platform/date.h"

#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>
#include <vector>

namespace NoteEditor {

class NoteModel;
class NotePreviewRenderer;
struct NoteDocument;

// What lists, cards, breadcrumbs and previews know of a note. A plain value; the note store
// keeps one per note and recognises an unchanged one by equality of all fields.
class NoteSummary
{
public:
    NoteSummary(QUuid id, QString title, Platform::Date modified, std::optional<QUuid> parentID,
                QString text, PagePreview preview, double previewHeight);

    // Of a document being saved: the title comes from its title block.
    static NoteSummary ofDocument(const NoteDocument &document, NotePreviewRenderer &previews);
    // Of a stored record: the title and time as stored, the rest read from its Markdown.
    static NoteSummary ofRecord(const QUuid &id, const NoteModel &record,
                                const std::optional<QUuid> &parentID,
                                NotePreviewRenderer &previews);

    // The body as plain text: every non-title block's characters, empty ones left out, joined
    // with one space. Unlike Block::plainText, table cells do not count.
    static QString plainText(const std::vector<Block> &blocks);

    const QUuid &id() const { return m_id; }
    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    Platform::Date modified() const { return m_modified; }
    void setModified(Platform::Date modified) { m_modified = modified; }
    const std::optional<QUuid> &parentID() const { return m_parentID; }
    void setParentID(const std::optional<QUuid> &parentID) { m_parentID = parentID; }
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    const PagePreview &preview() const { return m_preview; }
    void setPreview(const PagePreview &preview) { m_preview = preview; }
    // Height of the preview page at the renderer's page width of 640 points.
    double previewHeight() const { return m_previewHeight; }
    void setPreviewHeight(double height) { m_previewHeight = height; }

    // The title, or "Untitled" when it is empty.
    QString titleWithEmptyValue() const;

    friend bool operator==(const NoteSummary &, const NoteSummary &) = default;

private:
    static NoteSummary ofBlocks(const QUuid &id, QString title, Platform::Date modified,
                                const std::optional<QUuid> &parentID,
                                const std::vector<Block> &blocks, NotePreviewRenderer &previews);

    QUuid m_id;
    QString m_title;
    Platform::Date m_modified;
    std::optional<QUuid> m_parentID;
    QString m_text;
    PagePreview m_preview;
    double m_previewHeight = 0;
};

} // namespace NoteEditor
