#include "Vostrel/records/workspaceexport.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"

#include <JlCompress.h>
#include <quazip.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QFutureWatcher>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPromise>
#include <QtCore/QThreadPool>
#include <QtCore/QUuid>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcWorkspaceExport, "vostrel.records.export")

namespace Vostrel {

const QString WorkspaceExport::listsFileName = QStringLiteral("Lists.csv");
const QString WorkspaceExport::tasksFileName = QStringLiteral("Tasks.csv");
const QString WorkspaceExport::focusSessionsFileName = QStringLiteral("Focus Sessions.csv");
const QString WorkspaceExport::archiveMimeType = QStringLiteral("application/zip");

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

QString displayTitleOfList(const std::optional<QString> &id, const QHash<QString, List *> &listsById)
{
    if (!id)
        return {};
    const List *list = listsById.value(*id);
    return list ? list->displayTitle() : QString();
}

QString priorityText(const std::optional<Priority> &priority)
{
    return priority ? title(*priority) : QString();
}

QString checklistText(const QList<Subtask> &subtasks)
{
    QStringList lines;
    lines.reserve(subtasks.size());
    for (const Subtask &subtask : subtasks)
        lines.append((subtask.isCompleted() ? u"\u2611 "_qs : u"\u2610 "_qs) + subtask.title());
    return lines.join(u'\n');
}

bool needsFormulaGuard(const QString &field)
{
    if (field.isEmpty())
        return false;
    const QChar first = field.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@';
}

bool needsQuotes(const QString &field)
{
    for (const QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

QString csvField(const QString &field)
{
    const bool guarded = needsFormulaGuard(field);
    if (!guarded && !needsQuotes(field))
        return field;
    QString text = field;
    if (guarded)
        text.prepend(u'\'');
    text.replace(u'"', u"\"\""_qs);
    return u'"' + text + u'"';
}

using ArchiveError = WorkspaceExport::ArchiveError;

ArchiveError archiveError(ArchiveError::Code code, const QString &message)
{
    return ArchiveError{code, message};
}

// Removes the work folder when the archive step ends, whichever way it ends.
struct WorkFolder
{
    QString path;
    ~WorkFolder()
    {
        if (!QDir(path).removeRecursively())
            qCWarning(lcWorkspaceExport) << "Could not remove the export work folder" << path;
    }
};

} // namespace

QString WorkspaceExport::DateFormatter::string(const Platform::Date &date) const
{
    return QLocale::c().toString(date.toLocalDateTime(), m_pattern);
}

const WorkspaceExport::DateFormatter &WorkspaceExport::dayFormatter()
{
    static const DateFormatter formatter(QStringLiteral("yyyy-MM-dd"));
    return formatter;
}

const WorkspaceExport::DateFormatter &WorkspaceExport::timeFormatter()
{
    static const DateFormatter formatter(QStringLiteral("HH:mm"));
    return formatter;
}

const WorkspaceExport::DateFormatter &WorkspaceExport::dateTimeFormatter()
{
    static const DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm"));
    return formatter;
}

WorkspaceExport::WorkspaceExport(const Workspace &workspace, const QList<List *> &lists,
                                 const QList<Task *> &tasks, const QList<FocusSegment *> &segments,
                                 const Platform::Date &now)
    : m_name(folderName(workspace.name()))
{
    QHash<QString, List *> listsById;
    for (List *list : lists) {
        if (list && !list->deletedAt() && !listsById.contains(list->id()))
            listsById.insert(list->id(), list);
    }
    QList<Task *> keptTasks;
    for (Task *task : tasks) {
        if (task && !task->deletedAt())
            keptTasks.append(task);
    }
    QList<FocusSegment *> keptSegments;
    for (FocusSegment *segment : segments) {
        if (segment && !segment->deletedAt())
            keptSegments.append(segment);
    }

    m_files.insert(listsFileName, listsCSV(listsById));
    m_files.insert(tasksFileName, tasksCSV(keptTasks, listsById));
    m_files.insert(focusSessionsFileName, focusSessionsCSV(keptSegments, now));
}

QString WorkspaceExport::folderName(const QString &workspaceName)
{
    QString name = workspaceName + u" \u2013 Vostrel Export"_qs;
    name.replace(u'/', u'-');
    name.replace(u':', u'-');
    return name;
}

QString WorkspaceExport::listsCSV(const QHash<QString, List *> &listsById)
{
    QList<List *> lists;
    for (List *list : listsById) {
        if (list)
            lists.append(list);
    }
    // Equal ranks have no order of their own; the id keeps the file the same on every run.
    std::sort(lists.begin(), lists.end(), [](const List *a, const List *b) {
        return a->rank() != b->rank() ? a->rank() < b->rank() : a->id() < b->id();
    });

    QList<QStringList> rows{{QStringLiteral("Name"), QStringLiteral("Parent List"),
                             QStringLiteral("Notes"), QStringLiteral("Archived")}};
    for (const List *list : lists)
        rows.append(listRow(*list, listsById));
    return csvText(rows);
}

QString WorkspaceExport::tasksCSV(const QList<Task *> &tasks, const QHash<QString, List *> &listsById)
{
    QList<Task *> sorted;
    for (Task *task : tasks) {
        if (task)
            sorted.append(task);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Task *a, const Task *b) { return a->createdAt() < b->createdAt(); });

    QList<QStringList> rows{{QStringLiteral("Title"), QStringLiteral("List"), QStringLiteral("Status"),
                             QStringLiteral("Priority"), QStringLiteral("Date"),
                             QStringLiteral("Deadline"), QStringLiteral("Notes"),
                             QStringLiteral("Checklist"), QStringLiteral("Completed")}};
    for (const Task *task : sorted)
        rows.append(taskRow(*task, listsById));
    return csvText(rows);
}

QString WorkspaceExport::focusSessionsCSV(const QList<FocusSegment *> &segments, const Platform::Date &now)
{
    QList<FocusSegment *> sorted;
    for (FocusSegment *segment : segments) {
        if (segment)
            sorted.append(segment);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const FocusSegment *a, const FocusSegment *b) {
        return a->createdAt() < b->createdAt();
    });

