#pragma once

#include "NoteEditor/blockviews/linkpreview.h"
#include "NoteEditor/blockviews/youtubedetails.h"
#include "NoteEditor/preview/notepreviewrenderer.h"
#include "NoteEditor/store/notesummary.h"

#include <QtCore/QHash>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace NoteEditor {

class NoteStore;
struct ImageRef;

// The scaled page preview of one note: its real blocks drawn by the store's preview renderer and
// shrunk to the view's width. Cards make it incomplete (first 40 blocks, nothing placed below
// 1000 page points, no size of its own); the whole-note preview makes it complete, with a size
// of its own. It fetches what the placed blocks need and redraws as each arrives; what it
// fetched stays for the view's life.
class NotePreviewView : public QWidget
{
    Q_OBJECT

public:
    // Loads a picture: local files directly, others through the host. Answers on the main thread,
    // or never.
    using ImageLoader = std::function<void(const QUrl &url, int maxWidth,
                                           std::function<void(std::optional<QImage>)> done)>;

    NotePreviewView(NoteStore &store, bool isComplete, QWidget *parent = nullptr);
    ~NotePreviewView() override;

    const std::optional<NoteSummary> &summary() const { return m_summary; }
    void setSummary(const std::optional<NoteSummary> &summary);
    QColor accentColor() const { return m_accentColor; }
    void setAccentColor(const QColor &color);
    bool isComplete() const { return m_isComplete; }

    // Complete previews: 640 wide, 96 high without items, else the last item's bottom plus 48.
    // Incomplete ones have no size of their own (an invalid size).
    QSize intrinsicContentSize() const;
    QSize sizeHint() const override;

    const std::vector<NotePreviewRenderer::Item> &items() const { return m_items; }
    const QHash<QUrl, QImage> &images() const { return m_images; }
    const QHash<QUrl, QSizeF> &mediaSizes() const { return m_mediaSizes; }
    const QHash<QString, LinkPreview> &links() const { return m_links; }
    const QHash<QUrl, YouTubeDetails> &videos() const { return m_videos; }
    // How many times the blocks were placed; tells a reload from a skipped one.
    int rebuildCount() const { return m_rebuilds; }

    // The picture loader of every preview; the default reads local files only.
    static void setImageLoader(ImageLoader loader);
    // The host of video poster pictures.
    static QString videoThumbnailHost();
    static void setVideoThumbnailHost(const QString &host);
    // The poster address of a video link, none for links that are no YouTube video.
    static std::optional<QUrl> posterURL(const QUrl &videoURL);

    // Whether the view draws in dark colours, from its palette.
    bool isDark() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuildItems();
    void loadMedia();
    void imageFileResolved(const QUrl &fileURL, const ImageRef &image);
    void loadImage(const QUrl &url, int maxWidth, const QUrl &key);

    NoteStore &m_store;
    bool m_isComplete;
    std::optional<NoteSummary> m_summary;
    QColor m_accentColor;
    std::vector<NotePreviewRenderer::Item> m_items;
    QHash<QUrl, QImage> m_images;
    QHash<QUrl, QSizeF> m_mediaSizes;
    QHash<QString, LinkPreview> m_links;
    QHash<QUrl, YouTubeDetails> m_videos;
    int m_rebuilds = 0;
};

} // namespace NoteEditor
