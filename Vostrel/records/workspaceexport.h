#pragma once

#include "platform/date.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <functional>

class QObject;

namespace Vostrel {

class FocusSegment;
class List;
class Task;
class Workspace;

// A download of a workspace's data: a folder of three CSV files (lists, tasks and focus
// sessions), handed to the file exporter as a ZIP archive. Made once per request from the
// records handed in; making it never fails.
class WorkspaceExport
{
public:
    // Why the archive could not be made. The message names the path, never file contents.
    struct ArchiveError
    {
        enum class Code {
            directoryNotCreated, // the work or export folder could not be made
            fileNotWritten,      // a CSV file could not be written
            archiveNotMade,      // the ZIP writer failed
            fileWriteUnknown,    // no archive data and no reason given
        };
        Code code;
        QString message;
    };

    // A fixed-pattern formatter of times in the user's current time zone; digits are always
    // Latin, whatever the user's locale.
    class DateFormatter
    {
    public:
        explicit DateFormatter(QString pattern) : m_pattern(std::move(pattern)) {}
        QString pattern() const { return m_pattern; }
        QString string(const Platform::Date &date) const;

    private:
        QString m_pattern;
    };

    static const QString listsFileName;         // "Lists.csv"
    static const QString tasksFileName;         // "Tasks.csv"
    static const QString focusSessionsFileName; // "Focus Sessions.csv"
    // The content type the archive is offered as.
    static const QString archiveMimeType; // "application/zip"

    static const DateFormatter &dayFormatter();      // "yyyy-MM-dd"
    static const DateFormatter &timeFormatter();     // "HH:mm"
    static const DateFormatter &dateTimeFormatter(); // "yyyy-MM-dd HH:mm"

    // The export of the records that are not deleted. Focus minutes of running segments are
    // counted up to `now`.
    WorkspaceExport(const Workspace &workspace, const QList<List *> &lists, const QList<Task *> &tasks,
                    const QList<FocusSegment *> &segments, const Platform::Date &now = Platform::Date::now());

    // The folder name: "<workspace name> – Vostrel Export" with "/" and ":" made "-".
    QString name() const { return m_name; }
    // File name to file text, with exactly the three file names above.
    QMap<QString, QString> files() const { return m_files; }

    static QString folderName(const QString &workspaceName);

    static QString listsCSV(const QHash<QString, List *> &listsById);
    static QString tasksCSV(const QList<Task *> &tasks, const QHash<QString, List *> &listsById);
    static QString focusSessionsCSV(const QList<FocusSegment *> &segments, const Platform::Date &now);

    static QStringList listRow(const List &list, const QHash<QString, List *> &listsById);
    static QStringList taskRow(const Task &task, const QHash<QString, List *> &listsById);
    static QStringList focusSegmentRow(const FocusSegment &segment, const Platform::Date &now);

    // Rows joined by line feeds (no break after the last), fields by commas, behind a byte
    // order mark. A field holding a comma, double quote, line feed or carriage return is
    // quoted with its quotes doubled. A field that begins with "=", "+", "-" or "@" is
    // quoted too, with a "'" put in front, so that a spreadsheet opening the file shows it
    // as text instead of running it as a formula.
    static QString csvText(const QList<QStringList> &rows);

    // The bytes of a ZIP archive holding the export folder with its files. Works in a fresh
    // folder under the temporary directory and removes it before returning, also on failure.
    std::expected<QByteArray, ArchiveError> archiveDataSync() const;
    // The same, off the calling thread; `done` runs later on `context`'s thread, and not at
    // all when `context` is gone by then.
    using ArchiveDone = std::function<void(std::expected<QByteArray, ArchiveError>)>;
    void archiveData(QObject *context, ArchiveDone done) const;

private:
    QString m_name;
    QMap<QString, QString> m_files;
};

} // namespace Vostrel
