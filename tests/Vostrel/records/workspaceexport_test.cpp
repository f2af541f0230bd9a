#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/records/workspaceexport.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <JlCompress.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vostrel;
using Platform::Date;

namespace workspaceexport_test {

const QString kBom = QStringLiteral("\uFEFF");
const QString kListsHeader = QStringLiteral("Name,Parent List,Notes,Archived");
const QString kTasksHeader = QStringLiteral("Title,List,Status,Priority,Date,Deadline,Notes,Checklist,Completed");
const QString kFocusHeader = QStringLiteral("Date,Start,End,Minutes,Focused On");

Date local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(year, month, day), QTime(hour, minute, second));
}

// The data lines of a CSV text (header and byte order mark taken off).
QStringList dataLines(const QString &csv, const QString &header)
{
    EXPECT_TRUE(csv.startsWith(kBom + header)) << csv.toStdString();
    const QString rest = csv.mid(kBom.size() + header.size());
    if (rest.isEmpty())
        return {};
    EXPECT_TRUE(rest.startsWith(u'\n'));
    return rest.mid(1).split(u'\n');
}

// Points the temporary directory at a private folder for the lifetime of the scope.
class ScopedTempPath
{
public:
    explicit ScopedTempPath(const QString &path) : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", path.toLocal8Bit()); }
    ~ScopedTempPath()
    {
        if (m_old.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }

private:
    QByteArray m_old;
};

// Records of one workspace with saving off; the clock stands on 14 January 2026, 10:00.
class WorkspaceExportTest : public ::testing::Test
{
protected:
    WorkspaceExportTest() { workspace.setName(u"Home"_qs); }

    List *list(const QString &id, const QString &title, const QString &rank)
    {
        lists.push_back(std::make_unique<List>(List::Init{.id = id, .title = title, .rank = rank}));
        lists.back()->setAutoSaveEnabled(false);
        return lists.back().get();
    }
    Task *task(const QString &title, const Date &createdAt)
    {
        tasks.push_back(std::make_unique<Task>());
        Task *t = tasks.back().get();
        t->setAutoSaveEnabled(false);
        t->setTitle(title);
        t->setCreatedAt(createdAt);
        return t;
    }
    Status *status(StatusCategory category, const QString &name)
    {
        statuses.push_back(std::make_unique<Status>(u"w"_qs, category, name, false));
        statuses.back()->setAutoSaveEnabled(false);
        return statuses.back().get();
    }
    FocusSegment *segment(const Date &start, std::optional<Date> end)
    {
        segments.push_back(std::make_unique<FocusSegment>(start));
        segments.back()->setCompletedAt(end);
        return segments.back().get();
    }
    template<typename T>
    static QList<T *> raw(const std::vector<std::unique_ptr<T>> &owned)
    {
        QList<T *> out;
        for (const auto &p : owned)
            out.append(p.get());
        return out;
    }
    WorkspaceExport make() const
    {
        return WorkspaceExport(workspace, raw(lists), raw(tasks), raw(segments));
    }

