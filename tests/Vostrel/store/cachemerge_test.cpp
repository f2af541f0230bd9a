#include "Vostrel/store/cachemerge.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// A saved record reduced to what a merge looks at: an id and one value.
class Record : public QObject, public BatchSaveable
{
public:
    Record(QString id, int value, BatchSaveManager *saves = nullptr) : value(value), m_id(std::move(id)), m_saves(saves) {}
    ~Record() override
    {
        if (m_saves)
            m_saves->forget(this);
    }
    QString id() const override { return m_id; }
    QList<RowWrite> rowWrites(const ChangeSet &) const override { return {}; }

    int value;
    int updates = 0;

private:
    QString m_id;
    BatchSaveManager *m_saves;
};

// A value row of one owner, like an activity or a comment.
struct Row
{
    QString m_id;
    QString owner;
    QString text;
    QString id() const { return m_id; }
    bool operator==(const Row &) const = default;
};

void copyValue(Record &cached, const Record &fresh)
{
    cached.value = fresh.value;
    ++cached.updates;
}

class CacheMergeTest : public ::testing::Test
{
protected:
    std::vector<std::unique_ptr<Record>> fresh(std::initializer_list<std::pair<const char *, int>> rows)
    {
        std::vector<std::unique_ptr<Record>> records;
        for (const auto &[id, value] : rows)
            records.push_back(std::make_unique<Record>(QString::fromLatin1(id), value, &saves));
        return records;
    }
    Record *cache(const char *id, int value)
    {
        cached.insert(std::make_unique<Record>(QString::fromLatin1(id), value, &saves));
        return cached.find(QString::fromLatin1(id));
    }
    QSet<QString> merge(std::vector<std::unique_ptr<Record>> records, bool protects = true,
                        const QSet<QString> &unread = {})
    {
        return mergeIntoCache(std::move(records), cached.access(), protects, copyValue, unread, saves);
    }
    static QSet<QString> ids(std::initializer_list<const char *> list)
    {
        QSet<QString> set;
        for (const char *id : list)
            set.insert(QString::fromLatin1(id));
        return set;
    }

    Platform::ScopedManualClock clock; // the save debounce never fires by itself
    BatchSaveManager saves;
    OwnedCache<Record> cached;
};

} // namespace

TEST_F(CacheMergeTest, NewIdsAreInsertedAndLaterRowsUpdateTheSameObject)
{
    auto first = fresh({{"a", 1}});
    Record *inserted = first.front().get();
    EXPECT_EQ(merge(std::move(first)), ids({"a"}));
    ASSERT_EQ(cached.find(QStringLiteral("a")), inserted);

    EXPECT_EQ(merge(fresh({{"a", 2}})), ids({"a"}));
    EXPECT_EQ(cached.find(QStringLiteral("a")), inserted);
    EXPECT_EQ(inserted->value, 2);
    EXPECT_EQ(inserted->updates, 1);
}

TEST_F(CacheMergeTest, MissingRecordsLeaveUnlessTheyHaveUnsyncedChanges)
{
    cache("gone", 1);
    Record *queued = cache("queued", 2);
    cache("kept", 3);
    saves.save(queued, QStringLiteral("_title"));

    const QSet<QString> touched = merge(fresh({{"kept", 30}}));

    EXPECT_EQ(touched, ids({"gone", "kept"})); // the queued id was not touched
    EXPECT_FALSE(cached.contains(QStringLiteral("gone")));
    EXPECT_EQ(cached.find(QStringLiteral("queued")), queued);
    EXPECT_EQ(cached.find(QStringLiteral("kept"))->value, 30);

    // More arrivals than departures, and the other way round: every id either way is touched.
    cache("old1", 4);
    cache("old2", 5);
    EXPECT_EQ(merge(fresh({{"kept", 31}, {"new1", 6}, {"new2", 7}, {"new3", 8}})),
              ids({"old1", "old2", "new1", "new2", "new3", "kept"}));
    EXPECT_EQ(merge(fresh({{"kept", 32}})), ids({"new1", "new2", "new3", "kept"}));
}

