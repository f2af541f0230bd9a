#pragma once

#include "Vostrel/ui/design/layercache.h"
#include "Vostrel/ui/design/styledwidget.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <optional>

namespace Vostrel {

class ArcSpinner;
class ImageRequest;

enum class AvatarShape { circle, rounded };

// The one view that draws a person's or workspace's picture: the picture at its address;
// failing that a tile in the owner's colour with the band pattern and a white initial; and with
// no colour either, the default profile picture. While the caller prepares a picture, or the
// picture loads, a small spinner on a translucent tile. Pictures load through the image pipeline
// while the avatar is shown; hiding it cancels the load.
class AvatarView : public StyledWidget
{
    Q_OBJECT
public:
    enum class Content { loading, picture, tile, defaultPicture };

    explicit AvatarView(qreal size = 40, AvatarShape shape = AvatarShape::circle, QWidget *parent = nullptr);

    void setImageUrl(std::optional<QUrl> url);
    // None draws "?"; an empty text draws nothing on the tile.
    void setInitial(std::optional<QString> initial);
    void setColor(std::optional<QColor> color);
    void setLoading(bool loading);
    void setAvatarSize(qreal size);
    void setShape(AvatarShape shape);

    Content content() const;
    qreal avatarSize() const { return m_size; }
    AvatarShape shape() const { return m_shape; }
    qreal spinnerSize() const { return m_size <= 30 ? 10 : 16; }
    // The clip of an avatar of `size`: a circle, or a rounded square of radius 0.3 × size.
    static QPainterPath clipPath(const QRectF &rect, AvatarShape shape);
    static void paintTile(QPainter &painter, const QRectF &rect, AvatarShape shape, const QColor &color,
                          const std::optional<QString> &initial);
    static void paintDefaultPicture(QPainter &painter, const QRectF &rect, AvatarShape shape, ColorScheme scheme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startLoad();
    void cancelLoad();
    void refresh();

    qreal m_size;
    AvatarShape m_shape;
    std::optional<QUrl> m_url;
    std::optional<QString> m_initial;
    std::optional<QColor> m_color;
    bool m_loading = false;
    enum class LoadState { none, loading, loaded, failed } m_loadState = LoadState::none;
    QImage m_picture;
    QPointer<ImageRequest> m_request;
    ArcSpinner *m_spinner = nullptr;
    LayerCache m_layer;
};

} // namespace Vostrel
