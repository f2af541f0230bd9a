#pragma once

#include <QtCore/QString>

namespace NoteEditor {

// Why an archive could not be written: the format's 16- and 32-bit fields cannot hold it, and
// an archive with truncated numbers is never written.
struct ZipError
{
    enum class Code {
        TooManyEntries, // more than 65,535 members
        NameTooLong,    // a member name of more than 65,535 UTF-8 bytes
        EntryTooLarge,  // a member of 2^32 bytes or more
        ArchiveTooLarge // an offset or the central directory beyond 32 bits
    };

    Code code;
    QString message;
};

} // namespace NoteEditor
