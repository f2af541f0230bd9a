#include "NoteEditor/store/notestore.h"

#include "NoteEditor/blockviews/blockmeasurer.h"

#include "NoteEditor/export/noteexport.h"
#include "NoteEditor/markdown/notemarkdown.h"
#include "NoteEditor/notemodel.h"
#include "NoteEditor/preview/notepreviewrenderer.h"
#include "NoteEditor/store/notestorage.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QSet>

#include <algorithm>

namespace NoteEditor {

Q_LOGGING_CATEGORY(lcNoteStore, "noteeditor.store")

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Searches and splices work on the composed form, so that canonically equivalent
// texts match; texts already composed (nearly all) are used as they are.
QString composed(const QString &text)
{
    // Nothing below U+0300 changes under composition.
    const bool plain = std::all_of(text.cbegin(), text.cend(),
                                   [](QChar c) { return c.unicode() < 0x300; });
    return plain ? text : text.normalized(QString::NormalizationForm_C);
}

struct Match
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// The match of `find` in `text` when there is exactly one; a second search starts where the
// first match ends, so an overlapping occurrence does not count.
std::optional<Match> uniqueMatch(const QString &text, const QString &find)
{
    if (find.isEmpty())
        return std::nullopt;
    const qsizetype first = text.indexOf(find);
    if (first < 0)
        return std::nullopt;
    const qsizetype end = first + find.size();
    if (text.indexOf(find, end) >= 0)
        return std::nullopt;
    return Match{first, end};
}

std::optional<QString> idText(const std::optional<QUuid> &id)
{
    if (!id)
        return std::nullopt;
    return id->toString(QUuid::WithoutBraces);
}

} // namespace

std::optional<QUuid> noteIdFromText(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != QLatin1Char('-') : !isHexDigit(text[i]))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

std::vector<Block> blocksFromMarkdown(const QString &markdown)
{
    std::vector<Block> blocks = parseMarkdownBlocks(markdown, true, true);
    if (blocks.size() <= 1)
        blocks.push_back(Block::makeText(BlockKind::paragraph));
    return blocks;
}

NoteStore::NoteStore(NoteStorage &storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_previews(std::make_unique<NotePreviewRenderer>())
{
    connect(&m_previews->estimator().notifier(), &BlockMeasurerNotifier::remeasureNeeded, this,
            [this](const QList<QUuid> &, const QString &source) { remeasureDiagram(source); });
    reload();
}

NoteStore::~NoteStore() = default;

void NoteStore::reload()
{
    ++m_generation;
    const QList<NoteModel *> records = m_storage.notes();
    std::vector<NoteSummary> next;
    next.reserve(records.size());
    bool revisionsBumped = false;
    qsizetype listed = 0;

    for (NoteModel *record : records) {
        if (!record)
            continue;
        const std::optional<QUuid> id = noteIdFromText(record->id());
        if (!id)
            continue;
        const std::optional<QString> parentText = record->parentId();
        const std::optional<QUuid> parent = parentText ? noteIdFromText(*parentText) : std::nullopt;
        QString markdown = record->markdown();

        auto cached = m_markdowns.find(*id);
        if (cached != m_markdowns.end() && cached->seenIn == m_generation) {
            qCWarning(lcNoteStore) << "storage lists note" << *id << "twice; the first one counts";
            continue;
        }
        ++listed;

        const NoteSummary *previous = findSummary(*id);
        const bool hasCached = cached != m_markdowns.end();
        if (previous && hasCached && cached->markdown == markdown && previous->parentID() == parent) {
            // Unchanged: the one comparison above is all a note costs.
            next.push_back(*previous);
        } else {
            if (hasCached && cached->markdown != markdown) {
                ++m_revisions[*id];
                revisionsBumped = true;
            }
            next.push_back(NoteSummary::ofRecord(*id, *record, parent, *m_previews));
        }
        if (hasCached)
            *cached = {std::move(markdown), m_generation};
        else
            m_markdowns.insert(*id, {std::move(markdown), m_generation});
    }

    // Notes no longer listed leave the cache.
    if (m_markdowns.size() != listed) {
        m_markdowns.removeIf([this](const QHash<QUuid, CachedMarkdown>::iterator &entry) {
            return entry->seenIn != m_generation;
        });
    }

    const auto byModified = [](const NoteSummary &a, const NoteSummary &b) {
        return a.modified() < b.modified();
    };
    if (!std::is_sorted(next.begin(), next.end(), byModified))
        std::stable_sort(next.begin(), next.end(), byModified);

    const bool unchanged = next == m_allSummaries;
    const bool samePositions = unchanged
        || (next.size() == m_allSummaries.size()
            && std::equal(next.begin(), next.end(), m_allSummaries.begin(),
                          [](const NoteSummary &a, const NoteSummary &b) { return a.id() == b.id(); }));
    m_allSummaries = std::move(next);
    if (!samePositions)
        rebuildIndices();

    if (revisionsBumped)
        Q_EMIT revisionsChanged();
    if (!unchanged)
        Q_EMIT allSummariesChanged();
}

void NoteStore::remeasureDiagram(const QString &source)
{
    // Notes are parsed anew for their blocks; a line of the source rules out the others cheaply.
    QString probe;
    for (const QString &line : source.split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            probe = line.trimmed();
            break;
        }
    }
    bool changed = false;
    for (NoteSummary &summary : m_allSummaries) {
        const auto cached = m_markdowns.constFind(summary.id());
        if (cached == m_markdowns.cend() || !cached->markdown.contains(probe))
            continue;
        const std::vector<Block> blocks = parseMarkdownBlocks(cached->markdown, true, true);
        const bool shows = std::any_of(blocks.begin(), blocks.end(), [&](const Block &block) {
            return block.diagram && block.diagram->source == source;
        });
        if (!shows)
            continue;
        const double height = m_previews->estimatedHeight(blocks);
        if (height != summary.previewHeight()) {
            summary.setPreviewHeight(height);
            changed = true;
        }
    }
    if (changed)
        Q_EMIT allSummariesChanged();
}

