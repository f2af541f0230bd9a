#include "NoteEditor/preview/notepreviewview.h"

#include "NoteEditor/blockviews/blockmeasurer.h"
#include "NoteEditor/blockviews/blockviewservices.h"
#include "NoteEditor/blockviews/imagepointsize.h"
#include "NoteEditor/blockviews/linkpreviewloader.h"
#include "NoteEditor/blockviews/youtubedetailsloader.h"
#include "NoteEditor/blockviews/youtubevideoid.h"
#include "NoteEditor/markdown/notemarkdown.h"
#include "NoteEditor/store/notestorage.h"
#include "NoteEditor/store/notestore.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtGui/QGuiApplication>

namespace NoteEditor {

namespace {

void readLocalImage(const QUrl &url, int maxWidth, std::function<void(std::optional<QImage>)> done)
{
    if (!url.isLocalFile()) {
        done(std::nullopt);
        return;
    }
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (maxWidth > 0 && size.width() > maxWidth) // shrink, never enlarge
        reader.setScaledSize(QSize(maxWidth, qMax(1, size.height() * maxWidth / size.width())));
    QImage image = reader.read();
    if (image.isNull())
        done(std::nullopt);
    else
        done(image);
}

NotePreviewView::ImageLoader &imageLoader()
{
    static NotePreviewView::ImageLoader loader = &readLocalImage;
    return loader;
}

QString &thumbnailHost()
{
    static QString host = QStringLiteral("i.ytimg.com");
    return host;
}

} // namespace

NotePreviewView::NotePreviewView(NoteStore &store, bool isComplete, QWidget *parent)
    : QWidget(parent), m_store(store), m_isComplete(isComplete),
      m_accentColor(systemAccentColor())
{
    resize(0, 0);
    // A diagram measured with its placeholder height places the blocks anew once it is drawn.
    connect(&store.previews().measurer().notifier(), &BlockMeasurerNotifier::remeasureNeeded, this,
            [this](const QList<QUuid> &blocks) {
                for (const auto &item : m_items) {
                    if (blocks.contains(item.block.id)) {
                        rebuildItems();
                        return;
                    }
                }
            });
}

NotePreviewView::~NotePreviewView() = default;

void NotePreviewView::setImageLoader(ImageLoader loader)
{
    imageLoader() = loader ? std::move(loader) : ImageLoader(&readLocalImage);
}

QString NotePreviewView::videoThumbnailHost()
{
    return thumbnailHost();
}

void NotePreviewView::setVideoThumbnailHost(const QString &host)
{
    thumbnailHost() = host;
}

std::optional<QUrl> NotePreviewView::posterURL(const QUrl &videoURL)
{
    const auto id = youTubeVideoID(videoURL);
    if (!id)
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(thumbnailHost());
    url.setPath(QStringLiteral("/vi/") + *id + QStringLiteral("/hqdefault.jpg"));
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void NotePreviewView::setSummary(const std::optional<NoteSummary> &summary)
{
    if (m_summary == summary)
        return;
    m_summary = summary;
    rebuildItems();
    loadMedia();
}

void NotePreviewView::setAccentColor(const QColor &color)
{
    if (m_accentColor == color)
        return;
    m_accentColor = color;
    update();
}

QSize NotePreviewView::intrinsicContentSize() const
{
    if (!m_isComplete)
        return QSize();
    const double height = m_items.empty() ? 96 : m_items.back().frame.bottom() + 48;
    return QSize(int(NotePreviewRenderer::documentWidth), int(std::ceil(height)));
}

QSize NotePreviewView::sizeHint() const
{
    const QSize intrinsic = intrinsicContentSize();
    return intrinsic.isValid() ? intrinsic : QWidget::sizeHint();
}

bool NotePreviewView::isDark() const
{
    return palette().color(QPalette::Window).lightnessF() < 0.5;
}

void NotePreviewView::rebuildItems()
{
    if (!m_summary)
        return;
    const auto markdown = m_store.markdown(m_summary->id());
    if (!markdown)
        return;
    const auto blocks = parseMarkdownBlocks(*markdown, true, true,
                                            m_isComplete ? std::nullopt
                                                         : std::optional<int>(NotePreviewRenderer::blockLimit));
    NotePreviewRenderer &renderer = m_store.previews();
    m_items = renderer.layout(blocks, renderer.measurer(), m_mediaSizes, m_isComplete);
    ++m_rebuilds;
    if (m_isComplete)
        updateGeometry();
    update();
}

void NotePreviewView::loadMedia()
{
    QPointer<NotePreviewView> self(this);
    // The answers may change m_items; walk a copy of the blocks.
    std::vector<Block> blocks;
    blocks.reserve(m_items.size());
    for (const auto &item : m_items)
        blocks.push_back(item.block);
    NotePreviewRenderer &renderer = m_store.previews();
    for (const auto &block : blocks) {
        if (block.image) {
            const ImageRef image = *block.image;
            m_store.storage().resolveFile(image.url, image.name, [self, image](const QUrl &file) {
                if (self)
                    self->imageFileResolved(file, image);
            });
        } else if (block.video) {
            const QUrl videoURL = block.video->url;
            if (const auto poster = posterURL(videoURL)) {
                loadImage(*poster, 0, videoURL);
                renderer.youTubeDetails().load(videoURL, [self, videoURL](const std::optional<YouTubeDetails> &details) {
                    if (!self || !details)
                        return;
                    self->m_videos.insert(videoURL, *details);
                    self->update();
                });
            }
        }
        if (block.bookmark) {
            const QString address = block.bookmark->url;
            renderer.linkPreviews().load(address, [self, address](const std::optional<LinkPreview> &preview) {
                if (!self || !preview)
                    return;
                self->m_links.insert(address, *preview);
                self->update();
            });
        }
    }
}

void NotePreviewView::imageFileResolved(const QUrl &fileURL, const ImageRef &image)
{
    if (fileURL.isLocalFile()) {
        const auto size = imagePointSize(fileURL.toLocalFile());
        const auto known = m_mediaSizes.constFind(image.url);
        if (size && (known == m_mediaSizes.cend() || *known != *size)) {
            m_mediaSizes.insert(image.url, *size);
            rebuildItems();
        }
    }
    loadImage(fileURL, 720, image.url);
}

void NotePreviewView::loadImage(const QUrl &url, int maxWidth, const QUrl &key)
{
    if (m_images.contains(key))
        return;
    QPointer<NotePreviewView> self(this);
    imageLoader()(url, maxWidth, [self, key](std::optional<QImage> image) {
        if (!self || !image)
            return; // a failure keeps the placeholder
        self->m_images.insert(key, *image);
        self->update();
    });
}

void NotePreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    const double f = width() / NotePreviewRenderer::documentWidth;
    if (f <= 0)
        return;
    painter.scale(f, f);
    std::vector<NotePreviewRenderer::Item> visible;
    for (const auto &item : m_items) {
        if (item.frame.top() * f < height())
            visible.push_back(item);
    }
    NotePreviewRenderer::Environment environment;
    environment.images = m_images;
    environment.links = m_links;
    environment.videos = m_videos;
    NoteStore *store = &m_store;
    environment.page = [store](const QUuid &id) { return store->summary(id); };
    double backing = 2;
    if (const QWindow *window = windowHandle())
        backing = window->devicePixelRatio();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        backing = screen->devicePixelRatio();
    environment.scale = f * backing;
    const bool dark = isDark();
    environment.appearance = DrawingAppearance(dark ? DrawingAppearance::dark : DrawingAppearance::light);
    environment.accent = m_accentColor;
    environment.isDark = dark;
    QPointer<NotePreviewView> self(this);
    environment.redraw = [self] {
        if (self)
            self->update();
    };
    m_store.previews().draw(&painter, visible, environment);
}

void NotePreviewView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}

} // namespace NoteEditor
