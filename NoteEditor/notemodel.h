#pragma once

#include "platform/date.h"

#include <QtCore/QString>

#include <optional>

namespace NoteEditor {

// What the editor needs of a note. The application's note records implement it; the editor
// reads and writes notes only through it, by whole values.
//
// The note store accepts only ids in the 8-4-4-4-12 hex form (either letter case) and reads a
// parent id in any other form as no parent. On every save it assigns, in this order: the
// parent's id in lower case (or none), the plain title, the Markdown with its "# " title line,
// and the time of the change.
class NoteModel
{
public:
    virtual ~NoteModel();

    virtual QString id() const = 0;
    virtual std::optional<QString> parentId() const = 0;
    virtual void setParentId(const std::optional<QString> &parentId) = 0;
    virtual QString title() const = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual QString markdown() const = 0;
    virtual void setMarkdown(const QString &markdown) = 0;
    virtual Platform::Date updatedAt() const = 0;
    virtual void setUpdatedAt(const Platform::Date &updatedAt) = 0;
};

} // namespace NoteEditor
