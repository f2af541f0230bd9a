#include "Vostrel/ui/presentation/imageimportermodifier.h"

#include <QtGui/QImageReader>
#include <QtWidgets/QFileDialog>

namespace Vostrel {

ImageImporterModifier::ImageImporterModifier(QWidget *parent, OnImport onImport)
    : QObject(parent), m_parent(parent), m_onImport(std::move(onImport))
{
}

void ImageImporterModifier::setPresented(bool presented)
{
    if (presented == isPresented())
        return;
    if (!presented) {
        m_dialog->reject();
        return;
    }
    m_dialog = new QFileDialog(m_parent, tr("Choose an Image"));
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    m_dialog->setNameFilter(tr("Images (%1)").arg(patterns.join(QLatin1Char(' '))));
    connect(m_dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { importFile(path); });
    connect(m_dialog, &QObject::destroyed, this, [this] { Q_EMIT presentedChanged(false); });
    m_dialog->open();
    Q_EMIT presentedChanged(true);
}

bool ImageImporterModifier::importFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The header's size first: a huge picture is refused before any pixel is decoded.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maximumSide || size.height() > maximumSide))
        return false;
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    if (m_onImport)
        m_onImport(image);
    return true;
}

} // namespace Vostrel