    Platform::ScopedManualClock clock{local(2026, 1, 14, 10, 0)};
    Workspace workspace;
    std::vector<std::unique_ptr<List>> lists;
    std::vector<std::unique_ptr<Status>> statuses;
    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<std::unique_ptr<FocusSegment>> segments;
};

TEST(WorkspaceExportName, FolderNameReplacesSlashesAndColons)
{
    const struct
    {
        QString workspace;
        QString folder;
    } cases[] = {
        {u"Q1/Q2: Plans"_qs, u"Q1-Q2- Plans \u2013 Vostrel Export"_qs},
        {u"Home"_qs, u"Home \u2013 Vostrel Export"_qs},
        {u""_qs, u" \u2013 Vostrel Export"_qs},
        {u"../..//:"_qs, u"..-..--- \u2013 Vostrel Export"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorkspaceExport::folderName(c.workspace), c.folder) << c.workspace.toStdString();
}

TEST(WorkspaceExportCsv, QuotesOnlyWhereNeededAndNeutralisesFormulas)
{
    const struct
    {
        QString field;
        QString written;
    } cases[] = {
        {u"plain"_qs, u"plain"_qs},
        {u"  spaced  "_qs, u"  spaced  "_qs},
        {u""_qs, u""_qs},
        {u"a,b"_qs, u"\"a,b\""_qs},
        {u"say \"hi\""_qs, u"\"say \"\"hi\"\"\""_qs},
        {u"two\nlines"_qs, u"\"two\nlines\""_qs},
        {u"carriage\rreturn"_qs, u"\"carriage\rreturn\""_qs},
        // Text a spreadsheet would run as a formula is kept as text.
        {u"=SUM(A1:A9)"_qs, u"\"'=SUM(A1:A9)\""_qs},
        {u"+1"_qs, u"\"'+1\""_qs},
        {u"-cmd|' /C calc'!A0"_qs, u"\"'-cmd|' /C calc'!A0\""_qs},
        {u"@import"_qs, u"\"'@import\""_qs},
        {u"=HYPERLINK(\"x\",\"y\")"_qs, u"\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""_qs},
        // Only the first character counts.
        {u"a=b"_qs, u"a=b"_qs},
        {u" =1"_qs, u" =1"_qs},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WorkspaceExport::csvText({{c.field}}), kBom + c.written) << c.field.toStdString();
    }
    EXPECT_EQ(WorkspaceExport::csvText({{u"a"_qs, u"b"_qs}, {u"c"_qs, u""_qs}}), kBom + u"a,b\nc,"_qs);
    EXPECT_EQ(WorkspaceExport::csvText({}), kBom);
    EXPECT_EQ(WorkspaceExport::csvText({{u"h"_qs}}).toUtf8().left(3), QByteArray("\xEF\xBB\xBF"));
}

TEST_F(WorkspaceExportTest, AnEmptyWorkspaceGivesThreeHeaderOnlyFiles)
{
    workspace.setName(u"Q1/Q2: Plans"_qs);
    const WorkspaceExport exported = make();
    EXPECT_EQ(exported.name(), u"Q1-Q2- Plans \u2013 Vostrel Export"_qs);
    const QMap<QString, QString> expected{
        {u"Lists.csv"_qs, kBom + kListsHeader},
        {u"Tasks.csv"_qs, kBom + kTasksHeader},
        {u"Focus Sessions.csv"_qs, kBom + kFocusHeader},
    };
    EXPECT_EQ(exported.files(), expected);
}

TEST_F(WorkspaceExportTest, ListsByRankWithParentsNotesAndArchiving)
{
    list(u"work"_qs, u"Work"_qs, u"b"_qs);
    List *untitled = list(u"untitled"_qs, u""_qs, u"c"_qs);
    untitled->setParentId(u"work"_qs);
    untitled->setNotes(u"Quarterly, mostly"_qs);
    List *orphan = list(u"orphan"_qs, u"Orphan"_qs, u"a"_qs);
    orphan->setParentId(u"gone"_qs);
    orphan->setArchivedAt(local(2026, 1, 1));
    List *gone = list(u"gone"_qs, u"Gone"_qs, u"0"_qs);
    gone->setDeletedAt(local(2026, 1, 2));
    // A second list of an id already seen is left out.
    list(u"work"_qs, u"Work again"_qs, u"0"_qs);

    EXPECT_EQ(dataLines(make().files().value(u"Lists.csv"_qs), kListsHeader),
              (QStringList{u"Orphan,,,Yes"_qs, u"Work,,,No"_qs, u"New List,Work,\"Quarterly, mostly\",No"_qs}));
}

TEST_F(WorkspaceExportTest, TaskColumns)
{
    List *home = list(u"home"_qs, u"Home"_qs, u"a"_qs);
    List *deleted = list(u"deleted"_qs, u"Deleted"_qs, u"b"_qs);
    deleted->setDeletedAt(local(2026, 1, 1));
    Status *todo = status(StatusCategory::notStarted, u"To-Do"_qs);
    Status *done = status(StatusCategory::done, u"Done"_qs);
    Status *cancelled = status(StatusCategory::cancelled, u"Cancelled"_qs);

    Task *full = task(u"Pay rent"_qs, local(2026, 1, 1));
    full->setListId(home->id());
    full->linkStatus(todo);
    full->setPendingStatus(done);
    full->setPriority(Priority::critical);
    full->setDate(local(2024, 3, 5, 9, 30));
    full->setHasTime(true);
    full->setDeadline(local(2024, 3, 8, 17, 0));
    full->setNotes(u"Ask about \"fees\""_qs);
    full->setSubtasks({Subtask(u"Buy"_qs, false), Subtask(u"Pay"_qs, true)});

    Task *untitled = task(u""_qs, local(2026, 1, 2));
    untitled->setListId(deleted->id());
    untitled->setDate(local(2024, 3, 5, 9, 30));
    untitled->setPriority(Priority::low);

    Task *finished = task(u"Finished"_qs, local(2026, 1, 3));
    finished->linkStatus(done);
    finished->setClosedAt(local(2026, 1, 10, 18, 5));
    finished->setListId(u"never-loaded"_qs);
    finished->setPriority(Priority::important);

    Task *dropped = task(u"Dropped"_qs, local(2026, 1, 4));
    dropped->linkStatus(cancelled);
    dropped->setClosedAt(local(2026, 1, 10, 18, 5));

    Task *doneWithoutTime = task(u"No time"_qs, local(2026, 1, 5));
    doneWithoutTime->linkStatus(done);

    // Closed without a status object: its category is done.
    Task *closedUnlinked = task(u"Closed"_qs, local(2026, 1, 6));
    closedUnlinked->setClosedAt(local(2026, 1, 12, 7, 0));

    Task *removed = task(u"Removed"_qs, local(2026, 1, 7));
    removed->setDeletedAt(local(2026, 1, 8));

    EXPECT_EQ(dataLines(make().files().value(u"Tasks.csv"_qs), kTasksHeader),
              (QStringList{
                  u"Pay rent,Home,Done,Critical,2024-03-05 09:30,2024-03-08,\"Ask about \"\"fees\"\"\",\"\u2610 Buy"_qs,
                  u"\u2611 Pay\","_qs,
                  u"New Task,,,Low,2024-03-05,,,,"_qs,
                  u"Finished,,Done,Important,,,,,2026-01-10 18:05"_qs,
                  u"Dropped,,Cancelled,,,,,,"_qs,
                  u"No time,,Done,,,,,,"_qs,
                  u"Closed,,,,,,,,2026-01-12 07:00"_qs,
              }));
}

TEST_F(WorkspaceExportTest, TasksInCreationOrderStableForEqualTimes)
{
    const Date same = local(2026, 1, 5);
    task(u"c"_qs, local(2026, 1, 9));
    task(u"a1"_qs, same);
    task(u"first"_qs, local(2025, 12, 31));
    task(u"a2"_qs, same);
    task(u"a3"_qs, same);

    QStringList titles;
    for (const QString &line : dataLines(make().files().value(u"Tasks.csv"_qs), kTasksHeader))
        titles.append(line.section(u',', 0, 0));
    EXPECT_EQ(titles, (QStringList{u"first"_qs, u"a1"_qs, u"a2"_qs, u"a3"_qs, u"c"_qs}));
}

TEST_F(WorkspaceExportTest, FocusSessionRows)
{
    List *reading = list(u"reading"_qs, u"Reading"_qs, u"a"_qs);
    Task *essay = task(u""_qs, local(2026, 1, 1));

    FocusSegment *running = segment(local(2026, 1, 14, 9, 15), std::nullopt);
    running->setFocusedItem(FocusItem::list(reading));
    running->setFocusedTitle(u"Old title"_qs);
    segment(local(2026, 1, 13, 8, 0, 0), local(2026, 1, 13, 8, 0, 59))->setFocusedTitle(u"Stored, title"_qs);
    segment(local(2026, 1, 13, 7, 0, 0), local(2026, 1, 13, 7, 1, 59))->setFocusedItem(FocusItem::task(essay));
    segment(local(2026, 1, 12, 23, 30), local(2026, 1, 13, 0, 45));
    segment(local(2026, 1, 11), local(2026, 1, 11, 1))->setDeletedAt(local(2026, 1, 12));
    // A focused record that is gone leaves the stored title.
    {
        auto transient = std::make_unique<Task>();
        transient->setAutoSaveEnabled(false);
        FocusSegment *orphaned = segment(local(2026, 1, 13, 12, 0), local(2026, 1, 13, 12, 10));
        orphaned->setFocusedItem(FocusItem::task(transient.get()));
        orphaned->setFocusedTitle(u"Kept"_qs);
    }

    EXPECT_EQ(dataLines(make().files().value(u"Focus Sessions.csv"_qs), kFocusHeader),
              (QStringList{
                  u"2026-01-12,23:30,00:45,75,"_qs,
                  u"2026-01-13,07:00,07:01,1,New Task"_qs,
                  u"2026-01-13,08:00,08:00,0,\"Stored, title\""_qs,
                  u"2026-01-13,12:00,12:10,10,Kept"_qs,
                  // Still running: counted up to the moment of the export (10:00).
                  u"2026-01-14,09:15,,45,Reading"_qs,
              }));
}

TEST_F(WorkspaceExportTest, ArchiveHoldsTheFolderWithItsThreeFilesAndLeavesNothingBehind)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    workspace.setName(u"Team: Ops"_qs);
    Task *t = task(u"=cmd"_qs, local(2026, 1, 1));
    t->setNotes(u"Ŝtrange ünïcode"_qs);
    const WorkspaceExport exported = make();

    std::expected<QByteArray, WorkspaceExport::ArchiveError> data = std::unexpected(
        WorkspaceExport::ArchiveError{WorkspaceExport::ArchiveError::Code::fileWriteUnknown, {}});
    {
        ScopedTempPath scoped(temp.filePath(u"tmp"_qs));
        ASSERT_TRUE(QDir().mkpath(temp.filePath(u"tmp"_qs)));
        data = exported.archiveDataSync();
    }
    ASSERT_TRUE(data.has_value()) << data.error().message.toStdString();
    EXPECT_TRUE(QDir(temp.filePath(u"tmp"_qs)).isEmpty());

    QBuffer buffer(&*data);
    const QString out = temp.filePath(u"out"_qs);
    const QStringList extracted = JlCompress::extractDir(&buffer, out);
    ASSERT_FALSE(extracted.isEmpty());
    const QDir folder(out + u'/' + exported.name());
    ASSERT_TRUE(folder.exists());
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{exported.name()});
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{u"Focus Sessions.csv"_qs, u"Lists.csv"_qs, u"Tasks.csv"_qs}));
    for (auto it = exported.files().cbegin(); it != exported.files().cend(); ++it) {
        QFile file(folder.filePath(it.key()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << it.key().toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes, it.value().toUtf8()) << it.key().toStdString();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << it.key().toStdString();
    }
}

