// The small shared views: separators, the progress pie, scroll fades, menu and section labels,
// avatars and the rotating voice examples.
#include "Vostrel/values/colorasset.h"
#include "Vostrel/ui/design/calendarlabel.h"
#include "Vostrel/ui/design/completionbutton.h"
#include "Vostrel/ui/design/datachangerowicon.h"
#include "Vostrel/ui/design/fadedscrollview.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/ui/design/lineshape.h"
#include "Vostrel/ui/design/maskeffect.h"
#include "Vostrel/ui/design/menulabel.h"
#include "Vostrel/ui/design/modalsectionheader.h"
#include "Vostrel/ui/design/progresspieshape.h"
#include "Vostrel/ui/design/rambleexample.h"
#include "Vostrel/ui/design/scrollfade.h"
#include "Vostrel/ui/design/separator.h"
#include "Vostrel/ui/design/taskprogresspie.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/design/useravatar.h"
#include "Vostrel/ui/design/workspaceavatar.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

int distance(QRgb a, const QColor &b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// The pie painted alone on white, at 4 device pixels per point so thin parts are measurable.
QImage paintedPie(qreal progress, qreal size = 21)
{
    QImage image(int(size * 4), int(size * 4), QImage::Format_ARGB32);
    image.setDevicePixelRatio(4);
    image.fill(Qt::white);
    QPainter painter(&image);
    TaskProgressPie::paint(painter, QRectF(0, 0, size, size), progress, Qt::black);
    return image;
}

bool dark(const QImage &image, QPointF point)
{
    return qGray(image.pixel(int(point.x() * 4), int(point.y() * 4))) < 60;
}

} // namespace

TEST(Separator, LineAndPaddingByAxis)
{
    struct Case
    {
        Axis axis;
        bool padded;
        bool dashed;
        qreal thickness;
        QRectF line; // in a 100 × 40 frame
    } cases[] = {
        {Axis::horizontal, true, false, 15.5, QRectF(0, 7.5, 100, 0.5)},
        {Axis::horizontal, false, false, 0.5, QRectF(0, 0, 100, 0.5)},
        {Axis::horizontal, true, true, 15.5, QRectF(0, 7.5, 100, 0.5)},
        // Padding never applies across a vertical line.
        {Axis::vertical, true, true, 0.5, QRectF(0, 0, 0.5, 40)},
        {Axis::vertical, false, false, 0.5, QRectF(0, 0, 0.5, 40)},
    };
    for (const Case &c : cases) {
        Separator separator(Qt::red, c.axis, c.padded, c.dashed);
        EXPECT_DOUBLE_EQ(separator.thickness(), c.thickness);
        EXPECT_EQ(separator.lineRect(QRectF(0, 0, 100, 40)), c.line);
        if (c.axis == Axis::horizontal)
            EXPECT_EQ(separator.sizeHint().height(), int(std::ceil(c.thickness)));
        else
            EXPECT_EQ(separator.sizeHint().width(), 1);
    }
}

TEST(Separator, DashedLineLeavesFivePointGaps)
{
    Separator dashed(Qt::black, Axis::horizontal, false, true);
    QImage image(200, 4, QImage::Format_ARGB32);
    image.setDevicePixelRatio(4); // 50 × 1 points
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        dashed.paint(painter, QRectF(0, 0, 50, 1));
    }
    // The line runs along the top half point: inked for 0..5 pt, blank for 5..10, inked again.
    const auto inked = [&](qreal x) { return qGray(image.pixel(int(x * 4), 1)) < 200; };
    EXPECT_TRUE(inked(2.5));
    EXPECT_FALSE(inked(7.5));
    EXPECT_TRUE(inked(12.5));
    EXPECT_FALSE(inked(17.5));

    const QPainterPath vertical = LineShape::path(QRectF(0, 0, 10, 30), Axis::vertical);
    EXPECT_EQ(vertical.elementAt(0), QPointF(5, 0));
    EXPECT_EQ(vertical.elementAt(1), QPointF(5, 30));
}

