#include "Vostrel/records/status.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/uuid.h"

#include <QSignalSpy>

#include "support/recorddatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace status_test {

const QString kSchema = QStringLiteral(
    "CREATE TABLE statuses (id TEXT PRIMARY KEY, workspace_id TEXT, category TEXT NOT NULL, "
    "is_default INTEGER NOT NULL, deleted_at TEXT, name TEXT NOT NULL, color TEXT, rank TEXT NOT NULL)");

// An in-memory database with the statuses table; writes go through the store's executor.
class StatusDatabase : public RecordTestDatabase
{
public:
    StatusDatabase() : RecordTestDatabase({kSchema}) {}

    using RecordTestDatabase::rows;
    QList<Platform::RowCursor> rows() { return rows(QStringLiteral("SELECT * FROM statuses ORDER BY id")); }
};

Platform::RowCursor statusRow(QVariantMap overrides, const QStringList &without = {})
{
    QVariantMap values{
        {QStringLiteral("id"), QStringLiteral("s1")},
        {QStringLiteral("workspace_id"), QStringLiteral("w1")},
        {QStringLiteral("category"), QStringLiteral("review")},
        {QStringLiteral("is_default"), false},
        {QStringLiteral("deleted_at"), QVariant()},
        {QStringLiteral("name"), QStringLiteral("QA")},
        {QStringLiteral("color"), QStringLiteral("vividPink")},
        {QStringLiteral("rank"), QStringLiteral("abc")},
    };
    return rowWith(values, overrides, without);
}

class StatusTest : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock;
};

TEST(StatusCategoryTest, TextsRoundTripAndUnknownTextsNameNoCategory)
{
    const QStringList texts = {u"notStarted"_qs, u"active"_qs, u"review"_qs, u"done"_qs, u"cancelled"_qs};
    ASSERT_EQ(allStatusCategories().size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        const StatusCategory category = allStatusCategories().at(i);
        EXPECT_EQ(statusCategoryIndex(category), i);
        EXPECT_EQ(toString(category), texts.at(i));
        EXPECT_EQ(statusCategoryFromString(texts.at(i)), category);
        EXPECT_EQ(statusCategoryFromJson(statusCategoryToJson(category)), category);
    }
    for (const QString &bad : {u"archived"_qs, u"Done"_qs, QString()}) {
        EXPECT_FALSE(statusCategoryFromString(bad).has_value()) << bad.toStdString();
        EXPECT_FALSE(statusCategoryFromJson(bad).has_value()) << bad.toStdString();
    }
    EXPECT_FALSE(statusCategoryFromJson(QJsonValue(3)).has_value());
}

