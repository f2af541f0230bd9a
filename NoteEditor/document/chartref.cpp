#include "NoteEditor/document/chartref.h"

#include <QtCore/QJsonDocument>

namespace NoteEditor {

ChartRef ChartRef::fromSource(const QString &source)
{
    ChartRef ref{source, std::nullopt};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(source.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        ref.spec = document.object();
    return ref;
}

} // namespace NoteEditor