TEST(TaskProgressPie, WedgeAndRingByProgress)
{
    EXPECT_DOUBLE_EQ(TaskProgressPie::wedgeInset(21), 4.5);
    EXPECT_NEAR(TaskProgressPie::ringWidth(21), 1.6, 1e-12);
    EXPECT_TRUE(ProgressPieShape::path(QRectF(0, 0, 12, 12), 0).isEmpty());

    const QPointF centre(10.5, 10.5);
    struct Case
    {
        qreal progress;
        bool upperRight; // a point between twelve and three o'clock
        bool lowerLeft;  // between six and nine
    } cases[] = {{-0.2, false, false}, {0.25, true, false}, {1.7, true, true}, {0.0, false, false}};
    for (const Case &c : cases) {
        const QImage image = paintedPie(c.progress);
        // The ring is always there: 0.8 pt in from the edge on the top.
        EXPECT_TRUE(dark(image, QPointF(10.5, 0.8))) << c.progress;
        // Between ring and wedge (radius 6 from the centre) nothing is drawn.
        EXPECT_FALSE(dark(image, QPointF(10.5 + 6.9, 10.5))) << c.progress;
        EXPECT_EQ(dark(image, centre + QPointF(3, -3)), c.upperRight) << c.progress;
        EXPECT_EQ(dark(image, centre + QPointF(-3, 3)), c.lowerLeft) << c.progress;
    }
    // A quarter wedge has radius 6: inked at 5.5 from the centre towards three o'clock's side.
    const QImage quarter = paintedPie(0.25);
    EXPECT_TRUE(dark(quarter, centre + QPointF(3.8, -3.8)));
    EXPECT_FALSE(dark(quarter, centre + QPointF(-3, -3))); // before twelve o'clock
    EXPECT_FALSE(dark(quarter, centre + QPointF(3, 3)));   // past three o'clock
}

TEST(TaskProgressPie, ProgressIsClampedAndAnimated)
{
    Platform::ScopedManualClock clock;
    TaskProgressPie pie(0.5, Qt::blue);
    EXPECT_EQ(pie.sizeHint(), QSize(21, 21));
    pie.setProgress(1.7);
    EXPECT_EQ(pie.progress(), 1.0);
    EXPECT_DOUBLE_EQ(pie.shownProgress(), 0.5);
    clock->advance(100ms);
    EXPECT_GT(pie.shownProgress(), 0.5);
    EXPECT_LT(pie.shownProgress(), 1.0);
    clock->advance(1s);
    EXPECT_DOUBLE_EQ(pie.shownProgress(), 1.0);
    pie.setProgress(std::nan(""));
    EXPECT_EQ(pie.progress(), 0.0);
}

TEST(ScrollFade, TopAlwaysBottomOnlyWhenAsked)
{
    const ScrollFade topOnly(20, false);
    const ScrollFade both(20, true);
    EXPECT_DOUBLE_EQ(topOnly.alphaAt(0, 200), 0);
    EXPECT_DOUBLE_EQ(topOnly.alphaAt(10, 200), 0.5);
    EXPECT_DOUBLE_EQ(topOnly.alphaAt(20, 200), 1);
    EXPECT_DOUBLE_EQ(topOnly.alphaAt(199, 200), 1);
    EXPECT_DOUBLE_EQ(both.alphaAt(190, 200), 0.5);
    EXPECT_DOUBLE_EQ(both.alphaAt(200, 200), 0);

    // The painted mask agrees: content under it keeps the alpha the profile gives.
    for (const ScrollFade &fade : {topOnly, both}) {
        QImage image(10, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        MaskEffect::applyMask(image, QRectF(0, 0, 10, 200),
                              [&](QPainter &painter, const QRectF &bounds) { fade.paintMask(painter, bounds); });
        for (int y : {1, 10, 30, 100, 185, 198})
            EXPECT_NEAR(qAlpha(image.pixel(5, y)) / 255.0, fade.alphaAt(y + 0.5, 200), 0.04)
                << y << " bottom " << fade.fadesBottom();
    }
}

TEST(MenuLabel, ShowsTheTitleVerbatimWhateverItCarries)
{
    for (const bool destructive : {false, true}) {
        const MenuLabel label(QStringLiteral("Save & <b>Close</b>"), destructive, QIcon());
        QAction action;
        label.apply(&action);
        // "&&" shows one ampersand; the tags stay text.
        EXPECT_EQ(action.text(), QStringLiteral("Save && <b>Close</b>"));
        EXPECT_EQ(label.isDestructive(), destructive);
        EXPECT_FALSE(action.isIconVisibleInMenu());
    }
}

TEST(ModalSectionHeader, PlainTextNeverUpperCased)
{
    QWidget container;
    QFont shouting = container.font();
    shouting.setCapitalization(QFont::AllUppercase);
    container.setFont(shouting);
    auto *layout = new QVBoxLayout(&container);
    auto *header = new ModalSectionHeader(QStringLiteral("<i>Members</i>"));
    layout->addWidget(header);
    EXPECT_EQ(header->font().capitalization(), QFont::MixedCase);
    EXPECT_EQ(header->textFormat(), Qt::PlainText);
    EXPECT_EQ(header->text(), QStringLiteral("<i>Members</i>"));
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Theme::setScheme(&container, scheme);
        container.show();
        EXPECT_EQ(header->palette().color(QPalette::WindowText), Theme::secondary(scheme));
        container.hide();
    }
}

