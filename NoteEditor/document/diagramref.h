#pragma once

#include <QtCore/QString>

namespace NoteEditor {

// Payload of a diagram block: the body of its "mermaid" fence.
struct DiagramRef
{
    QString source;
    friend bool operator==(const DiagramRef &, const DiagramRef &) = default;
};

} // namespace NoteEditor
