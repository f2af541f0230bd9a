// How changed records are queued for saving: one entry per record object, its fields merged,
// and one flush one delay after the last save of a burst.

#include "Vostrel/store/batchsavemanager.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class Saved : public BatchSaveable
{
public:
    Saved(QString id, BatchSaveManager &saves) : m_id(std::move(id)), m_saves(saves) {}
    ~Saved() override { m_saves.forget(this); }
    QString id() const override { return m_id; }
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override
    {
        written.append(changed);
        return {};
    }
    mutable QList<ChangeSet> written; // the field sets of each flush that took this record

private:
    QString m_id;
    BatchSaveManager &m_saves;
};

ChangeSet fields(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

class SaveQueueTest : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock;
    BatchSaveManager saves;
};

} // namespace

TEST_F(SaveQueueTest, FieldSetsOfOneRecordMerge)
{
    const struct
    {
        const char *what;
        QList<std::optional<QString>> names;
        ChangeSet expected;
    } cases[] = {
        {"two fields", {QStringLiteral("_title"), QStringLiteral("_notes")}, fields({"title", "notes"})},
        {"the same field twice", {QStringLiteral("_title"), QStringLiteral("_title")}, fields({"title"})},
        {"the whole record after a field", {QStringLiteral("_rank"), std::nullopt}, std::nullopt},
        {"a field after the whole record", {std::nullopt, QStringLiteral("_rank")}, std::nullopt},
        {"only one leading underscore goes", {QStringLiteral("__x")}, fields({"_x"})},
        {"a name without underscore stays", {QStringLiteral("rank")}, fields({"rank"})},
    };
    for (const auto &c : cases) {
        Saved record(QStringLiteral("r"), saves);
        for (const auto &name : c.names)
            saves.save(&record, name);
        ASSERT_EQ(saves.pendingSaves().size(), 1) << c.what;
        EXPECT_EQ(saves.pendingSaves().first().fields, c.expected) << c.what;
        saves.flush();
        EXPECT_EQ(record.written, QList<ChangeSet>{c.expected}) << c.what;
    }
}

TEST_F(SaveQueueTest, RecordsAreMatchedByObjectNotById)
{
    Saved first(QStringLiteral("same"), saves);
    Saved second(QStringLiteral("same"), saves);
    saves.save(&first, QStringLiteral("_title"));
    saves.save(&second, QStringLiteral("_title"));
    saves.save(&first, QStringLiteral("_notes"));
    ASSERT_EQ(saves.pendingSaves().size(), 2);
    EXPECT_EQ(saves.pendingSaves().at(0).object, &first);
    EXPECT_EQ(saves.pendingSaves().at(0).fields, fields({"title", "notes"}));
    EXPECT_EQ(saves.pendingSaves().at(1).object, &second);
    EXPECT_TRUE(saves.hasUnsyncedChanges(QStringLiteral("same")));
    saves.flush();
}

TEST_F(SaveQueueTest, OneFlushOneDelayAfterTheLastSaveOfABurst)
{
    const struct
    {
        const char *what;
        std::optional<std::chrono::milliseconds> firstDelay;
        std::chrono::milliseconds gap;
        std::optional<std::chrono::milliseconds> secondDelay;
        std::chrono::milliseconds flushAfterSecond;
    } cases[] = {
        {"default delays 0.3 s apart", std::nullopt, 300ms, std::nullopt, 500ms},
        {"the last caller's delay wins over a longer one", 2000ms, 1000ms, std::nullopt, 500ms},
        {"a longer last delay", std::nullopt, 100ms, 2000ms, 2000ms},
    };
    for (const auto &c : cases) {
        Saved record(QStringLiteral("r"), saves);
        saves.save(&record, QStringLiteral("_title"), c.firstDelay);
        clock->advance(c.gap);
        saves.save(&record, QStringLiteral("_notes"), c.secondDelay);
        clock->advance(c.flushAfterSecond - 1ms);
        EXPECT_TRUE(record.written.isEmpty()) << c.what;
        clock->advance(1ms);
        EXPECT_EQ(record.written, QList<ChangeSet>{fields({"title", "notes"})}) << c.what;
        EXPECT_TRUE(saves.pendingSaves().isEmpty()) << c.what;
    }
}