std::optional<NoteSummary> NoteStore::summary(const QUuid &id) const
{
    if (const NoteSummary *found = findSummary(id))
        return *found;
    return std::nullopt;
}

std::optional<QString> NoteStore::markdown(const QUuid &id) const
{
    const auto found = m_markdowns.constFind(id);
    if (found == m_markdowns.cend())
        return std::nullopt;
    return found->markdown;
}

std::optional<NoteDocument> NoteStore::document(const QUuid &id) const
{
    const auto cached = m_markdowns.constFind(id);
    const NoteSummary *summary = findSummary(id);
    if (cached == m_markdowns.cend() || !summary)
        return std::nullopt;
    return NoteDocument{id, summary->parentID(), blocksFromMarkdown(cached->markdown),
                        summary->modified()};
}

std::vector<NoteSummary> NoteStore::path(const QUuid &id) const
{
    std::vector<NoteSummary> chain;
    const NoteSummary *current = findSummary(id);
    QSet<QUuid> seen;
    while (current && !seen.contains(current->id())) {
        seen.insert(current->id());
        chain.push_back(*current);
        current = current->parentID() ? findSummary(*current->parentID()) : nullptr;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

double NoteStore::previewHeight(const QUuid &id, double width) const
{
    const NoteSummary *summary = findSummary(id);
    return summary ? width * summary->previewHeight() / NotePreviewRenderer::documentWidth : 0;
}

void NoteStore::save(const NoteDocument &document)
{
    const QString text = markdownForBlocks(document.blocks, true);
    m_markdowns.insert(document.id, {text, m_generation});

    NoteModel *record = m_storage.note(document.id);
    if (!record)
        record = m_storage.makeNote(document.id);
    if (record) {
        record->setParentId(idText(document.parentID));
        record->setTitle(document.title());
        record->setMarkdown(text);
        record->setUpdatedAt(document.modified);
    } else {
        qCWarning(lcNoteStore) << "storage made no record for note" << document.id;
    }

    NoteSummary summary = NoteSummary::ofDocument(document, *m_previews);
    const auto index = m_indices.constFind(document.id);
    if (index != m_indices.cend()) {
        NoteSummary &current = m_allSummaries[size_t(*index)];
        if (current == summary)
            return;
        current = std::move(summary);
    } else {
        m_allSummaries.push_back(std::move(summary));
        m_indices.insert(document.id, qsizetype(m_allSummaries.size()) - 1);
    }
    Q_EMIT allSummariesChanged();
}

QUuid NoteStore::create(const QString &markdown, const std::optional<QUuid> &parentId)
{
    const NoteDocument document{QUuid::createUuid(), parentId, blocksFromMarkdown(markdown),
                                Platform::Date::now()};
    save(document);
    return document.id;
}

bool NoteStore::update(const QUuid &id, const QString &markdown)
{
    return replaceBlocks(id, blocksFromMarkdown(markdown));
}

bool NoteStore::replace(const QString &find, const QString &replacement, const QUuid &id)
{
    const auto cached = m_markdowns.constFind(id);
    if (cached == m_markdowns.cend() || find.isEmpty())
        return false;
    const QString text = composed(cached->markdown);
    const std::optional<Match> match = uniqueMatch(text, composed(find));
    if (!match)
        return false;
    const QString changed = text.first(match->start) + replacement + text.sliced(match->end);
    return replaceBlocks(id, blocksFromMarkdown(changed));
}

bool NoteStore::containsOnce(const QString &text, const QUuid &id) const
{
    const auto cached = m_markdowns.constFind(id);
    if (cached == m_markdowns.cend() || text.isEmpty())
        return false;
    return uniqueMatch(composed(cached->markdown), composed(text)).has_value();
}

bool NoteStore::link(const QUuid &child, const QUuid &parent, const LinkPosition &position)
{
    const auto cached = m_markdowns.constFind(parent);
    if (cached == m_markdowns.cend())
        return false;
    const NoteSummary *childSummary = findSummary(child);
    if (!childSummary)
        return false;

    Block page = Block::makeText(BlockKind::page, childSummary->title());
    page.pageID = child;
    QString line = markdownForBlocks({page}, false);

    QString text = composed(cached->markdown);
    const qsizetype at = linkInsertionIndex(position, text);
    if (at == text.size() && !text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        line.prepend(QLatin1Char('\n'));
    text.insert(at, line);
    return replaceBlocks(parent, blocksFromMarkdown(text));
}

qsizetype NoteStore::linkInsertionIndex(const LinkPosition &position, const QString &markdown)
{
    switch (position.kind) {
    case LinkPosition::Kind::top: {
        const qsizetype lineEnd = markdown.indexOf(QLatin1Char('\n'));
        return lineEnd < 0 ? markdown.size() : lineEnd + 1;
    }
    case LinkPosition::Kind::bottom:
        return markdown.size();
    case LinkPosition::Kind::after: {
        const std::optional<Match> match = uniqueMatch(markdown, composed(position.anchor));
        if (!match)
            return markdown.size();
        const qsizetype lineEnd = markdown.indexOf(QLatin1Char('\n'), match->end);
        return lineEnd < 0 ? markdown.size() : lineEnd + 1;
    }
    }
    return markdown.size();
}

bool NoteStore::appendBlocksAdoptingPages(const std::vector<Block> &blocks, const QUuid &id)
{
    for (const Block &block : blocks) {
        if (block.pageID && isSelfOrAncestor(*block.pageID, id)) {
            qCWarning(lcNoteStore) << "refused to move note" << *block.pageID
                                   << "below itself through" << id;
            return false;
        }
    }
    if (!appendBlocks(id, blocks))
        return false;
    for (const Block &block : blocks) {
        if (!block.pageID)
            continue;
        const QUuid pageId = *block.pageID;
        const auto cached = m_markdowns.constFind(pageId);
        const NoteSummary *summary = findSummary(pageId);
        if (cached == m_markdowns.cend() || !summary)
            continue;
        // The page keeps its own time: moving it is not an edit of it.
        save(NoteDocument{pageId, id, blocksFromMarkdown(cached->markdown), summary->modified()});
    }
    return true;
}

bool NoteStore::setTitle(const QUuid &id, const QString &title)
{
    std::optional<NoteDocument> document = this->document(id);
    if (!document)
        return false;
    const auto titleBlock = std::find_if(document->blocks.begin(), document->blocks.end(),
                                         [](const Block &b) { return b.kind == BlockKind::title; });
    if (titleBlock != document->blocks.end())
        titleBlock->text = AttributedText(title);
    else
        document->blocks.insert(document->blocks.begin(), Block::makeText(BlockKind::title, title));
    document->modified = Platform::Date::now();
    save(*document);
    return true;
}

bool NoteStore::deleteNote(const QUuid &id)
{
    const NoteSummary *summary = findSummary(id);
    if (!summary)
        return false;
    const std::optional<QUuid> parent = summary->parentID();
    removeFromStore(id);
    if (parent) {
        updateBlocks(*parent, [id](std::vector<Block> &blocks) {
            std::erase_if(blocks, [id](const Block &b) { return b.pageID == id; });
        });
    }
    return true;
}

QString NoteStore::markdownForFile(const QString &name, const QUrl &url)
{
    QString text = markdownForBlocks({Block::makeAttachment(name, url)}, false);
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBreak(text[start]))
        ++start;
    while (end > start && isBreak(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

std::vector<Block> NoteStore::exportBlocks(const std::vector<Block> &blocks) const
{
    return NoteEditor::exportBlocks(blocks, [this](const QUuid &page) -> std::optional<QString> {
        const NoteSummary *summary = findSummary(page);
        return summary ? std::optional<QString>(summary->title()) : std::nullopt;
    });
}

std::expected<QUrl, NoteStoreError> NoteStore::exportFile(const QUuid &id,
                                                          NoteExportFormat format) const
{
    const std::optional<NoteDocument> document = this->document(id);
    if (!document)
        return std::unexpected(NoteStoreError{NoteStoreError::Code::UnknownNote,
                                              QStringLiteral("The note does not exist.")});
    const std::vector<Block> prepared = exportBlocks(document->blocks);
    const auto failed = [](const NoteExportError &error) {
        return NoteStoreError{NoteStoreError::Code::ExportFailed, error.message};
    };
    const std::expected<QByteArray, NoteExportError> data = exportData(format, prepared);
    if (!data)
        return std::unexpected(failed(data.error()));
    const std::expected<QString, NoteExportError> path =
        writeExportFile(*data, exportName(prepared), format);
    if (!path)
        return std::unexpected(failed(path.error()));
    return QUrl::fromLocalFile(*path);
}

bool NoteStore::appendBlocks(const QUuid &id, const std::vector<Block> &blocks)
{
    return updateBlocks(id, [&blocks](std::vector<Block> &current) {
        current.insert(current.end(), blocks.begin(), blocks.end());
    });
}

bool NoteStore::replaceBlocks(const QUuid &id, const std::vector<Block> &blocks)
{
    return updateBlocks(id, [&blocks](std::vector<Block> &current) { current = blocks; });
}

bool NoteStore::updateBlocks(const QUuid &id,
                             const std::function<void(std::vector<Block> &)> &change)
{
    std::optional<NoteDocument> document = this->document(id);
    if (!document)
        return false;
    change(document->blocks);
    document->modified = Platform::Date::now();
    save(*document);
    bumpRevision(id);
    return true;
}

void NoteStore::removeFromStore(const QUuid &id)
{
    // Sub-pages in summary order, gathered once instead of one scan per page.
    QHash<QUuid, QList<QUuid>> children;
    for (const NoteSummary &summary : m_allSummaries) {
        if (summary.parentID())
            children[*summary.parentID()].append(summary.id());
    }

    // Depth first, every page after all pages below it; a page seen before (a loop in the
    // parent chain) is not entered again.
    struct Frame
    {
        QUuid id;
        qsizetype nextChild = 0;
    };
    std::vector<QUuid> order;
    QSet<QUuid> seen{id};
    std::vector<Frame> stack{{id, 0}};
    while (!stack.empty()) {
        const QList<QUuid> below = children.value(stack.back().id);
        if (stack.back().nextChild < below.size()) {
            const QUuid child = below[stack.back().nextChild++];
            if (!seen.contains(child)) {
                seen.insert(child);
                stack.push_back({child, 0});
            }
        } else {
            order.push_back(stack.back().id);
            stack.pop_back();
        }
    }

    for (const QUuid &removed : order) {
        m_storage.deleteNote(removed);
        m_markdowns.remove(removed);
    }
    const auto erased = std::erase_if(m_allSummaries, [&seen](const NoteSummary &summary) {
        return seen.contains(summary.id());
    });
    if (erased > 0) {
        rebuildIndices();
        Q_EMIT allSummariesChanged();
    }
}

void NoteStore::rebuildIndices()
{
    m_indices.clear();
    m_indices.reserve(qsizetype(m_allSummaries.size()));
    for (qsizetype i = 0; i < qsizetype(m_allSummaries.size()); ++i) {
        const QUuid &id = m_allSummaries[size_t(i)].id();
        if (!m_indices.contains(id)) // the first position wins
            m_indices.insert(id, i);
    }
}

void NoteStore::bumpRevision(const QUuid &id)
{
    ++m_revisions[id];
    Q_EMIT revisionsChanged();
}

const NoteSummary *NoteStore::findSummary(const QUuid &id) const
{
    const auto index = m_indices.constFind(id);
    return index == m_indices.cend() ? nullptr : &m_allSummaries[size_t(*index)];
}

bool NoteStore::isSelfOrAncestor(const QUuid &candidate, const QUuid &id) const
{
    QSet<QUuid> seen;
    std::optional<QUuid> current = id;
    while (current && !seen.contains(*current)) {
        if (*current == candidate)
            return true;
        seen.insert(*current);
        const NoteSummary *summary = findSummary(*current);
        current = summary ? summary->parentID() : std::nullopt;
    }
    return false;
}

} // namespace NoteEditor
