#include "NoteEditor/preview/notepreviewview.h"
#include "NoteEditor/preview/notethumbnailview.h"
#include "NoteEditor/store/notestore.h"
#include "previewstorage.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPalette>

#include <gtest/gtest.h>

using namespace NoteEditor;
using NoteRenderTest::PreviewStorage;

namespace {

const QString richNote = QStringLiteral(
    "# Trip to the coast\n"
    "\n"
    "A short plan for the **weekend**, with *a few* things to pack and a [map](https://example.com).\n"
    "\n"
    "## Packing\n"
    "\n"
    "- [x] Tickets\n"
    "- [ ] Sun cream\n"
    "1. Leave early\n"
    "2. Lunch by the sea\n"
    "\n"
    "> Bring a jacket for the evening.\n"
    "\n"
    "```python\n"
    "print('hello')\n"
    "```\n"
    "\n"
    "---\n"
    "\n"
    "| Day | Place |\n"
    "| --- | :---: |\n"
    "| Sat | Beach |\n"
    "| Sun | Hills |\n");

class NotePreviewViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<NoteStore>(storage);
    }

    // Straight into the host's records, then read by the store as a host's note would be.
    QUuid addNote(const QString &markdown)
    {
        const QUuid id = QUuid::createUuid();
        auto note = std::make_unique<NoteRenderTest::PreviewNote>();
        note->recordId = id.toString(QUuid::WithoutBraces);
        note->recordMarkdown = markdown;
        note->recordTitle = QStringLiteral("Note");
        storage.records.push_back(std::move(note));
        store->reload();
        return id;
    }

    PreviewStorage storage;
    std::unique_ptr<NoteStore> store;
    QTemporaryDir dir;
};

} // namespace