TEST(StatusCategoryTest, ClosedAndMatches)
{
    using C = StatusCategory;
    const struct
    {
        C category;
        C other;
        bool matches;
    } cases[] = {
        {C::done, C::done, true},           {C::cancelled, C::done, true},
        {C::review, C::done, false},        {C::done, C::cancelled, false},
        {C::cancelled, C::cancelled, true}, {C::active, C::active, true},
        {C::notStarted, C::active, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matches(c.category, c.other), c.matches) << toString(c.category).toStdString() << " vs "
                                                           << toString(c.other).toStdString();
    for (C category : allStatusCategories())
        EXPECT_EQ(isClosed(category), category == C::done || category == C::cancelled);
}

TEST_F(StatusTest, NewStatusHasFreshIdAndRankAndQueuesNothing)
{
    Status status(u"w1"_qs, StatusCategory::active, u"Doing"_qs, false);
    EXPECT_EQ(status.id(), status.id().toLower());
    EXPECT_FALSE(QUuid::fromString(status.id()).isNull());
    EXPECT_EQ(status.rank().size(), 15);
    EXPECT_FALSE(status.color().has_value());
    EXPECT_FALSE(status.deletedAt().has_value());
    EXPECT_TRUE(status.autoSaveEnabled());
    EXPECT_FALSE(queuedFields(&status).has_value());
    Status other(u"w1"_qs, StatusCategory::active, u"Doing"_qs, false);
    EXPECT_NE(status.id(), other.id());
}

TEST_F(StatusTest, DefaultStatusesAreDerivedFromWorkspaceAndCategory)
{
    const struct
    {
        StatusCategory category;
        QString name;
    } cases[] = {
        {StatusCategory::notStarted, u"To-Do"_qs},    {StatusCategory::active, u"In Progress"_qs},
        {StatusCategory::review, u"In Review"_qs},    {StatusCategory::done, u"Completed"_qs},
        {StatusCategory::cancelled, u"Cancelled"_qs},
    };
    for (const auto &c : cases) {
        auto status = Status::makeDefault(c.category, u"w1"_qs);
        EXPECT_EQ(status->name(), c.name);
        EXPECT_EQ(status->category(), c.category);
        EXPECT_EQ(status->rank(), u"n"_qs);
        EXPECT_TRUE(status->isDefault());
        EXPECT_FALSE(status->color().has_value());
        EXPECT_EQ(status->workspaceId(), u"w1"_qs);
        EXPECT_EQ(status->id(), Platform::uuidStringFromMD5(u"w1:"_qs + toString(c.category)));
        EXPECT_TRUE(status->autoSaveEnabled());
        EXPECT_FALSE(queuedFields(status.get()).has_value()) << "making a default queues nothing";
        EXPECT_EQ(Status::makeDefault(c.category, u"w1"_qs)->id(), status->id());
        EXPECT_NE(Status::makeDefault(c.category, u"w2"_qs)->id(), status->id());
    }
}

TEST_F(StatusTest, ChangedPropertiesQueueTheirFieldOnce)
{
    const Platform::Date when = Platform::Date::fromMicrosecondsSinceEpoch(1'700'000'000'000'000);
    const struct
    {
        const char *field;
        std::function<void(Status &)> change;
        const char *signal;
    } cases[] = {
        {"name", [](Status &s) { s.setName(u"Other"_qs); }, SIGNAL(nameChanged())},
        {"rank", [](Status &s) { s.setRank(u"b"_qs); }, SIGNAL(rankChanged())},
        {"color", [](Status &s) { s.setColor(ColorAsset::brightCoral); }, SIGNAL(colorChanged())},
        {"deletedAt", [when](Status &s) { s.setDeletedAt(when); }, SIGNAL(deletedAtChanged())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        Status status(u"w1"_qs, StatusCategory::review, u"QA"_qs, false);
        QSignalSpy spy(&status, c.signal);
        c.change(status);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(queuedFields(&status), ChangeSet(QSet<QString>{QString::fromLatin1(c.field)}));
        c.change(status); // the same value again
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(queuedFields(&status), ChangeSet(QSet<QString>{QString::fromLatin1(c.field)}));

        Status quiet(u"w1"_qs, StatusCategory::review, u"QA"_qs, false);
        quiet.setAutoSaveEnabled(false);
        QSignalSpy quietSpy(&quiet, c.signal);
        c.change(quiet);
        EXPECT_EQ(quietSpy.count(), 1) << "observers still hear of the change";
        EXPECT_FALSE(queuedFields(&quiet).has_value());
        quiet.setAutoSaveEnabled(true);
        EXPECT_FALSE(queuedFields(&quiet).has_value()) << "switching saving back on queues nothing";
    }
}

TEST_F(StatusTest, EqualValuesNeitherNotifyNorQueue)
{
    Status status(u"w1"_qs, StatusCategory::review, u"QA"_qs, false);
    QSignalSpy names(&status, &Status::nameChanged);
    QSignalSpy colors(&status, &Status::colorChanged);
    QSignalSpy deletions(&status, &Status::deletedAtChanged);
    status.setName(u"QA"_qs);
    status.setColor(std::nullopt);
    status.setDeletedAt(std::nullopt);
    status.setRank(status.rank());
    EXPECT_EQ(names.count() + colors.count() + deletions.count(), 0);
    EXPECT_FALSE(queuedFields(&status).has_value());
}

TEST_F(StatusTest, ChangingTheIdNeverQueues)
{
    Status status(u"w1"_qs, StatusCategory::review, u"QA"_qs, false);
    QSignalSpy spy(&status, &Status::idChanged);
    status.setId(u"other"_qs);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(queuedFields(&status).has_value());
}

TEST_F(StatusTest, EqualityAndHashFollowTheIdAlone)
{
    Status a(u"w1"_qs, StatusCategory::review, u"QA"_qs, false);
    Status b(u"w2"_qs, StatusCategory::done, u"Shipped"_qs, true);
    EXPECT_FALSE(a == b);
    b.setId(a.id());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
}

TEST_F(StatusTest, ListingOrderIsCategoryThenRankThenId)
{
    auto make = [](StatusCategory category, const QString &rank, const QString &id) {
        auto s = std::make_unique<Status>(u"w1"_qs, category, id, false);
        s->setAutoSaveEnabled(false);
        s->setRank(rank);
        s->setId(id);
        return s;
    };
    auto reviewB = make(StatusCategory::review, u"a"_qs, u"b"_qs);
    auto todo = make(StatusCategory::notStarted, u"z"_qs, u"c"_qs);
    auto reviewA = make(StatusCategory::review, u"a"_qs, u"a"_qs);
    auto done = make(StatusCategory::done, u"a"_qs, u"0"_qs);
    auto reviewEarlyRank = make(StatusCategory::review, u"0"_qs, u"z"_qs);
    QList<Status *> list = {reviewB.get(), done.get(), todo.get(), reviewA.get(), reviewEarlyRank.get()};
    std::sort(list.begin(), list.end(), [](Status *x, Status *y) { return Status::sortsBefore(*x, *y); });
    const QList<Status *> expected = {todo.get(), reviewEarlyRank.get(), reviewA.get(), reviewB.get(), done.get()};
    EXPECT_EQ(list, expected);
    EXPECT_FALSE(Status::sortsBefore(*reviewA, *reviewA));
}

TEST_F(StatusTest, DisplayColour)
{
    const QColor accent(10, 20, 30);
    for (StatusCategory category : allStatusCategories())
        EXPECT_EQ(Status::displayColor(ColorAsset::vividPink, accent, category), color(ColorAsset::vividPink));
    EXPECT_EQ(Status::displayColor(std::nullopt, accent, StatusCategory::done), accent);
    EXPECT_EQ(Status::displayColor(std::nullopt, accent, StatusCategory::active), color(ColorAsset::brightYellow));
    EXPECT_EQ(Status::displayColor(std::nullopt, accent, StatusCategory::review), color(ColorAsset::deepPeriwinkle));
    const QColor notStarted = Status::displayColor(std::nullopt, accent, StatusCategory::notStarted);
    EXPECT_EQ(Status::displayColor(std::nullopt, accent, StatusCategory::cancelled), notStarted);
    EXPECT_LT(notStarted.alphaF(), 0.75f);
    EXPECT_NE(notStarted, accent);
}

TEST_F(StatusTest, DeletionBlockedMessage)
{
    const struct
    {
        qint64 count;
        const char *text;
    } cases[] = {
        {1, "1 task is in this status. Move it to another status first."},
        {0, "0 tasks are in this status. Move them to another status first."},
        {2, "2 tasks are in this status. Move them to another status first."},
        {3, "3 tasks are in this status. Move them to another status first."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Status::deletionBlockedMessage(c.count), QString::fromUtf8(c.text));
}

TEST_F(StatusTest, ColumnValuesPerChangeName)
{
    Status status(u"w1"_qs, StatusCategory::done, u"Shipped"_qs, true);
    status.setAutoSaveEnabled(false);
    status.setColor(ColorAsset::lightPurple);
    status.setDeletedAt(Platform::Date::fromMicrosecondsSinceEpoch(1'767'225'600'250'000));
    const auto columns = status.columnValues();
    EXPECT_EQ(columns.size(), 7);
    EXPECT_EQ(columns[u"category"_qs][u"category"_qs], u"done"_qs);
    EXPECT_EQ(columns[u"isDefault"_qs][u"is_default"_qs], true);
    EXPECT_EQ(columns[u"color"_qs][u"color"_qs], u"lightPurple"_qs);
    EXPECT_EQ(columns[u"deletedAt"_qs][u"deleted_at"_qs], u"2026-01-01T00:00:00.250Z"_qs);
    EXPECT_EQ(columns[u"workspaceId"_qs][u"workspace_id"_qs], u"w1"_qs);

    const QList<RowWrite> nameOnly = status.rowWrites(QSet<QString>{u"name"_qs});
    ASSERT_EQ(nameOnly.size(), 1);
    EXPECT_EQ(nameOnly[0].kind, RowWrite::Kind::Upsert);
    EXPECT_EQ(nameOnly[0].table, u"statuses"_qs);
    EXPECT_EQ(nameOnly[0].changes, (QVariantMap{{u"name"_qs, u"Shipped"_qs}}));
    EXPECT_EQ(nameOnly[0].row.size(), 8);

    status.setColor(std::nullopt);
    status.setDeletedAt(std::nullopt);
    const QList<RowWrite> whole = status.rowWrites(std::nullopt);
    EXPECT_EQ(whole[0].changes.size(), 7);
    EXPECT_TRUE(whole[0].changes[u"color"_qs].isNull());
    EXPECT_TRUE(whole[0].changes[u"deleted_at"_qs].isNull());
}

TEST_F(StatusTest, RowReadingFallbacksAndFailures)
{
    const struct
    {
        const char *name;
        QVariantMap overrides;
        QStringList without;
        bool reads;
        StatusCategory category;
        std::optional<ColorAsset> color;
    } cases[] = {
        {"plain", {}, {}, true, StatusCategory::review, ColorAsset::vividPink},
        {"unknown category", {{u"category"_qs, u"archived"_qs}}, {}, true, StatusCategory::notStarted, ColorAsset::vividPink},
        {"unknown colour", {{u"color"_qs, u"teal"_qs}}, {}, true, StatusCategory::review, std::nullopt},
        {"null colour", {{u"color"_qs, QVariant()}}, {}, true, StatusCategory::review, std::nullopt},
        {"deletion time is not read", {{u"deleted_at"_qs, u"not a date"_qs}}, {}, true, StatusCategory::review, ColorAsset::vividPink},
        {"no rank column", {}, {u"rank"_qs}, false, {}, {}},
        {"null rank", {{u"rank"_qs, QVariant()}}, {}, false, {}, {}},
        {"null name", {{u"name"_qs, QVariant()}}, {}, false, {}, {}},
        {"null category", {{u"category"_qs, QVariant()}}, {}, false, {}, {}},
        {"null is_default", {{u"is_default"_qs, QVariant()}}, {}, false, {}, {}},
        {"null id", {{u"id"_qs, QVariant()}}, {}, false, {}, {}},
        {"no color column", {}, {u"color"_qs}, false, {}, {}},
        {"no workspace column", {}, {u"workspace_id"_qs}, false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto status = Status::fromRow(statusRow(c.overrides, c.without));
        ASSERT_EQ(status.has_value(), c.reads);
        if (!c.reads)
            continue;
        EXPECT_EQ((*status)->id(), u"s1"_qs);
        EXPECT_EQ((*status)->category(), c.category);
        EXPECT_EQ((*status)->color(), c.color);
        EXPECT_EQ((*status)->rank(), u"abc"_qs);
        EXPECT_FALSE((*status)->deletedAt().has_value());
        EXPECT_TRUE((*status)->autoSaveEnabled());
        EXPECT_FALSE(queuedFields(status->get()).has_value()) << "reading a row queues nothing";
    }
}

TEST_F(StatusTest, RowRoundTripThroughSQLite)
{
    StatusDatabase database;
    Status status(std::nullopt, StatusCategory::active, u"Doing"_qs, false);
    status.setAutoSaveEnabled(false);
    status.setColor(ColorAsset::brightBlue);
    database.apply(status.rowWrites(std::nullopt)); // first save inserts the whole row

    auto rows = database.rows();
    ASSERT_EQ(rows.size(), 1);
    auto read = Status::fromRow(rows[0]);
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    EXPECT_EQ((*read)->id(), status.id());
    EXPECT_FALSE((*read)->workspaceId().has_value());
    EXPECT_EQ((*read)->category(), StatusCategory::active);
    EXPECT_EQ((*read)->name(), u"Doing"_qs);
    EXPECT_FALSE((*read)->isDefault());
    EXPECT_EQ((*read)->color(), ColorAsset::brightBlue);
    EXPECT_EQ((*read)->rank(), status.rank());

    // A later change of the name updates that column alone.
    status.setName(u"Working"_qs);
    status.setRank(u"zzz"_qs);
    database.apply(status.rowWrites(QSet<QString>{u"name"_qs}));
    rows = database.rows();
    ASSERT_EQ(rows.size(), 1);
    read = Status::fromRow(rows[0]);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)->name(), u"Working"_qs);
    EXPECT_NE((*read)->rank(), u"zzz"_qs);

    status.setDeletedAt(Platform::Date::now());
    database.apply(status.rowWrites(QSet<QString>{u"deletedAt"_qs}));
    EXPECT_EQ(database.rows(u"SELECT * FROM statuses WHERE deleted_at IS NULL"_qs).size(), 0);
}

TEST_F(StatusTest, AutosaveWritesTheRowAfterTheDefaultDelay)
{
    StatusDatabase database;
    BatchSaveManager &manager = BatchSaveManager::shared();
    manager.setDatabase(database.db.get());

    auto status = Status::makeDefault(StatusCategory::review, u"w1"_qs);
    manager.saveNowAndWait({status.get()});
    ASSERT_EQ(database.rows().size(), 1);

    status->setName(u"Checking"_qs);
    clock->advance(499ms);
    database.db->waitForIdle();
    EXPECT_EQ(database.rows()[0].value(u"name").toString(), u"In Review"_qs);
    clock->advance(1ms);
    database.db->waitForIdle();
    EXPECT_EQ(database.rows()[0].value(u"name").toString(), u"Checking"_qs);
    EXPECT_FALSE(queuedFields(status.get()).has_value());

    manager.flushAndWait();
    manager.setDatabase(nullptr);
}

} // namespace status_test