    QList<QStringList> rows{{QStringLiteral("Date"), QStringLiteral("Start"), QStringLiteral("End"),
                             QStringLiteral("Minutes"), QStringLiteral("Focused On")}};
    for (const FocusSegment *segment : sorted)
        rows.append(focusSegmentRow(*segment, now));
    return csvText(rows);
}

QStringList WorkspaceExport::listRow(const List &list, const QHash<QString, List *> &listsById)
{
    return {
        list.displayTitle(),
        displayTitleOfList(list.parentId(), listsById),
        list.notes().value_or(QString()),
        list.archivedAt() ? kYes : kNo,
    };
}

QStringList WorkspaceExport::taskRow(const Task &task, const QHash<QString, List *> &listsById)
{
    const Status *status = task.pendingStatus() ? task.pendingStatus() : task.status();
    QString date;
    if (const std::optional<Platform::Date> day = task.date())
        date = (task.hasTime() ? dateTimeFormatter() : dayFormatter()).string(*day);
    QString completed;
    if (task.statusCategory() == StatusCategory::done && task.closedAt())
        completed = dateTimeFormatter().string(*task.closedAt());
    return {
        task.displayTitle(),
        displayTitleOfList(task.listId(), listsById),
        status ? status->name() : QString(),
        priorityText(task.priority()),
        date,
        task.deadline() ? dayFormatter().string(*task.deadline()) : QString(),
        task.notes().value_or(QString()),
        checklistText(task.subtasks()),
        completed,
    };
}

QStringList WorkspaceExport::focusSegmentRow(const FocusSegment &segment, const Platform::Date &now)
{
    QString focusedOn = segment.focusedTitle().value_or(QString());
    // An item whose record is gone has nothing to show; the stored title stands in for it.
    if (const std::optional<FocusItem> item = segment.focusedItem();
        item && (item->taskPayload() || item->listPayload()))
        focusedOn = item->title();
    return {
        dayFormatter().string(segment.createdAt()),
        timeFormatter().string(segment.createdAt()),
        segment.completedAt() ? timeFormatter().string(*segment.completedAt()) : QString(),
        QString::number(segment.durationInSeconds(now) / 60),
        focusedOn,
    };
}

QString WorkspaceExport::csvText(const QList<QStringList> &rows)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList &row : rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QString &field : row)
            fields.append(csvField(field));
        lines.append(fields.join(u','));
    }
    return u'\uFEFF' + lines.join(u'\n');
}

std::expected<QByteArray, WorkspaceExport::ArchiveError> WorkspaceExport::archiveDataSync() const
{
    const WorkFolder work{QDir::tempPath() + u'/'
                          + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()};
    const QString exportFolder = work.path + u'/' + m_name;

    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        const QString path = exportFolder + u'/' + it.key();
        const QString directory = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(directory)) {
            return std::unexpected(archiveError(ArchiveError::Code::directoryNotCreated,
                                                QStringLiteral("Could not create the folder %1.").arg(directory)));
        }
        QFile file(path);
        const QByteArray bytes = it.value().toUtf8();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !file.flush()) {
            return std::unexpected(archiveError(ArchiveError::Code::fileNotWritten,
                                                QStringLiteral("Could not write %1: %2").arg(path, file.errorString())));
        }
        file.close();
    }

    QBuffer buffer;
    {
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate)) {
            return std::unexpected(archiveError(ArchiveError::Code::archiveNotMade,
                                                QStringLiteral("Could not start the archive (error %1).")
                                                    .arg(zip.getZipError())));
        }
        const bool packed = JlCompress::compressSubDir(&zip, exportFolder, work.path, true, QDir::Hidden);
        zip.close();
        if (!packed || zip.getZipError() != 0) {
            return std::unexpected(archiveError(ArchiveError::Code::archiveNotMade,
                                                QStringLiteral("Could not archive %1 (error %2).")
                                                    .arg(exportFolder)
                                                    .arg(zip.getZipError())));
        }
    }
    const QByteArray data = buffer.data();
    if (data.isEmpty()) {
        return std::unexpected(archiveError(ArchiveError::Code::fileWriteUnknown,
                                            QStringLiteral("The archive could not be written.")));
    }
    return data;
}

void WorkspaceExport::archiveData(QObject *context, ArchiveDone done) const
{
    using Result = std::expected<QByteArray, ArchiveError>;
    auto promise = std::make_shared<QPromise<Result>>();
    // The watcher lives and dies with `context`, so `done` never outlives it.
    auto *watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, watcher, [watcher, done = std::move(done)] {
        const QFuture<Result> future = watcher->future();
        watcher->deleteLater();
        done(future.resultCount() > 0
                 ? future.result()
                 : Result(std::unexpected(archiveError(ArchiveError::Code::fileWriteUnknown,
                                                       QStringLiteral("The archive could not be written.")))));
    });
    watcher->setFuture(promise->future());

    const WorkspaceExport copy = *this;
    QThreadPool::globalInstance()->start([promise, copy] {
        promise->start();
        promise->addResult(copy.archiveDataSync());
        promise->finish();
    });
}

} // namespace Vostrel
