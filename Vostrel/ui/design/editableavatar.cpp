#include "Vostrel/ui/design/editableavatar.h"

#include "Vostrel/services/filesmanager.h"
#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/imageimportermodifier.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>

#include <cmath>

namespace Vostrel {

namespace {

// The camera badge: a circle in the colour of the surface behind, with a soft shadow and the
// camera glyph. A child above the avatar, since children paint over their parent.
class CameraBadge final : public QWidget
{
public:
    explicit CameraBadge(StyledWidget *owner) : QWidget(owner), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_owner->drawOpacity());
        const qreal margin = EditableAvatar::shadowRoom;
        const QRectF circle(margin, margin, EditableAvatar::badgeSide, EditableAvatar::badgeSide);
        // Black at 15 %, radius 2, one point down: a few widening rings stand in for the blur.
        painter.setPen(Qt::NoPen);
        for (int ring = 2; ring >= 0; --ring) {
            QColor shadow(0, 0, 0);
            shadow.setAlphaF(0.15 / 3);
            painter.setBrush(shadow);
            painter.drawEllipse(circle.translated(0, 1).adjusted(-ring, -ring, ring, ring));
        }
        painter.setBrush(Theme::windowBackground(m_owner->scheme()));
        painter.drawEllipse(circle);
        ButtonGlyph::paint(painter, circle, QStringLiteral("ryx.camera.fill"), 8.8,
                           m_owner->named(u"ControlLabel"));
    }

private:
    StyledWidget *m_owner;
};

} // namespace

EditableAvatar::EditableAvatar(qreal size, AvatarShape shape, ImageUploadKind uploadKind,
                               std::function<void(const QUrl &)> setImageURL, QWidget *parent)
    : StyledWidget(parent), m_avatar(new AvatarView(size, shape, this)), m_uploadKind(std::move(uploadKind)),
      m_setImageURL(std::move(setImageURL)),
      m_importer(new ImageImporterModifier(this, [this](const QImage &picture) { imported(picture); })),
      m_badge(new CameraBadge(this))
{
    setTracksHover(false);
    setOpacities(1.0, 0.8, 0.45);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks on the picture and the badge belong to the button.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_avatar->move(0, 0);
    m_avatar->resize(m_avatar->sizeHint());
    m_badge->setGeometry(badgeRect().adjusted(-shadowRoom, -shadowRoom, shadowRoom, shadowRoom).toAlignedRect());
    m_badge->raise();
    connect(this, &StyledWidget::clicked, this, [this] { m_importer->setPresented(true); });
}

void EditableAvatar::setFilesManager(FilesManager *files)
{
    m_files = files;
}

bool EditableAvatar::isFileExplorerPresented() const
{
    return m_importer->isPresented();
}

QSize EditableAvatar::sizeHint() const
{
    const int side = int(std::ceil(m_avatar->avatarSize() + badgeOverhang + shadowRoom));
    return QSize(side, side);
}

QRectF EditableAvatar::badgeRect() const
{
    const qreal size = m_avatar->avatarSize();
    const qreal corner = size + badgeOverhang;
    return QRectF(corner - badgeSide, corner - badgeSide, badgeSide, badgeSide);
}

void EditableAvatar::imported(const QImage &picture)
{
    if (!m_files)
        return;
    const std::optional<QUrl> reference = m_files->stageImage(picture, m_uploadKind);
    if (!reference)
        return;
    // Handed over after this turn, like a task the view does not wait for.
    QTimer::singleShot(0, this, [this, url = *reference] {
        if (m_setImageURL)
            m_setImageURL(url);
    });
}

} // namespace Vostrel
