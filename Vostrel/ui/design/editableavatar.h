#pragma once

#include "Vostrel/records/imageuploadkind.h"
#include "Vostrel/ui/design/avatarview.h"

#include <QtCore/QPointer>

#include <functional>

namespace Vostrel {

class FilesManager;
class ImageImporterModifier;

// An avatar that takes a new picture: a click opens the image chooser; the chosen picture is
// resized for `uploadKind`, staged for upload as JPEG, and its storage reference handed to the
// owner through `setImageURL`, on the next turn of the event loop. A cancelled chooser, an
// unreadable picture or a failed staging change nothing and say nothing. The camera badge
// overhangs the avatar's lower right by 2 px and casts a small shadow, so the control reaches
// that far beyond the avatar to the right and below.
class EditableAvatar : public StyledWidget
{
    Q_OBJECT
public:
    static constexpr qreal badgeSide = 22;
    static constexpr qreal badgeOverhang = 2;
    // The badge shadow's blur radius plus its downward offset.
    static constexpr qreal shadowRoom = 3;

    EditableAvatar(qreal size, AvatarShape shape, ImageUploadKind uploadKind,
                   std::function<void(const QUrl &)> setImageURL, QWidget *parent = nullptr);

    AvatarView *avatar() const { return m_avatar; }
    void setImageUrl(std::optional<QUrl> url) { m_avatar->setImageUrl(std::move(url)); }
    void setInitial(std::optional<QString> initial) { m_avatar->setInitial(std::move(initial)); }
    void setColor(std::optional<QColor> color) { m_avatar->setColor(std::move(color)); }
    // The files manager that stages pictures; without one nothing is staged.
    void setFilesManager(FilesManager *files);

    bool isFileExplorerPresented() const;
    ImageImporterModifier *importer() const { return m_importer; }
    // Where the badge circle is drawn, in widget coordinates.
    QRectF badgeRect() const;

    QSize sizeHint() const override;

private:
    void imported(const QImage &picture);

    AvatarView *m_avatar;
    ImageUploadKind m_uploadKind;
    std::function<void(const QUrl &)> m_setImageURL;
    QPointer<FilesManager> m_files;
    ImageImporterModifier *m_importer;
    QWidget *m_badge;
};

} // namespace Vostrel
