#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <expected>

namespace Vostrel {

struct ImageUploadError
{
    enum class Code { emptyPicture, notDrawable };
    Code code = Code::notDrawable;
    QString message;
};

// What an uploaded picture is for. It decides the storage folder the picture goes to and
// the size it is scaled to before it is stored as JPEG.
class ImageUploadKind
{
public:
    enum class Kind { agent, cover, icon, workspace, profile };

    static ImageUploadKind agent(const QString &workspaceId) { return {Kind::agent, workspaceId}; }
    static ImageUploadKind cover(const QString &workspaceId) { return {Kind::cover, workspaceId}; }
    static ImageUploadKind icon(const QString &workspaceId) { return {Kind::icon, workspaceId}; }
    static ImageUploadKind workspace(const QString &id) { return {Kind::workspace, id}; }
    static ImageUploadKind profile() { return {Kind::profile, QString()}; }

    Kind kind() const { return m_kind; }
    // The workspace id of the workspace-bound kinds; empty for profile.
    const QString &workspaceId() const { return m_workspaceId; }

    // "workspaces/<id>" or "users/<userId>/profile"; never ends with a slash.
    QString folderPath(const QString &userId) const;

    // The pixel size the picture is stored at, from its nominal size. A picture without
    // width or height has no sensible ratio and is refused.
    std::expected<QSize, ImageUploadError> targetSize(const QSizeF &nominal) const;

    // The picture scaled (and for agent and profile cropped to the centre) to targetSize(),
    // as 32-bit ARGB drawn with smooth interpolation.
    std::expected<QImage, ImageUploadError> preparedImage(const QImage &picture) const;

    bool operator==(const ImageUploadKind &) const = default;

private:
    ImageUploadKind(Kind kind, QString workspaceId) : m_kind(kind), m_workspaceId(std::move(workspaceId)) {}

    Kind m_kind;
    QString m_workspaceId;
};

} // namespace Vostrel
