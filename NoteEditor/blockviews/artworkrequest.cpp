#include "NoteEditor/blockviews/artworkrequest.h"

#include <QtCore/QCryptographicHash>

namespace NoteEditor {

QString ArtworkRequest::key() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (const auto *chart = std::get_if<ChartRef>(&artwork)) {
        hash.addData("chart\n");
        hash.addData(chart->source.toUtf8());
    } else {
        hash.addData("diagram\n");
        hash.addData(std::get<DiagramRef>(artwork).source.toUtf8());
    }
    const QString rest = QStringLiteral("\n%1x%2@%3|%4|%5|%6")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(scale)
                             .arg(dark ? 1 : 0)
                             .arg(accent.name(QColor::HexArgb))
                             .arg(canvas ? canvas->name(QColor::HexArgb) : QStringLiteral("-"));
    hash.addData(rest.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace NoteEditor
