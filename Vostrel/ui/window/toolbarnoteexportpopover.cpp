#include "Vostrel/ui/window/toolbarnoteexportpopover.h"

#include "NoteEditor/editor/noteeditorcontroller.h"
#include "Vostrel/services/notesmanager.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/symbolimages.h"

namespace Vostrel {

ToolbarNoteExportPopover::ToolbarNoteExportPopover(NotesManager *notes, QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("noteExportMenu"));
    setFixedWidth(185);
    setFont(AppFont::system(13));
    const auto add = [this, notes = QPointer(notes)](const QString &title, const QString &image,
                                                     NoteEditor::NoteExportFormat format) {
        QAction *action = addAction(SymbolImages::icon(SymbolImages::Catalogue::symbol, image), title);
        connect(action, &QAction::triggered, this, [notes, format] {
            if (notes)
                notes->editorController().exportDocument(format);
        });
    };
    add(tr("Export as PDF"), QStringLiteral("ryx.pdf.fill"), NoteEditor::NoteExportFormat::pdf);
    add(tr("Export as Word"), QStringLiteral("ryx.doc.text.fill"), NoteEditor::NoteExportFormat::word);
}

} // namespace Vostrel
