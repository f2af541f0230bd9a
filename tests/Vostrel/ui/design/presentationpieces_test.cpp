// Fades, the strike-through, the tag slide and the toast view, offscreen.
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/apparrowcursor.h"
#include "Vostrel/ui/presentation/appcursorshape.h"
#include "Vostrel/ui/presentation/fadingoverflowlayout.h"
#include "Vostrel/ui/presentation/fadingoverflowmodifier.h"
#include "Vostrel/ui/presentation/horizontaledgefademodifier.h"
#include "Vostrel/ui/presentation/strikethroughmodifier.h"
#include "Vostrel/ui/presentation/strikethroughshape.h"
#include "Vostrel/ui/presentation/tagslidetransition.h"
#include "Vostrel/ui/presentation/toastdetails.h"
#include "Vostrel/ui/presentation/toasticon.h"
#include "Vostrel/ui/presentation/toastview.h"
#include "platform/settings.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

// A bar of solid black `width` wide, 10 high, to see what a mask leaves of it.
class Bar : public QWidget
{
public:
    explicit Bar(int width) : m_width(width) {}
    QSize sizeHint() const override { return QSize(m_width, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
    }

private:
    int m_width;
};

// Grey level 0 (content fully shown) .. 255 (hidden) along the middle of `widget` on white.
int greyAt(QWidget &host, int x)
{
    const QImage image = host.grab().toImage();
    return qGray(image.pixel(x, 5));
}

} // namespace

TEST(FadingOverflow, WidthAndBandFollowTheMaximum)
{
    struct Case
    {
        int content;
        int width;       // the view's width
        int solidUntil;  // fully visible before this
        bool fadesAtEnd; // the content's last points lie in the band
    } cases[] = {{60, 60, 80, false}, {90, 90, 80, true}, {300, 100, 80, true}};
    const FadingOverflowModifier fade(100, 20);
    for (const Case &c : cases) {
        QWidget host;
        host.setAutoFillBackground(true);
        host.setPalette(QPalette(Qt::white));
        QWidget *wrapped = fade.wrap(new Bar(c.content), &host);
        EXPECT_EQ(wrapped->sizeHint().width(), c.width) << c.content;
        wrapped->setGeometry(0, 0, wrapped->sizeHint().width(), 10);
        host.resize(400, 10);
        host.show();
        EXPECT_LT(greyAt(host, 40), 10) << c.content;
        EXPECT_EQ(fade.alphaAt(c.content - 1, c.width) < 1, c.fadesAtEnd) << c.content;
        if (c.content == 300) {
            EXPECT_NEAR(fade.alphaAt(90, 100), 0.5, 1e-9);
            EXPECT_EQ(fade.alphaAt(100, 100), 0);
            // Painted: dark before the band, half grey in it, white beyond.
            EXPECT_LT(greyAt(host, 75), 10);
            EXPECT_NEAR(greyAt(host, 90), 128, 40);
            EXPECT_GT(greyAt(host, 99), 200);
            EXPECT_EQ(greyAt(host, 150), 255);
        }
    }
}

TEST(FadingOverflow, WideBandAndNoMaximum)
{
    const FadingOverflowModifier wide(10, 20);
    EXPECT_EQ(wide.solidWidth(10), 0);
    EXPECT_NEAR(wide.alphaAt(5, 10), 0.75, 1e-9); // fades from the leading edge over 20 points

    const FadingOverflowModifier open(std::nullopt, 20);
    EXPECT_EQ(open.solidWidth(200), 180);
    EXPECT_NEAR(open.alphaAt(190, 200), 0.5, 1e-9);
    // A short content in a wide view still meets the band at the view's end.
    EXPECT_EQ(open.alphaAt(30, 200), 1);

    FadingOverflowLayout nothing(std::nullopt);
    EXPECT_EQ(nothing.sizeHint(), QSize(10, 0)); // nothing offered, no maximum: 10 wide
    QWidget host;
    QWidget *wrapped = open.wrap(new Bar(60), &host);
    EXPECT_EQ(wrapped->sizeHint().width(), 10);
    EXPECT_TRUE(wrapped->sizePolicy().expandingDirections() & Qt::Horizontal ||
                wrapped->layout()->expandingDirections() & Qt::Horizontal);
    wrapped->setGeometry(0, 0, 200, 10);
    host.resize(200, 10);
    host.show();
    // The child keeps its natural width from the leading edge.
    EXPECT_EQ(wrapped->findChild<Bar *>()->geometry(), QRect(0, 0, 60, 10));
}

