#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace Vostrel {

// A QR code of a text (error correction level M), drawn without interpolation so the modules
// stay crisp at any size. Shows nothing when the text cannot be encoded.
class QRCodeImage : public QWidget
{
    Q_OBJECT
public:
    explicit QRCodeImage(const QString &text, QWidget *parent = nullptr);

    // One pixel per module, black on white with no quiet zone; null when encoding fails.
    static QImage encode(const QString &text);
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

} // namespace Vostrel
