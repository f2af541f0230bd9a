#pragma once

#include "NoteEditor/export/noteexportformat.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

namespace NoteEditor {

// How the application drives the note editor that is open in the focused pane: the editor
// connects to the requests and carries them out on its document.
class NoteEditorController : public QObject
{
    Q_OBJECT
public:
    using Exporter = std::function<void(NoteExportFormat)>;

    explicit NoteEditorController(QObject *parent = nullptr);
    ~NoteEditorController() override;

    // Asks the open editor for a new sub-page at its cursor (or after its selected blocks).
    void insertSubpage();

    // The open editor: it carries out exports until it is detached or destroyed. A later
    // attachment replaces an earlier one.
    void attachEditor(QObject *editor, Exporter exporter);
    // Detaches `editor` when it is the one attached; another editor stays.
    void detachEditor(QObject *editor);
    bool hasEditor() const { return !m_editor.isNull() && m_exporter; }
    // Exports the attached editor's document in `format`; nothing while no editor is attached.
    void exportDocument(NoteExportFormat format);

Q_SIGNALS:
    void insertSubpageRequested();

private:
    QPointer<QObject> m_editor;
    Exporter m_exporter;
};

} // namespace NoteEditor