TEST(HorizontalEdgeFade, EdgesByTheSet)
{
    using Fade = HorizontalEdgeFadeModifier;
    struct Case
    {
        Fade::Edges edges;
        qreal atStart;
        qreal atMiddle;
        qreal atEnd;
    } cases[] = {{{}, 1, 1, 1},
                 {Fade::Edge::trailing, 1, 1, 0.5},
                 {Fade::Edge::leading, 0.5, 1, 1},
                 {Fade::Edges(Fade::Edge::leading) | Fade::Edge::trailing, 0.5, 1, 0.5}};
    for (const Case &c : cases) {
        const Fade fade(c.edges, 20);
        EXPECT_NEAR(fade.alphaAt(10, 200), c.atStart, 1e-9);
        EXPECT_NEAR(fade.alphaAt(100, 200), c.atMiddle, 1e-9);
        EXPECT_NEAR(fade.alphaAt(190, 200), c.atEnd, 1e-9);
    }
    EXPECT_EQ(HorizontalFadeMaskModifier(20).edges(), Fade::Edges(Fade::Edge::leading) | Fade::Edge::trailing);

    // Painted over a 200-wide bar: the trailing band alone greys out.
    QWidget host;
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    auto *bar = new Bar(200);
    bar->setParent(&host);
    bar->setGeometry(0, 0, 200, 10);
    Fade(Fade::Edge::trailing, 20).apply(bar);
    host.resize(200, 10);
    host.show();
    EXPECT_LT(greyAt(host, 2), 10);
    EXPECT_NEAR(greyAt(host, 190), 128, 40);
}

TEST(StrikeThroughShape, BarsShareTheProgressLineByLine)
{
    StrikeThroughShape shape;
    shape.overhang = 6;
    shape.thickness = 2;
    shape.overshoot = 3;
    shape.lines = {QRectF(10, 0, 100, 20), QRectF(10, 20, 60, 20)};

    shape.progress = 0;
    EXPECT_TRUE(shape.path().isEmpty());

    shape.progress = 1;
    EXPECT_EQ(shape.bar(0), QRectF(7, 9, 106, 2));
    EXPECT_EQ(shape.bar(1), QRectF(7, 29, 66, 2));

    shape.progress = 0.5; // first line complete, second not begun
    EXPECT_EQ(shape.bar(0), QRectF(7, 9, 106, 2));
    EXPECT_TRUE(shape.bar(1).isEmpty());

    shape.progress = 0.75; // second line half way: from its start (no overhang) towards its ends
    const QRectF half = shape.bar(1);
    EXPECT_DOUBLE_EQ(half.left(), 10 + (7 - 10) * 0.5);
    EXPECT_DOUBLE_EQ(half.right(), 10 + (73 - 10) * 0.5);

    // The first line starts `overhang` before its text.
    shape.progress = 0.05; // t = 0.1 on the first line
    EXPECT_DOUBLE_EQ(shape.bar(0).left(), 4 + (7 - 4) * 0.1);

    // No overhang or overshoot: a bar narrower than the thickness is as high as it is wide.
    StrikeThroughShape blob;
    blob.thickness = 4;
    blob.lines = {QRectF(0, 0, 100, 10)};
    blob.progress = 0.01;
    EXPECT_DOUBLE_EQ(blob.bar(0).width(), 1);
    EXPECT_DOUBLE_EQ(blob.bar(0).height(), 1);
    EXPECT_DOUBLE_EQ(blob.bar(0).left(), 0);
}

TEST(StrikeThroughModifier, WaitsToStrikeRetractsAtOnce)
{
    Platform::ScopedManualClock clock;
    QLabel label(QStringLiteral("Water the plants"));
    label.setTextFormat(Qt::PlainText);
    label.resize(200, 24);
    auto *strike = new StrikeThroughModifier(&label, false, Qt::red, 6, 2, 3, 0.2, Animation::easeInOut(0.3));
    label.show();
    ASSERT_EQ(strike->shape().lines.size(), 1);
    const QRectF line = strike->shape().lines.first();
    EXPECT_GT(line.width(), 50);
    EXPECT_LT(line.width(), 200);

    strike->setActive(true);
    clock->advance(150ms);
    EXPECT_EQ(strike->shape().progress, 0); // still waiting
    clock->advance(200ms);
    EXPECT_GT(strike->shape().progress, 0);
    clock->advance(1s);
    EXPECT_EQ(strike->shape().progress, 1);
    EXPECT_EQ(strike->shape().bar(0).left(), line.left() - 3);

    // Painted: the bar crosses the middle of the line in red.
    const QImage image = label.grab().toImage();
    const QColor middle = image.pixelColor(int(line.center().x()), int(line.center().y()));
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 80);

    strike->setActive(false);
    EXPECT_EQ(strike->shape().overhang, 0);
    clock->advance(50ms);
    EXPECT_LT(strike->shape().progress, 1);
    clock->advance(1s);
    EXPECT_EQ(strike->shape().progress, 0);

    // Thickness takes effect without waiting.
    strike->setActive(true);
    clock->advance(2s);
    strike->setThickness(5);
    EXPECT_EQ(strike->shape().bar(0).height(), 5);
}

