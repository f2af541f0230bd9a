#pragma once

#include "NoteEditor/export/noteexportformat.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <expected>
#include <functional>
#include <optional>

namespace NoteEditor {
class NoteEditorController;
class NoteStore;
}

namespace Vostrel {

// Exports the stored note a note page shows, in the open editor's place: while it lives it is
// attached to the editor controller, so the toolbar's note export reaches it. The file is
// written where the user chooses, in one atomic write.
class NotePageExporter : public QObject
{
    Q_OBJECT
public:
    // Asks where to save a file suggested as `fileName`; none when the user cancels.
    using SaveLocationChooser = std::function<std::optional<QString>(const QString &fileName, NoteEditor::NoteExportFormat)>;

    NotePageExporter(NoteEditor::NoteStore *store, const QUuid &noteId, QObject *parent = nullptr);
    ~NotePageExporter() override;

    void attach(NoteEditor::NoteEditorController &controller);
    // Exports stop reaching this page (it is also detached when destroyed).
    void detach();
    // The desktop's save dialog unless replaced.
    void setSaveLocationChooser(SaveLocationChooser chooser);
    static SaveLocationChooser fileDialogChooser();

    // The path written, none when the user cancelled, or why nothing was saved.
    std::expected<std::optional<QString>, QString> exportNote(NoteEditor::NoteExportFormat format);

Q_SIGNALS:
    // An export the user asked for did not end in a file; `message` says why.
    void exportFailed(const QString &message);

private:
    QPointer<NoteEditor::NoteStore> m_store;
    QUuid m_noteId;
    QPointer<NoteEditor::NoteEditorController> m_controller;
    SaveLocationChooser m_chooser;
};

} // namespace Vostrel
