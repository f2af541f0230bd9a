// Values that other writers can leave in stored rows and rules: they read as something
// sensible and never make a record unreadable or a date stand still.

#include "Vostrel/records/recurrence.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/localschema.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/sharedcalendar.h"

#include <gtest/gtest.h>

#include <limits>

using Platform::Date;
using Vostrel::Recurrence;
using Vostrel::Task;

TEST(TaskOutsideValues, APriorityColumnThatIsNoWholePriorityReadsAsNone)
{
    auto opened = Platform::Database::open(QStringLiteral(":memory:"));
    ASSERT_TRUE(opened.has_value());
    auto db = std::move(*opened);
    const Platform::SyncSchema schema = Vostrel::makeLocalSchema();
    const auto *tasks = schema.table(QStringLiteral("tasks"));
    QStringList columns{QStringLiteral("id TEXT PRIMARY KEY")};
    for (const auto &column : tasks->columns)
        columns << column.name + (column.name == u"priority" ? QStringLiteral(" INTEGER") : QString());
    const QString create = QStringLiteral("CREATE TABLE tasks (%1)").arg(columns.join(u", "));
    ASSERT_TRUE(db->writeTransactionSync([&](Platform::Transaction &t) { return t.execute(create); }).has_value());

    struct Case
    {
        const char *name;
        QVariant stored;
        std::optional<Vostrel::Priority> expected;
    };
    const Case cases[] = {
        {"a whole priority", qint64(1), Vostrel::Priority::important},
        {"a real", 1.5, std::nullopt},
        {"a huge real", 1e30, std::nullopt},
        {"out of range", qint64(7), std::nullopt},
        {"text", QStringLiteral("high"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto written = db->writeTransactionSync([&](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
            if (auto r = t.execute(QStringLiteral("DELETE FROM tasks")); !r)
                return r;
            return t.execute(QStringLiteral("INSERT INTO tasks (id, created_at, title, has_time, priority) "
                                            "VALUES ('t', '2026-01-01T00:00:00.000Z', 'x', 0, ?)"),
                             {c.stored});
        });
        ASSERT_TRUE(written.has_value());
        std::optional<std::expected<std::unique_ptr<Task>, Platform::RowError>> read;
        ASSERT_TRUE(db->readSync([&](Platform::Transaction &t) {
                          return t.query(QStringLiteral("SELECT * FROM tasks"), {},
                                         [&](const Platform::RowCursor &row) { read = Task::fromRow(row); });
                      }).has_value());
        ASSERT_TRUE(read && read->has_value()) << "the row stays readable";
        EXPECT_EQ((**read)->priority(), c.expected);
    }
}

TEST(TaskOutsideValues, AHugeRepeatIntervalStillMovesPastTheReference)
{
    Platform::ScopedManualClock clock(Platform::sharedCalendar().fromLocal(QDate(2026, 3, 10), QTime(14, 0)));
    const Date reference = clock->now();
    for (Recurrence::Frequency frequency : {Recurrence::Frequency::daily, Recurrence::Frequency::weekly,
                                            Recurrence::Frequency::monthly, Recurrence::Frequency::yearly}) {
        for (qint64 interval : {qint64(5'000'000), qint64(2'000'000'000), std::numeric_limits<qint64>::max()}) {
            SCOPED_TRACE(Vostrel::toString(frequency).toStdString() + " every " + std::to_string(interval));
            const Recurrence rule(frequency, interval);
            for (const Date from : {reference, reference.addingSeconds(-3600), reference.addingSeconds(-30 * 86400)}) {
                const Date next = rule.nextDateKeepingTime(from, reference);
                EXPECT_GT(next, reference);
                EXPECT_NE(next, from);
            }
        }
    }
}
