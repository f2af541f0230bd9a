#include "NoteEditor/editor/noteeditorcontroller.h"

namespace NoteEditor {

NoteEditorController::NoteEditorController(QObject *parent) : QObject(parent) {}

NoteEditorController::~NoteEditorController() = default;

void NoteEditorController::insertSubpage()
{
    Q_EMIT insertSubpageRequested();
}

} // namespace NoteEditor
