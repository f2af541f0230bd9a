#include "localruntime/workspace.h"

#include "localruntime/clienvironment.h"
#include "localruntime/toolserver.h"

#include <QtCore/QFile>
#include <QtCore/QUuid>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LocalRuntime {

namespace {

Failure fileFailure(const QString &what, int error)
{
    return Failure::system(what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

// An open folder descriptor, closed with its owner.
class Folder
{
public:
    Folder() = default;
    explicit Folder(int fd) : m_fd(fd) {}
    Folder(Folder &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Folder &operator=(Folder &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Folder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// Pieces of a relative path; none when it is empty, absolute or has a ".." piece.
std::optional<QStringList> safeComponents(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/'))
        return std::nullopt;
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.contains(QStringLiteral("..")))
        return std::nullopt;
    QStringList kept;
    for (const QString &piece : pieces) {
        if (piece != QStringLiteral("."))
            kept.append(piece);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

std::expected<void, Failure> removeAt(int parent, const QByteArray &name);

std::expected<void, Failure> removeContents(int folder)
{
    const int copy = ::dup(folder);
    if (copy < 0)
        return std::unexpected(fileFailure(QStringLiteral("Couldn't read a folder"), errno));
    DIR *listing = ::fdopendir(copy);
    if (!listing) {
        const int error = errno;
        ::close(copy);
        return std::unexpected(fileFailure(QStringLiteral("Couldn't read a folder"), error));
    }
    QList<QByteArray> names;
    while (dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(listing);
    for (const QByteArray &name : names) {
        if (auto removed = removeAt(folder, name); !removed)
            return removed;
    }
    return {};
}

// Removes what `name` is in `parent`: a link or file itself, a folder with its contents, never
// what a link points to.
std::expected<void, Failure> removeAt(int parent, const QByteArray &name)
{
    struct stat info {};
    if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::expected<void, Failure>() : std::unexpected(fileFailure(QString::fromUtf8(name), errno));
    if (!S_ISDIR(info.st_mode)) {
        if (::unlinkat(parent, name.constData(), 0) != 0 && errno != ENOENT)
            return std::unexpected(fileFailure(QStringLiteral("Couldn't remove ") + QString::fromUtf8(name), errno));
        return {};
    }
    Folder folder(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.fd() < 0)
        return std::unexpected(fileFailure(QStringLiteral("Couldn't open ") + QString::fromUtf8(name), errno));
    if (auto removed = removeContents(folder.fd()); !removed)
        return removed;
    if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return std::unexpected(fileFailure(QStringLiteral("Couldn't remove ") + QString::fromUtf8(name), errno));
    return {};
}

// Opens (creating when missing) the folder `name` in `parent`. Whatever else stands there (a
// link, a file) is removed first.
std::expected<Folder, Failure> openFolderAt(int parent, const QString &name)
{
    const QByteArray native = QFile::encodeName(name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::mkdirat(parent, native.constData(), 0700) != 0 && errno != EEXIST)
            return std::unexpected(fileFailure(QStringLiteral("Couldn't create ") + name, errno));
        Folder folder(::openat(parent, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.fd() >= 0)
            return folder;
        if (errno != ELOOP && errno != ENOTDIR)
            return std::unexpected(fileFailure(QStringLiteral("Couldn't open ") + name, errno));
        if (::unlinkat(parent, native.constData(), 0) != 0)
            return std::unexpected(fileFailure(QStringLiteral("Couldn't remove ") + name, errno));
    }
    return std::unexpected(fileFailure(QStringLiteral("Couldn't open ") + name, ELOOP));
}

std::expected<Folder, Failure> openPath(int base, const QStringList &components)
{
    Folder current(::dup(base));
    for (const QString &component : components) {
        auto next = openFolderAt(current.fd(), component);
        if (!next)
            return std::unexpected(next.error());
        current = std::move(*next);
    }
    return current;
}

// Writes `text` to a fresh file in `folder` and renames it over `name`: a link standing at
// `name` is replaced, not followed.
std::expected<void, Failure> writeFileAt(int folder, const QString &name, const QString &text)
{
    const QByteArray target = QFile::encodeName(name);
    const QByteArray temporary = "." + target + ".tmp-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const int fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::unexpected(fileFailure(QStringLiteral("Couldn't write ") + name, errno));
    const QByteArray bytes = text.toUtf8();
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            ::unlinkat(folder, temporary.constData(), 0);
            return std::unexpected(fileFailure(QStringLiteral("Couldn't write ") + name, error));
        }
        written += count;
    }
    ::close(fd);
    if (::renameat(folder, temporary.constData(), folder, target.constData()) != 0) {
        const int error = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        return std::unexpected(fileFailure(QStringLiteral("Couldn't write ") + name, error));
    }
    return {};
}

std::expected<Folder, Failure> openAgentFolder(const QString &directory)
{
    if (auto created = createPrivateDirectory(directory); !created)
        return std::unexpected(created.error());
    Folder folder(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.fd() < 0)
        return std::unexpected(fileFailure(QStringLiteral("Couldn't open ") + directory, errno));
    return folder;
}

} // namespace

Workspace::Workspace(QString directory) : m_directory(std::move(directory)) {}

std::expected<void, Failure> Workspace::writeSkills(const QList<Skill> &skills) const
{
    auto agent = openAgentFolder(m_directory);
    if (!agent)
        return std::unexpected(agent.error());
    const QList<QStringList> roots{{QStringLiteral(".agents"), QStringLiteral("skills")},
                                   {QStringLiteral(".claude"), QStringLiteral("skills")}};
    for (const QStringList &root : roots) {
        auto parent = openPath(agent->fd(), {root.first()});
        if (!parent)
            return std::unexpected(parent.error());
        if (auto removed = removeAt(parent->fd(), QFile::encodeName(root.last())); !removed)
            return removed;
        if (skills.isEmpty())
            continue;
        for (const Skill &skill : skills) {
            const auto name = safeComponents(skill.name);
            if (!name)
                continue;
            auto folder = openPath(parent->fd(), QStringList{root.last()} + *name);
            if (!folder)
                return std::unexpected(folder.error());
            if (auto written = writeFileAt(folder->fd(), QStringLiteral("SKILL.md"), skill.document); !written)
                return written;
            for (auto file = skill.files.begin(); file != skill.files.end(); ++file) {
                const auto path = safeComponents(file.key());
                if (!path || *path == QStringList{QStringLiteral("SKILL.md")})
                    continue;
                auto inner = openPath(folder->fd(), path->mid(0, path->size() - 1));
                if (!inner)
                    return std::unexpected(inner.error());
                if (auto written = writeFileAt(inner->fd(), path->last(), file.value()); !written)
                    return written;
            }
        }
    }
    return {};
}

std::expected<void, Failure> Workspace::prepare(const std::optional<QString> &mcpURL, const QString &instructions,
                                                const QList<Skill> &skills) const
{
    if (auto written = writeSkills(skills); !written)
        return written;
    auto agent = openAgentFolder(m_directory);
    if (!agent)
        return std::unexpected(agent.error());
    for (const QString &name : {QStringLiteral("CLAUDE.md"), QStringLiteral("AGENTS.md")}) {
        if (auto written = writeFileAt(agent->fd(), name, instructions); !written)
            return written;
    }
    if (!mcpURL)
        return {};
    // The URL goes into a TOML string as it stands.
    if (mcpURL->contains(u'"') || mcpURL->contains(u'\\') || mcpURL->contains(u'\n') || mcpURL->contains(u'\r'))
        return std::unexpected(Failure::message(QStringLiteral("Vostrel's local tools could not start. Please try again.")));
    if (auto written = writeFileAt(agent->fd(), QStringLiteral(".mcp.json"), ToolServer::mcpServersJSON(*mcpURL)); !written)
        return written;
    auto codex = openPath(agent->fd(), {QStringLiteral(".codex")});
    if (!codex)
        return std::unexpected(codex.error());
    const QString toml = QStringLiteral("[mcp_servers.vostrel]\nurl = \"") + *mcpURL
                         + QStringLiteral("\"\nbearer_token_env_var = \"VOSTREL_MCP_TOKEN\"\ntool_timeout_sec = 300");
    return writeFileAt(codex->fd(), QStringLiteral("config.toml"), toml);
}

} // namespace LocalRuntime
