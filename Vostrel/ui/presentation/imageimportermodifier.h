#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QFileDialog>

#include <functional>

class QWidget;

namespace Vostrel {

// Offers the file chooser for one image and hands the chosen image, loaded, to `onImport`. A
// cancelled choice, an unreadable file or one that is no decodable image calls nothing.
class ImageImporterModifier : public QObject
{
    Q_OBJECT
public:
    using OnImport = std::function<void(const QImage &)>;

    // Pictures larger than this many pixels on a side are refused rather than decoded.
    static constexpr int maximumSide = 8192;

    ImageImporterModifier(QWidget *parent, OnImport onImport);

    // Shows the chooser (the binding's true); it clears itself when the chooser closes.
    void setPresented(bool presented);
    bool isPresented() const { return m_dialog != nullptr; }
    QFileDialog *dialog() const { return m_dialog; }

    // Loads `path` and calls `onImport` when it holds an image; whether it did.
    bool importFile(const QString &path);

Q_SIGNALS:
    void presentedChanged(bool presented);

private:
    QPointer<QWidget> m_parent;
    OnImport m_onImport;
    QPointer<QFileDialog> m_dialog;
};

} // namespace Vostrel
