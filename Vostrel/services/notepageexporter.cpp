#include "Vostrel/services/notepageexporter.h"

#include "NoteEditor/editor/noteeditorcontroller.h"
#include "NoteEditor/export/noteexport.h"
#include "NoteEditor/store/notestore.h"

#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QFileDialog>

namespace Vostrel {

NotePageExporter::NotePageExporter(NoteEditor::NoteStore *store, const QUuid &noteId, QObject *parent)
    : QObject(parent), m_store(store), m_noteId(noteId), m_chooser(fileDialogChooser())
{
}

NotePageExporter::~NotePageExporter()
{
    detach();
}

void NotePageExporter::detach()
{
    if (m_controller)
        m_controller->detachEditor(this);
    m_controller = nullptr;
}

void NotePageExporter::attach(NoteEditor::NoteEditorController &controller)
{
    m_controller = &controller;
    controller.attachEditor(this, [self = QPointer(this)](NoteEditor::NoteExportFormat format) {
        if (!self)
            return;
        if (const auto done = self->exportNote(format); !done)
            Q_EMIT self->exportFailed(done.error());
    });
}

void NotePageExporter::setSaveLocationChooser(SaveLocationChooser chooser)
{
    m_chooser = std::move(chooser);
}

NotePageExporter::SaveLocationChooser NotePageExporter::fileDialogChooser()
{
    return [](const QString &fileName, NoteEditor::NoteExportFormat format) -> std::optional<QString> {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty())
            folder = QDir::homePath();
        const QString filter = format == NoteEditor::NoteExportFormat::pdf ? tr("PDF document (*.pdf)")
                                                                           : tr("Word document (*.docx)");
        const QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), QDir(folder).filePath(fileName), filter);
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen;
    };
}

std::expected<std::optional<QString>, QString> NotePageExporter::exportNote(NoteEditor::NoteExportFormat format)
{
    if (!m_store)
        return std::unexpected(tr("The note is not available to export."));
    const std::optional<NoteEditor::NoteDocument> document = m_store->document(m_noteId);
    if (!document)
        return std::unexpected(tr("The note no longer exists."));
    const std::vector<NoteEditor::Block> prepared = m_store->exportBlocks(document->blocks);
    const auto data = NoteEditor::exportData(format, prepared);
    if (!data)
        return std::unexpected(tr("Vostrel could not export the note: %1").arg(data.error().message));
    const QString fileName = NoteEditor::exportFileName(NoteEditor::exportName(prepared), format);
    const std::optional<QString> path = m_chooser ? m_chooser(fileName, format) : std::nullopt;
    if (!path || path->isEmpty())
        return std::optional<QString>();
    QSaveFile file(*path);
    const auto failed = [&file, &path] {
        return std::unexpected(tr("Vostrel could not save %1: %2").arg(QDir::toNativeSeparators(*path), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (file.write(*data) != data->size()) {
        file.cancelWriting();
        return failed();
    }
    if (!file.commit())
        return failed();
    return path;
}

} // namespace Vostrel