TEST_F(NotePreviewViewTest, SettingTheSameSummaryTwiceLoadsOnce)
{
    const QString picture = dir.filePath(QStringLiteral("pic.png"));
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    image.setDotsPerMeterX(qRound(144 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    ASSERT_TRUE(image.save(picture));
    const QUrl stored(QStringLiteral("vostrel-file://attachments/pic.png"));
    storage.files.insert(stored, QUrl::fromLocalFile(picture));
    const QUuid id = addNote(QStringLiteral("# Pictures\n\n![pic.png](<vostrel-file://attachments/pic.png>)\n"));
    const auto summary = store->summary(id);
    ASSERT_TRUE(summary);

    NotePreviewView view(*store, false);
    view.setSummary(summary);
    // Placed once, then once more when the picture's size became known (500 x 250 points).
    EXPECT_EQ(view.rebuildCount(), 2);
    EXPECT_EQ(storage.resolved.size(), 1);
    EXPECT_NEAR(view.mediaSizes().value(stored).width(), 500, 0.1);
    EXPECT_NEAR(view.mediaSizes().value(stored).height(), 250, 0.1);
    EXPECT_TRUE(view.images().contains(stored)); // keyed by the stored URL, not the file
    EXPECT_LE(view.images().value(stored).width(), 720);

    view.setSummary(summary);
    EXPECT_EQ(view.rebuildCount(), 2);
    EXPECT_EQ(storage.resolved.size(), 1);

    NoteSummary touched = *summary;
    touched.setModified(Platform::Date::fromMicrosecondsSinceEpoch(summary->modified().microsecondsSinceEpoch() + 1));
    view.setSummary(touched);
    EXPECT_EQ(view.rebuildCount(), 3); // reloaded; the same size does not rebuild again
    EXPECT_EQ(storage.resolved.size(), 2);

    view.setSummary(std::nullopt); // keeps the items, asks again for their media
    EXPECT_FALSE(view.items().empty());
    EXPECT_EQ(storage.resolved.size(), 3);
}

TEST_F(NotePreviewViewTest, CompletePreviewsSizeThemselves)
{
    NotePreviewView complete(*store, true);
    EXPECT_EQ(complete.intrinsicContentSize(), QSize(640, 96));
    const QUuid id = addNote(richNote);
    complete.setSummary(store->summary(id));
    ASSERT_FALSE(complete.items().empty());
    const double bottom = complete.items().back().frame.bottom();
    EXPECT_EQ(complete.intrinsicContentSize(), QSize(640, int(std::ceil(bottom + 48))));
    EXPECT_EQ(complete.sizeHint(), complete.intrinsicContentSize());

    NotePreviewView card(*store, false);
    card.setSummary(store->summary(id));
    EXPECT_FALSE(card.intrinsicContentSize().isValid());
}

TEST_F(NotePreviewViewTest, VideosFetchPostersOnlyForYouTubeLinks)
{
    QList<QUrl> loads;
    NotePreviewView::setImageLoader([&](const QUrl &url, int, std::function<void(std::optional<QImage>)> done) {
        loads.append(url);
        QImage poster(480, 360, QImage::Format_RGB32);
        poster.fill(Qt::darkGreen);
        done(poster);
    });
    const QUuid id = addNote(QStringLiteral(
        "# Videos\n\n![talk](<https://www.youtube.com/watch?v=dQw4w9WgXcQ>)\n\n"
        "![clip.mov](<file:///movies/clip.mov>)\n"));
    NotePreviewView view(*store, true);
    view.setSummary(store->summary(id));
    NotePreviewView::setImageLoader({});
    int videos = 0;
    for (const auto &item : view.items())
        videos += item.block.kind == BlockKind::video;
    ASSERT_EQ(videos, 2);
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads.front(), QUrl(QStringLiteral("https://i.ytimg.com/vi/dQw4w9WgXcQ/hqdefault.jpg")));
    EXPECT_TRUE(view.images().contains(QUrl(QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"))));
}

TEST_F(NotePreviewViewTest, DrawsAScaledPageThatCanBeLookedAt)
{
    const QUuid id = addNote(richNote);
    NotePreviewView view(*store, false);
    view.resize(320, 420);
    view.setSummary(store->summary(id));
    const QImage light = view.grab().toImage();
    ASSERT_FALSE(light.isNull());
    const QString path = dir.filePath(QStringLiteral("preview.png"));
    ASSERT_TRUE(light.save(path));
    if (qEnvironmentVariableIsSet("NOTE_PREVIEW_GRAB"))
        light.save(qEnvironmentVariable("NOTE_PREVIEW_GRAB"));
    // Something dark (text) is drawn in the upper half, where the title sits.
    int dark = 0;
    for (int y = 0; y < light.height() / 4; ++y)
        for (int x = 0; x < light.width(); ++x)
            dark += light.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 20);

    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    view.setPalette(palette);
    view.setAutoFillBackground(true);
    EXPECT_TRUE(view.isDark());
    const QImage darkImage = view.grab().toImage();
    if (qEnvironmentVariableIsSet("NOTE_PREVIEW_GRAB"))
        darkImage.save(qEnvironmentVariable("NOTE_PREVIEW_GRAB") + QStringLiteral(".dark.png"));
    int light_text = 0;
    for (int y = 0; y < darkImage.height() / 4; ++y)
        for (int x = 0; x < darkImage.width(); ++x)
            light_text += darkImage.pixelColor(x, y).lightness() > 180;
    EXPECT_GT(light_text, 20);
}

TEST(NoteThumbnailView, ShadowAndRedrawFollowTheSummaryLines)
{
    NoteThumbnailView view;
    view.resize(40, 52);
    EXPECT_EQ(view.shadowOpacity(), 0);
    EXPECT_EQ(view.cornerRadius(), 6);
    const PagePreview lines({{PagePreview::LineKind::title, 0.6}, {PagePreview::LineKind::body, 0.9}});
    NoteSummary summary(QUuid::createUuid(), QStringLiteral("T"), {}, std::nullopt, {}, lines, 96);
    view.setSummary(summary);
    EXPECT_EQ(view.shadowOpacity(), 0.08);
    EXPECT_EQ(view.redrawCount(), 1);
    NoteSummary renamed = summary;
    renamed.setTitle(QStringLiteral("Other"));
    view.setSummary(renamed); // same lines: no redraw
    EXPECT_EQ(view.redrawCount(), 1);
    view.setSummary(std::nullopt);
    EXPECT_EQ(view.shadowOpacity(), 0);
    EXPECT_EQ(view.redrawCount(), 2);

    view.setSummary(summary);
    const QImage image = view.grab().toImage();
    int grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            grey += image.pixelColor(x, y).lightness() < 240;
    EXPECT_GT(grey, 10); // the outline and bars
    view.resize(16, 20);
    EXPECT_EQ(view.cornerRadius(), 4);
}
