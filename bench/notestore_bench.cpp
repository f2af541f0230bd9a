// Reloading a note store of 10,000 notes of about 2 KB after one note changed, against a loop
// that does nothing but compare every note's text once with a cached copy.
#include "NoteEditor/notemodel.h"
#include "NoteEditor/store/notestorage.h"
#include "NoteEditor/store/notestore.h"
#include "bench/support/benchmain.h"

#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace NoteEditor;

constexpr int noteCount = 10000;
constexpr int changedNote = noteCount / 2;

class BenchNote final : public NoteModel
{
public:
    QString noteId;
    std::optional<QString> noteParentId;
    QString noteTitle;
    QString noteMarkdown;
    Platform::Date noteUpdatedAt;

    QString id() const override { return noteId; }
    std::optional<QString> parentId() const override { return noteParentId; }
    void setParentId(const std::optional<QString> &parentId) override { noteParentId = parentId; }
    QString title() const override { return noteTitle; }
    void setTitle(const QString &title) override { noteTitle = title; }
    QString markdown() const override { return noteMarkdown; }
    void setMarkdown(const QString &markdown) override { noteMarkdown = markdown; }
    Platform::Date updatedAt() const override { return noteUpdatedAt; }
    void setUpdatedAt(const Platform::Date &updatedAt) override { noteUpdatedAt = updatedAt; }
};

class BenchStorage final : public NoteStorage
{
public:
    std::vector<std::unique_ptr<BenchNote>> records;

    QList<NoteModel *> notes() const override
    {
        QList<NoteModel *> list;
        list.reserve(qsizetype(records.size()));
        for (const auto &record : records)
            list.append(record.get());
        return list;
    }
    NoteModel *note(const QUuid &) const override { return nullptr; }
    NoteModel *makeNote(const QUuid &id) override
    {
        records.push_back(std::make_unique<BenchNote>());
        records.back()->noteId = id.toString(QUuid::WithoutBraces);
        return records.back().get();
    }
    void deleteNote(const QUuid &) override {}
    std::optional<QUuid> createPage(const QString &, const std::optional<QString> &,
                                    const std::optional<QUuid> &) override
    {
        return std::nullopt;
    }
    QList<NoteMention> mentionCandidates(const QString &) override { return {}; }
    std::optional<QUrl> importFile(const QUrl &) override { return std::nullopt; }
    void quickLook(const QUrl &, const QList<QUrl> &) override {}
    void resolveFile(const QUrl &, const QString &, std::function<void(const QUrl &)>) override {}
};

// About 2 KB of note Markdown: a title, headings, paragraphs, list items and checklist items.
QString noteMarkdown(int n, int variant)
{
    QString text = QStringLiteral("# Note %1\n").arg(n);
    int line = 0;
    while (text.size() < 2048) {
        switch (line++ % 4) {
        case 0:
            text += QStringLiteral("## Section %1\n").arg(line);
            break;
        case 1:
            text += QStringLiteral("Paragraph %1 of note %2 with **some** words, a [link](https://example.com/%1) and more text to read.\n")
                        .arg(line)
                        .arg(n);
            break;
        case 2:
            text += QStringLiteral("- item %1 of the list in variant %2\n").arg(line).arg(variant);
            break;
        default:
            text += QStringLiteral("- [ ] task %1 still to do\n").arg(line);
            break;
        }
    }
    return text;
}

struct Notes
{
    BenchStorage storage;
    std::unique_ptr<NoteStore> store;
    std::vector<QString> cachedCopies; // deep copies: comparing them reads every character
    int variant = 0;

    Notes()
    {
        const Platform::Date start = Platform::Date::fromMicrosecondsSinceEpoch(1'700'000'000'000'000);
        for (int i = 0; i < noteCount; ++i) {
            auto note = std::make_unique<BenchNote>();
            note->noteId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            note->noteMarkdown = noteMarkdown(i, 0);
            note->noteTitle = QStringLiteral("Note %1").arg(i);
            note->noteUpdatedAt = start.addingSeconds(i);
            cachedCopies.push_back(QString(note->noteMarkdown.constData(), note->noteMarkdown.size()));
            storage.records.push_back(std::move(note));
        }
        store = std::make_unique<NoteStore>(storage);
    }

    // One note changed elsewhere: new text, same time, so the order stays.
    void changeOne()
    {
        storage.records[changedNote]->noteMarkdown = noteMarkdown(changedNote, ++variant);
    }
};

// Summaries measure preview heights with the editor's fonts, which need a GUI application.
bool canMeasure(benchmark::State &state)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    state.SkipWithError("needs a QGuiApplication for the editor's fonts");
    return false;
}

Notes &notes()
{
    static Notes shared;
    return shared;
}

void BM_NoteStoreReloadAfterOneChange(benchmark::State &state)
{
    if (!canMeasure(state))
        return;
    Notes &n = notes();
    for (auto _ : state) {
        n.changeOne();
        n.store->reload();
    }
    benchmark::DoNotOptimize(n.store->allSummaries().size());
    if (n.store->revision(*noteIdFromText(n.storage.records[changedNote]->noteId)) < 1)
        state.SkipWithError("the changed note was not read again");
}
BENCHMARK(BM_NoteStoreReloadAfterOneChange)->Unit(benchmark::kMicrosecond);

void BM_CompareEveryNoteOnce(benchmark::State &state)
{
    if (!canMeasure(state))
        return;
    Notes &n = notes();
    const QList<NoteModel *> records = n.storage.notes();
    for (auto _ : state) {
        n.changeOne();
        qsizetype unchanged = 0;
        for (qsizetype i = 0; i < records.size(); ++i)
            unchanged += records[i]->markdown() == n.cachedCopies[size_t(i)] ? 1 : 0;
        benchmark::DoNotOptimize(unchanged);
    }
}
BENCHMARK(BM_CompareEveryNoteOnce)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool reloadPair =
    Bench::compare("BM_NoteStoreReloadAfterOneChange", "BM_CompareEveryNoteOnce", 4.0);

} // namespace