TEST(StrikeThroughModifier, ViewsWithoutALayoutGetNoBar)
{
    QWidget plain;
    StrikeThroughModifier strike(&plain, true, Qt::red, 0, 2, 0, 0, Animation::none());
    EXPECT_TRUE(strike.shape().lines.isEmpty());
    EXPECT_TRUE(strike.shape().path().isEmpty());
    QLabel rich(QStringLiteral("<b>bold</b>"));
    rich.setTextFormat(Qt::RichText);
    EXPECT_TRUE(StrikeThroughModifier::lineBoxes(&rich).isEmpty());
    QLabel wrapped(QStringLiteral("one two three four five six seven eight nine ten"));
    wrapped.setWordWrap(true);
    wrapped.resize(80, 200);
    const QList<QRectF> lines = StrikeThroughModifier::lineBoxes(&wrapped);
    ASSERT_GT(lines.size(), 2);
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_GT(lines[i].top(), lines[i - 1].top()); // reading order
}

TEST(TagSlideTransition, SlidesInAndOut)
{
    Platform::ScopedManualClock clock;
    QWidget tag;
    TagSlideTransition *slide = TagSlideTransition::insert(&tag, 12);
    EXPECT_EQ(slide->currentOffset(), 12);
    EXPECT_EQ(slide->currentOpacity(), 0);
    clock->advance(100ms);
    EXPECT_GT(slide->currentOffset(), 0);
    EXPECT_LT(slide->currentOffset(), 12);
    clock->advance(1s);
    EXPECT_EQ(slide->currentOffset(), 0);
    EXPECT_EQ(slide->currentOpacity(), 1);
    int done = 0;
    slide->remove([&] { ++done; });
    clock->advance(100ms);
    EXPECT_EQ(done, 0);
    EXPECT_GT(slide->currentOffset(), 0);
    clock->advance(1s);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(slide->currentOpacity(), 0);
    slide->remove([&] { ++done; }); // already out: done at once, once
    EXPECT_EQ(done, 2);
}

TEST(ToastView, AlwaysTheSameSizeWithItsBorderByScheme)
{
    Platform::ScopedManualClock clock;
    ToastManager toasts;
    const QString longText = QString(QStringLiteral("Everything is fine ")).repeated(20);
    for (const ToastType &toast : {ToastType::copied(), ToastType::failure(longText, longText)}) {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            QWidget host;
            Theme::setScheme(&host, scheme);
            auto *view = new ToastView(&toasts, nullptr, toast, &host);
            host.resize(view->sizeHint());
            host.show();
            EXPECT_EQ(view->size(), QSize(325, 80));
            EXPECT_EQ(ToastView::cardRect(), QRectF(0, 15, 325, 65));
            // The icon starts 30 points in from the card's left edge.
            EXPECT_EQ(view->icon()->geometry().left(), 30);
            const QImage image = view->grab().toImage();
            const QColor border = ToastView::borderColor(scheme);
            EXPECT_EQ(ToastView::borderWidth(scheme), scheme == ColorScheme::dark ? 1.0 : 0.5);
            EXPECT_EQ(border, Theme::named(scheme == ColorScheme::dark ? u"Border2" : u"Border1", scheme));
            // Above the card only what lies behind it (as in the clear corner); the border on
            // the card's top edge.
            EXPECT_EQ(image.pixel(162, 5), image.pixel(1, 1));
            EXPECT_NE(image.pixel(162, 15), image.pixel(162, 5));
            if (toast.kind() == ToastType::Kind::failure) {
                EXPECT_TRUE(view->details()->shownTitle().endsWith(QChar(0x2026)));
                EXPECT_LT(view->details()->shownTitle().size(), longText.size());
                // The subtitle fades out rather than ending in an ellipsis.
                EXPECT_EQ(view->details()->subtitle(), longText);
            }
        }
    }
}

