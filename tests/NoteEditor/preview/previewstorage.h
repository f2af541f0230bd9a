#pragma once

#include "NoteEditor/notemodel.h"
#include "NoteEditor/store/notestorage.h"
#include "NoteEditor/store/notestore.h"

#include <memory>
#include <vector>

namespace NoteRenderTest {

class PreviewNote final : public NoteEditor::NoteModel
{
public:
    QString recordId;
    std::optional<QString> recordParentId;
    QString recordTitle;
    QString recordMarkdown;
    Platform::Date recordUpdatedAt;

    QString id() const override { return recordId; }
    std::optional<QString> parentId() const override { return recordParentId; }
    void setParentId(const std::optional<QString> &parentId) override { recordParentId = parentId; }
    QString title() const override { return recordTitle; }
    void setTitle(const QString &title) override { recordTitle = title; }
    QString markdown() const override { return recordMarkdown; }
    void setMarkdown(const QString &markdown) override { recordMarkdown = markdown; }
    Platform::Date updatedAt() const override { return recordUpdatedAt; }
    void setUpdatedAt(const Platform::Date &updatedAt) override { recordUpdatedAt = updatedAt; }
};

// A host in memory that answers picture requests from a table of local files.
class PreviewStorage final : public NoteEditor::NoteStorage
{
public:
    std::vector<std::unique_ptr<PreviewNote>> records;
    QHash<QUrl, QUrl> files; // stored URL -> local file
    QList<QUrl> resolved;    // every URL asked for, in order

    QList<NoteEditor::NoteModel *> notes() const override
    {
        QList<NoteEditor::NoteModel *> list;
        for (const auto &r : records)
            list.append(r.get());
        return list;
    }
    NoteEditor::NoteModel *note(const QUuid &id) const override
    {
        for (const auto &r : records) {
            if (QUuid::fromString(r->recordId) == id)
                return r.get();
        }
        return nullptr;
    }
    NoteEditor::NoteModel *makeNote(const QUuid &id) override
    {
        auto note = std::make_unique<PreviewNote>();
        note->recordId = id.toString(QUuid::WithoutBraces);
        records.push_back(std::move(note));
        return records.back().get();
    }
    void deleteNote(const QUuid &) override {}
    std::optional<QUuid> createPage(const QString &, const std::optional<QString> &,
                                    const std::optional<QUuid> &) override
    {
        return std::nullopt;
    }
    QList<NoteEditor::NoteMention> mentionCandidates(const QString &) override { return {}; }
    std::optional<QUrl> importFile(const QUrl &) override { return std::nullopt; }
    void quickLook(const QUrl &, const QList<QUrl> &) override {}
    void resolveFile(const QUrl &url, const QString &, std::function<void(const QUrl &)> completion) override
    {
        resolved.append(url);
        const auto it = files.constFind(url);
        if (it != files.cend())
            completion(*it);
    }
};

} // namespace NoteRenderTest
