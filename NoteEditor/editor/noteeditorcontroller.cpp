#include "NoteEditor/editor/noteeditorcontroller.h"

namespace NoteEditor {

NoteEditorController::NoteEditorController(QObject *parent) : QObject(parent) {}

NoteEditorController::~NoteEditorController() = default;

void NoteEditorController::insertSubpage()
{
    Q_EMIT insertSubpageRequested();
}

void NoteEditorController::attachEditor(QObject *editor, Exporter exporter)
{
    m_editor = editor;
    m_exporter = editor ? std::move(exporter) : Exporter();
}

void NoteEditorController::detachEditor(QObject *editor)
{
    if (editor && m_editor == editor) {
        m_editor = nullptr;
        m_exporter = {};
    }
}

void NoteEditorController::exportDocument(NoteExportFormat format)
{
    // The exporter may belong to an editor that is gone by now.
    if (!hasEditor())
        return;
    const Exporter exporter = m_exporter;
    exporter(format);
}

} // namespace NoteEditor
