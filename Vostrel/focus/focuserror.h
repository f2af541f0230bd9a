#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

namespace Vostrel {

// Why a focus session operation did not store what it changed. The change itself is kept in
// memory (a paused segment stays closed, an ended session's time stays on its segments), so the
// time is never lost without the user hearing of it.
struct FocusError
{
    enum class Code {
        noStore,     // no data manager to write through
        notSignedIn, // nobody is signed in, so the session row cannot be written
        noWorkspace, // no active workspace, so segments cannot be written
        writeFailed, // the local database refused the write (the batch save manager retries)
    };
    Code code;
    QString message; // for the user
};

} // namespace Vostrel

Q_DECLARE_METATYPE(Vostrel::FocusError)