TEST_F(CacheMergeTest, UnsyncedRecordKeepsItsLocalValuesOnlyWhenProtected)
{
    for (bool protects : {true, false}) {
        cached = OwnedCache<Record>();
        Record *local = cache("a", 5);
        saves.save(local, QStringLiteral("_title"));

        const QSet<QString> touched = merge(fresh({{"a", 1}}), protects);

        EXPECT_EQ(touched, ids({"a"})) << protects;
        EXPECT_EQ(local->value, protects ? 5 : 1) << protects;
        EXPECT_EQ(local->updates, protects ? 0 : 1) << protects;
        saves.forget(local);
    }
}

TEST_F(CacheMergeTest, EmptyResultRemovesEverythingWithoutUnsyncedChanges)
{
    cache("a", 1);
    cache("b", 2);
    Record *queued = cache("c", 3);
    saves.save(queued);

    EXPECT_EQ(merge({}), ids({"a", "b"}));
    EXPECT_EQ(cached.size(), 1);
    EXPECT_EQ(cached.find(QStringLiteral("c")), queued);
}

TEST_F(CacheMergeTest, RowThatCouldNotBeReadKeepsItsCachedRecord)
{
    Record *unreadable = cache("bad", 7);
    cache("gone", 8);

    const QSet<QString> touched = merge(fresh({}), true, ids({"bad"}));

    EXPECT_EQ(touched, ids({"gone"}));
    EXPECT_EQ(cached.find(QStringLiteral("bad")), unreadable);
    EXPECT_EQ(unreadable->value, 7);
}

TEST_F(CacheMergeTest, SameIdTwiceInsertsTheFirstAndUpdatesItWithTheSecond)
{
    auto records = fresh({{"a", 1}, {"a", 2}});
    Record *first = records.front().get();
    merge(std::move(records));
    ASSERT_EQ(cached.find(QStringLiteral("a")), first);
    EXPECT_EQ(first->value, 2);
    EXPECT_EQ(first->updates, 1);
}

TEST_F(CacheMergeTest, ValueRowsPutFreshRowsBeforeTheKeptLocalOnes)
{
    Record pendingComment(QStringLiteral("local"), 0, &saves);
    saves.save(&pendingComment); // its id now has unsynced changes

    const Row local{QStringLiteral("local"), QStringLiteral("t"), QStringLiteral("mine")};
    const Row synced{QStringLiteral("old"), QStringLiteral("t"), QStringLiteral("synced")};
    const Row unreadable{QStringLiteral("bad"), QStringLiteral("t"), QStringLiteral("kept")};
    const Row in1{QStringLiteral("n1"), QStringLiteral("t"), QStringLiteral("one")};
    const Row in2{QStringLiteral("n2"), QStringLiteral("t"), QStringLiteral("two")};
    const Row sameAsLocal{QStringLiteral("local"), QStringLiteral("t"), QStringLiteral("stale")};

    const struct
    {
        const char *what;
        QList<Row> current;
        QList<Row> incoming;
        QSet<QString> unread;
        QList<Row> expected;
    } cases[] = {
        {"nothing arrives, nothing unsynced", {synced}, {}, {}, {}},
        {"the local row stays after the other incoming rows", {synced, local}, {in1, sameAsLocal, in2}, {}, {in1, in2, local}},
        {"only the kept rows when nothing arrives", {local, synced}, {}, {}, {local}},
        {"a row that could not be read stays", {unreadable, synced}, {in1}, {QStringLiteral("bad")}, {in1, unreadable}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mergeValueRows(c.current, c.incoming, c.unread, saves), c.expected) << c.what;
    saves.forget(&pendingComment);
}

TEST(GroupByOwnerTest, KeepsQueryOrderWithinEachOwner)
{
    const QList<Row> rows{{QStringLiteral("1"), QStringLiteral("a"), {}},
                          {QStringLiteral("2"), QStringLiteral("b"), {}},
                          {QStringLiteral("3"), QStringLiteral("a"), {}}};
    const auto groups = groupByOwner(rows, [](const Row &row) { return row.owner; });
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.value(QStringLiteral("a")), (QList<Row>{rows.at(0), rows.at(2)}));
    EXPECT_EQ(groups.value(QStringLiteral("b")), QList<Row>{rows.at(1)});
}
