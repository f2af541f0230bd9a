#pragma once

#include "NoteEditor/notemodel.h"
#include "NoteEditor/store/notestorage.h"
#include "NoteEditor/store/notestore.h"

#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace NoteEditorTest {

// A note record that counts how often the store reads its fields.
class MemoryNote final : public NoteEditor::NoteModel
{
public:
    QString recordId;
    std::optional<QString> recordParentId;
    QString recordTitle;
    QString recordMarkdown;
    Platform::Date recordUpdatedAt;
    mutable int titleReads = 0;
    mutable int updatedAtReads = 0;
    QStringList writes; // field names in the order the store assigned them

    QString id() const override { return recordId; }
    std::optional<QString> parentId() const override { return recordParentId; }
    void setParentId(const std::optional<QString> &parentId) override
    {
        recordParentId = parentId;
        writes.append(QStringLiteral("parentId"));
    }
    QString title() const override
    {
        ++titleReads;
        return recordTitle;
    }
    void setTitle(const QString &title) override
    {
        recordTitle = title;
        writes.append(QStringLiteral("title"));
    }
    QString markdown() const override { return recordMarkdown; }
    void setMarkdown(const QString &markdown) override
    {
        recordMarkdown = markdown;
        writes.append(QStringLiteral("markdown"));
    }
    Platform::Date updatedAt() const override
    {
        ++updatedAtReads;
        return recordUpdatedAt;
    }
    void setUpdatedAt(const Platform::Date &updatedAt) override
    {
        recordUpdatedAt = updatedAt;
        writes.append(QStringLiteral("updatedAt"));
    }
};

// A host that keeps its records in memory and records what the store asked of it.
class MemoryNoteStorage final : public NoteEditor::NoteStorage
{
public:
    std::vector<std::unique_ptr<MemoryNote>> records;
    QList<QUuid> deleted; // in the order deleteNote was called
    int made = 0;

    MemoryNote &add(const QString &id, const QString &markdown, const QString &title = {},
                    Platform::Date updatedAt = {}, std::optional<QString> parentId = std::nullopt)
    {
        auto note = std::make_unique<MemoryNote>();
        note->recordId = id;
        note->recordMarkdown = markdown;
        note->recordTitle = title;
        note->recordUpdatedAt = updatedAt;
        note->recordParentId = std::move(parentId);
        records.push_back(std::move(note));
        return *records.back();
    }

    MemoryNote *find(const QUuid &id) const
    {
        for (const auto &record : records) {
            if (NoteEditor::noteIdFromText(record->recordId) == id)
                return record.get();
        }
        return nullptr;
    }

    QList<NoteEditor::NoteModel *> notes() const override
    {
        QList<NoteEditor::NoteModel *> list;
        for (const auto &record : records)
            list.append(record.get());
        return list;
    }
    NoteEditor::NoteModel *note(const QUuid &id) const override { return find(id); }
    NoteEditor::NoteModel *makeNote(const QUuid &id) override
    {
        ++made;
        return &add(id.toString(QUuid::WithoutBraces), {});
    }
    void deleteNote(const QUuid &id) override
    {
        deleted.append(id);
        std::erase_if(records, [&id](const auto &record) {
            return NoteEditor::noteIdFromText(record->recordId) == id;
        });
    }
    std::optional<QUuid> createPage(const QString &, const std::optional<QString> &,
                                    const std::optional<QUuid> &) override
    {
        return std::nullopt;
    }
    QList<NoteEditor::NoteMention> mentionCandidates(const QString &) override { return {}; }
    std::optional<QUrl> importFile(const QUrl &) override { return std::nullopt; }
    void quickLook(const QUrl &, const QList<QUrl> &) override {}
    void resolveFile(const QUrl &, const QString &, std::function<void(const QUrl &)>) override {}
};

} // namespace NoteEditorTest