TEST_F(WorkspaceExportTest, ArchiveFailsWhenTheWorkFolderCannotBeMade)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A file where the temporary directory should be: no folder can be made beneath it.
    QFile blocker(temp.filePath(u"blocker"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScopedTempPath scoped(blocker.fileName());
    const auto data = make().archiveDataSync();
    ASSERT_FALSE(data.has_value());
    EXPECT_EQ(data.error().code, WorkspaceExport::ArchiveError::Code::directoryNotCreated);
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

TEST_F(WorkspaceExportTest, AsynchronousArchiveAnswersOnTheContextThread)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ScopedTempPath scoped(temp.path());
    const WorkspaceExport exported = make();

    QObject context;
    std::optional<std::expected<QByteArray, WorkspaceExport::ArchiveError>> answer;
    exported.archiveData(&context, [&answer, &context](std::expected<QByteArray, WorkspaceExport::ArchiveError> r) {
        EXPECT_EQ(QThread::currentThread(), context.thread());
        answer = std::move(r);
    });
    {
        // Gone before the answer arrives: nothing is called.
        QObject shortLived;
        exported.archiveData(&shortLived, [](auto) { ADD_FAILURE() << "answered a destroyed context"; });
    }
    EXPECT_FALSE(answer.has_value());
    QThreadPool::globalInstance()->waitForDone();
    for (int turn = 0; turn < 10 && !answer; ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value());
    EXPECT_TRUE((*answer)->startsWith("PK"));
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

} // namespace workspaceexport_test