TEST(Avatars, UserIsRoundWorkspaceTakesItsColourOrPeriwinkle)
{
    UserAvatar user(std::nullopt, QStringLiteral("M"), 24);
    EXPECT_EQ(user.shape(), AvatarShape::circle);
    EXPECT_EQ(user.avatarSize(), 24);

    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QWidget host;
        Theme::setScheme(&host, scheme);
        auto *plain = new WorkspaceAvatar(std::nullopt, std::nullopt, QStringLiteral("W"), 40, AvatarShape::rounded,
                                          false, &host);
        auto *coloured = new WorkspaceAvatar(std::nullopt, QColor(Qt::darkGreen), QStringLiteral("W"), 40,
                                             AvatarShape::rounded, false, &host);
        coloured->move(50, 0);
        host.resize(100, 40);
        host.show();
        EXPECT_EQ(plain->content(), AvatarView::Content::tile);
        const QColor periwinkle = Theme::named(u"DeepPeriwinkle", scheme);
        EXPECT_EQ(WorkspaceAvatar::tileColor(std::nullopt, scheme), periwinkle);
        // Much of the tile is in its colour (the band pattern and the initial aside).
        const auto share = [](const QImage &image, const QColor &color) {
            int near = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    near += distance(image.pixel(x, y), color) <= 30;
            return qreal(near) / (image.width() * image.height());
        };
        // (Tiles are darkened just enough for the white initial.)
        const QColor tilePeriwinkle = Theme::fillUnderWhite(periwinkle);
        const QColor tileGreen = Theme::fillUnderWhite(Qt::darkGreen);
        EXPECT_GT(share(plain->grab().toImage(), tilePeriwinkle), 0.2);
        EXPECT_LT(share(plain->grab().toImage(), tileGreen), 0.05);
        EXPECT_GT(share(coloured->grab().toImage(), tileGreen), 0.2);
    }
}

