#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

namespace Vostrel {

class NotesManager;

// A note page's export choices, "Export as PDF" and "Export as Word", 185 wide: each asks the
// open note editor, through the notes manager's editor controller, to export its note.
class ToolbarNoteExportPopover : public QMenu
{
    Q_OBJECT
public:
    explicit ToolbarNoteExportPopover(NotesManager *notes, QWidget *parent = nullptr);
};

} // namespace Vostrel
