#pragma once

#include "Vostrel/ui/design/styledwidget.h"

#include <functional>

class QPushButton;

namespace Vostrel {

class QRCodeImage;

// Invites the user to open an address on a phone: the address as a QR code on a white tile, the
// caption "Point your iPhone camera at the code", and the address as a link (without
// "https://") that opens it here.
class QRCodeCard : public StyledWidget
{
    Q_OBJECT
public:
    QRCodeCard(const QString &url, qreal padding, QWidget *parent = nullptr);

    static QString linkTitle(const QString &url);
    QString url() const { return m_url; }
    // Opens the address through the desktop; tests replace it. An invalid address does nothing.
    void setOpener(std::function<bool(const QUrl &)> opener) { m_opener = std::move(opener); }
    void openLink();
    QRCodeImage *codeImage() const { return m_code; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_url;
    QRCodeImage *m_code;
    QWidget *m_tile;
    QWidget *m_caption = nullptr;
    QWidget *m_link = nullptr;
    std::function<bool(const QUrl &)> m_opener;
};

} // namespace Vostrel
