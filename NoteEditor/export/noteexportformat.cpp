#include "NoteEditor/export/noteexportformat.h"

#include "NoteEditor/blockviews/blockviewservices.h"
#include "NoteEditor/chrome/drawingappearance.h"
#include "NoteEditor/export/pdfrenderer.h"
#include "NoteEditor/export/worddocumentwriter.h"

namespace NoteEditor {

QString exportContentType(NoteExportFormat format)
{
    switch (format) {
    case NoteExportFormat::pdf:
        return QStringLiteral("application/pdf");
    case NoteExportFormat::word:
        return QStringLiteral(
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    }
    return {};
}

QString exportFileExtension(NoteExportFormat format)
{
    switch (format) {
    case NoteExportFormat::pdf:
        return QStringLiteral("pdf");
    case NoteExportFormat::word:
        return QStringLiteral("docx");
    }
    return {};
}

std::expected<QByteArray, NoteExportError>
exportData(NoteExportFormat format, const std::vector<Block> &preparedBlocks,
           const NoteExportPageSetup &setup)
{
    installBlockViewServices();
    std::expected<QByteArray, NoteExportError> result =
        std::unexpected(NoteExportError{NoteExportError::Code::PdfFailed, QString()});
    // Exports always look as they do on paper: light colours, whatever the program shows.
    DrawingAppearance::perform(DrawingAppearance(DrawingAppearance::light), [&] {
        switch (format) {
        case NoteExportFormat::pdf:
            result = pdfData(preparedBlocks, setup);
            break;
        case NoteExportFormat::word: {
            WordDocumentWriter writer(preparedBlocks, setup.paperWidth(), setup.paperHeight(),
                                      setup.margin);
            auto package = writer.package();
            if (package)
                result = std::move(*package);
            else
                result = std::unexpected(
                    NoteExportError{NoteExportError::Code::WordFailed, package.error().message});
            break;
        }
        }
    });
    return result;
}

} // namespace NoteEditor