TEST(ToastView, IconsTakeTheToastsColourOrTheAccent)
{
    Platform::ScopedManualClock clock;
    QWidget host;
    ToastIcon fire(ToastType::taskCompleted(3, QString()), &host);
    EXPECT_TRUE(fire.showsFire());
    EXPECT_EQ(fire.sizeHint(), QSize(40, 40));
    EXPECT_EQ(fire.iconColor(), std::nullopt);

    ToastIcon agent(ToastType::agentApplied(nullptr, DataChangeOperation::create), &host);
    ASSERT_NE(agent.iconView(), nullptr);
    ASSERT_TRUE(agent.iconView()->icon().has_value());
    EXPECT_EQ(agent.iconView()->icon()->kind(), Icon::Kind::symbol);
    ASSERT_TRUE(ToastType::agentApplied(nullptr, DataChangeOperation::create).tint().has_value());
    EXPECT_EQ(agent.iconColor(), ToastType::agentApplied(nullptr, DataChangeOperation::create).tint());
    EXPECT_EQ(agent.iconView()->iconSize(), IconSize::fixed(19));

    ToastIcon inbox(ToastType::taskCreatedInList(ItemCollection::inbox()), &host);
    EXPECT_EQ(inbox.iconColor(), Theme::accent(&inbox));
}

TEST(ToastView, OnlyACreatedInListToastAnswersATap)
{
    Platform::ScopedManualClock clock;
    QTemporaryDir folder;
    Platform::Settings settings(folder.filePath(QStringLiteral("settings.json")));
    NavigationManager navigation(settings);
    ToastManager toasts;

    const ToastType copied = ToastType::copied();
    toasts.setToast(copied);
    const std::optional<NavigationPage> before = navigation.currentPage();
    {
        ToastView view(&toasts, &navigation, copied);
        view.show();
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(160, 50));
        EXPECT_EQ(toasts.toast(), copied);
        EXPECT_EQ(navigation.currentPage(), before);
    }
    const ToastType created = ToastType::taskCreatedInList(ItemCollection::inbox());
    toasts.setToast(created);
    ToastView view(&toasts, &navigation, created);
    view.show();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(160, 50));
    EXPECT_EQ(toasts.toast(), std::nullopt);
    EXPECT_EQ(navigation.currentPage(), NavigationPage::items(ItemCollection::inbox()));

    // A new toast replaces the texts in place.
    view.setToast(ToastType::feedbackSent());
    EXPECT_EQ(view.details()->title(), ToastType::feedbackSent().title());
    EXPECT_EQ(view.size(), QSize(325, 80));
}

TEST(AppArrowCursor, WhiteArrowOutlinedWithItsTipAtTheHotSpot)
{
    const QImage image = AppArrowCursor::image(2);
    EXPECT_EQ(image.size(), QSize(38, 43));
    const auto pixel = [&](qreal unitX, qreal unitY) {
        return image.pixelColor(int(unitX * 19 * 2), int(unitY * 19 * 2));
    };
    // Inside the arrow it is white; outside it is clear; the edge is dark.
    EXPECT_EQ(pixel(0.35, 0.4).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(pixel(0.9, 0.1).alpha(), 0);
    EXPECT_EQ(pixel(0.1, 0.8).alpha(), 0);
    const QPainterPath outline = AppCursorShape::path(QRectF(0, 0, 19, 19));
    EXPECT_TRUE(outline.contains(QPointF(0.35 * 19, 0.4 * 19)));
    EXPECT_FALSE(outline.contains(QPointF(0.82 * 19 + 1, 0.47 * 19))); // right of the wing
    // The rounded tip stays within a point of the unrounded corner, where the hot spot sits.
    EXPECT_LT(QLineF(outline.boundingRect().topLeft(), AppArrowCursor::hotSpot()).length(), 2.0);

    const QCursor cursor = AppArrowCursor::makeAppArrowCursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(2, 1));
    EXPECT_FALSE(cursor.pixmap().isNull());
}

TEST(AppArrowCursor, WindowsTakeItUnlessTheyChoseTheirOwn)
{
    QWidget own;
    own.setCursor(Qt::IBeamCursor);
    AppArrowCursor::installAppArrowCursor();
    AppArrowCursor::installAppArrowCursor(); // once only
    ASSERT_TRUE(AppArrowCursor::isInstalled());
    QWidget window;
    window.show();
    own.show();
    EXPECT_EQ(window.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window.cursor().hotSpot(), QPoint(2, 1));
    EXPECT_EQ(own.cursor().shape(), Qt::IBeamCursor);
}