TEST(RambleExample, PhraseFollowsTheTimeSinceShown)
{
    const Platform::Date start = Platform::Date::fromSecondsSinceEpoch(1'000'000);
    struct Case
    {
        double seconds;
        int index;
    } cases[] = {{0, 0}, {6.999, 0}, {7, 1}, {34.9, 4}, {35, 0}, {-100, 0}, {7 * 5 * 1000 + 14, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(RambleExample::exampleIndex(start, start.addingSeconds(c.seconds), 7, 5), c.index) << c.seconds;
    // Nothing to show for an empty list or a non-positive interval; a tiny interval overflowing
    // the count shows the first phrase.
    EXPECT_EQ(RambleExample::exampleIndex(start, start.addingSeconds(3), 7, 0), std::nullopt);
    EXPECT_EQ(RambleExample::exampleIndex(start, start.addingSeconds(3), 0, 5), std::nullopt);
    EXPECT_EQ(RambleExample::exampleIndex(start, start.addingSeconds(3), 1e-300, 5), 0);
}

TEST(RambleExample, RotatesOnTheClockAndRebuildsTheSame)
{
    Platform::ScopedManualClock clock;
    const Platform::Date shownAt = Platform::Date::now();
    const QStringList examples = RambleExample::defaultExamples();
    ASSERT_EQ(examples.size(), 5);
    RambleExample view(shownAt, Qt::AlignLeft, 7, 11, 13, examples);
    view.resize(300, 40);
    view.show();
    EXPECT_EQ(view.currentExample(), examples[0]);
    EXPECT_EQ(view.caption(), QStringLiteral("Try saying"));
    clock->advance(6900ms);
    EXPECT_EQ(view.currentExample(), examples[0]);
    clock->advance(100ms);
    EXPECT_EQ(view.currentExample(), examples[1]);
    clock->advance(21s);
    EXPECT_EQ(view.currentExample(), examples[4]);
    // A view built again with the same start shows the same phrase; a new start begins again.
    RambleExample rebuilt(shownAt, Qt::AlignLeft, 7, 11, 13, examples);
    EXPECT_EQ(rebuilt.currentExample(), examples[4]);
    RambleExample restarted(Platform::Date::now(), Qt::AlignLeft, 7, 11, 13, examples);
    EXPECT_EQ(restarted.currentExample(), examples[0]);
    clock->advance(7s);
    EXPECT_EQ(view.currentExample(), examples[0]);
}

TEST(FadedScrollView, FadesBothEdgesAndStartsAtItsAnchor)
{
    struct Case
    {
        qreal fade;
        Qt::Alignment anchor;
        bool centres;
        int lines;
    } cases[] = {{16, Qt::AlignBottom, false, 40}, {16, Qt::AlignTop, false, 40}, {0, Qt::AlignTop, false, 40},
                 {16, Qt::AlignTop, true, 1}};
    for (const Case &c : cases) {
        FadedScrollView view(4, c.fade, c.anchor, 0, c.centres);
        QList<QLabel *> labels;
        for (int i = 0; i < c.lines; ++i) {
            labels.append(new QLabel(QStringLiteral("Line %1").arg(i)));
            view.contentLayout()->addWidget(labels.last());
        }
        view.resize(200, 200);
        view.show();
        QCoreApplication::processEvents();
        view.scrollToAnchor();
        EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(view.outset(), QMargins(0, int(c.fade), 0, int(c.fade)));
        EXPECT_EQ(view.viewport()->graphicsEffect() != nullptr, c.fade > 0);
        QScrollBar *bar = view.verticalScrollBar();
        if (c.lines > 1) {
            EXPECT_GT(bar->maximum(), 0);
            EXPECT_EQ(bar->value(), c.anchor & Qt::AlignBottom ? bar->maximum() : 0);
        } else {
            EXPECT_EQ(bar->maximum(), 0); // nothing to scroll
            const QRect line = labels.first()->geometry();
            EXPECT_NEAR(line.center().y(), view.viewport()->height() / 2, 3); // centred
        }
    }
}

TEST(DataChangeRowIcon, OneFifteenPointIconPerKindOfChange)
{
    QWidget host;
    const ColorScheme scheme = Theme::scheme(&host);
    DataChangeTask task;
    DataChangeRowIcon taskIcon(DataChange::Item(task), &host);
    EXPECT_EQ(taskIcon.size(), QSize(15, 15));
    auto *button = qobject_cast<CompletionButton *>(taskIcon.content());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->statusCategory(), StatusCategory::notStarted); // no status: open
    EXPECT_TRUE(button->testAttribute(Qt::WA_TransparentForMouseEvents)); // inert

    DataChangeList list;
    list.color = ColorAsset::deepPeriwinkle;
    DataChangeRowIcon listIcon(DataChange::Item(list), &host);
    auto *icon = qobject_cast<IconView *>(listIcon.content());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->icon(), Icon::symbol(QStringLiteral("ryx.checklist.fill")));
    EXPECT_EQ(icon->foreground(), color(ColorAsset::deepPeriwinkle, scheme));

    DataChangeRowIcon focus(DataChange::Item(DataChangeFocusSegment{}), &host);
    auto *bolt = qobject_cast<IconView *>(focus.content());
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->icon(), Icon::symbol(QStringLiteral("ryx.bolt.circle.fill")));
    EXPECT_EQ(bolt->foreground(), Theme::systemYellow(scheme));
    for (const DataChange::Item &item : {DataChange::Item(DataChangeEvent{}), DataChange::Item(DataChangeNote{})}) {
        DataChangeRowIcon other(item, &host);
        EXPECT_EQ(other.size(), QSize(15, 15));
        EXPECT_NE(qobject_cast<IconView *>(other.content()), nullptr);
    }
}

TEST(CalendarLabel, TitleVerbatimAfterADotInItsColour)
{
    Platform::StoredCalendar stored;
    stored.identifier = QStringLiteral("c1");
    stored.title = QStringLiteral("Work & <b>Travel</b>");
    stored.colorName = QStringLiteral("#34c759");
    const CalendarLabel label{EventCalendar(stored)};
    QAction action;
    label.apply(&action);
    EXPECT_EQ(action.text(), QStringLiteral("Work && <b>Travel</b>"));
    EXPECT_EQ(label.color(), QColor(0x34, 0xc7, 0x59));
    const QImage dot = action.icon().pixmap(QSize(16, 16), 2.0).toImage();
    EXPECT_EQ(dot.pixelColor(dot.width() / 2, dot.height() / 2).rgb(), QColor(0x34, 0xc7, 0x59).rgb());
    EXPECT_EQ(dot.pixelColor(0, 0).alpha(), 0);
    stored.colorName = QStringLiteral("not a colour");
    EXPECT_TRUE(CalendarLabel(EventCalendar(stored)).color().isValid());
}
