#include "Vostrel/ui/design/qrcodecard.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/layercache.h"
#include "Vostrel/ui/design/qrcodeimage.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {

// The white rounded tile behind the code, with its faint inner outline.
class CodeTile : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_layer.draw(painter, QPointF(0, 0), size(), qHashMulti(0, width(), height()), [this](QPainter &layer) {
            QPainterPath path;
            const QRectF r = QRectF(rect()).adjusted(0.35, 0.35, -0.35, -0.35);
            path.addRoundedRect(r, 15, 15);
            layer.fillPath(path, Qt::white);
            layer.setPen(QPen(QColor(0, 0, 0, 20), 0.7));
            layer.drawPath(path);
        });
    }

private:
    LayerCache m_layer;
};

} // namespace

QRCodeCard::QRCodeCard(const QString &url, qreal padding, QWidget *parent)
    : StyledWidget(parent), m_url(url), m_code(new QRCodeImage(url)), m_tile(new CodeTile),
      m_opener([](const QUrl &address) { return QDesktopServices::openUrl(address); })
{
    setTracksHover(false);
    auto *tileLayout = new QVBoxLayout(m_tile);
    tileLayout->setContentsMargins(15, 15, 15, 15);
    m_code->setFixedSize(106, 106);
    tileLayout->addWidget(m_code);

    auto *caption = new QLabel(QStringLiteral("Point your iPhone camera at the code"));
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(AppFont::system(11));
    caption->setAlignment(Qt::AlignCenter);
    auto *link = new QPushButton(linkTitle(url));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(AppFont::system(11, QFont::Medium));
    link->setObjectName(QStringLiteral("qrCodeLink"));
    connect(link, &QPushButton::clicked, this, &QRCodeCard::openLink);
    m_caption = caption;
    m_link = link;

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(caption);
    texts->addWidget(link, 0, Qt::AlignHCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    layout->setSpacing(20);
    layout->addWidget(m_tile, 0, Qt::AlignHCenter);
    layout->addLayout(texts);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString QRCodeCard::linkTitle(const QString &url)
{
    QString title = url;
    return title.remove(QStringLiteral("https://"));
}

void QRCodeCard::openLink()
{
    const QUrl address(m_url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty())
        return;
    if (m_opener)
        m_opener(address);
}

void QRCodeCard::showEvent(QShowEvent *event)
{
    StyledWidget::showEvent(event);
    // The scheme is the surroundings' once placed, so the texts take their colours on showing.
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(scheme()));
    m_caption->setPalette(palette);
    QPalette linkPalette = m_link->palette();
    linkPalette.setColor(QPalette::ButtonText, accent());
    m_link->setPalette(linkPalette);
}

void QRCodeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    QColor fill = Theme::primary(scheme());
    fill.setAlphaF(0.04);
    painter.fillPath(path, fill);
}

} // namespace Vostrel
