// A glyph-button menu that draws beyond its layout slot: geometry kept in step, clicks, drawing.
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/design/glyphmenustyle.h"
#include "Vostrel/values/theme.h"

#include "platform/clock.h"

#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

struct MenuWindow
{
    MenuWindow()
    {
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(20, 20, 20, 20);
        container = new QWidget(&window);
        outer->addWidget(container);
        row = new QHBoxLayout(container);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        leading = new QLabel(QStringLiteral("Title"), container);
        row->addWidget(leading);
        menu = new GlyphMenuStyle(QStringLiteral("ryx.ellipsis"), 4, container);
        menu->button()->setButtonSize(24);
        menu->button()->setInset(4);
        row->addWidget(menu);
        row->addStretch();
        window.resize(240, 80);
    }

    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QRect expected() const
    {
        return QRect(menu->mapTo(&window, QPoint(0, 0)), menu->size()).adjusted(-4, -4, 4, 4);
    }

    QWidget window;
    QWidget *container;
    QHBoxLayout *row;
    QLabel *leading;
    GlyphMenuStyle *menu;
};

} // namespace

TEST(GlyphMenuStyle, TakesTheButtonLessTheBleedInLayoutAndDrawsTheButtonOverTheGrownSlot)
{
    MenuWindow w;
    EXPECT_EQ(w.menu->button()->sizeHint(), QSize(24, 24));
    EXPECT_EQ(w.menu->sizeHint(), QSize(16, 16));
    w.window.show();
    w.settle();
    EXPECT_EQ(w.menu->size(), QSize(16, 16));
    EXPECT_EQ(w.menu->button()->parentWidget(), &w.window);
    EXPECT_TRUE(w.menu->button()->isVisible());
    EXPECT_EQ(w.menu->button()->geometry(), w.expected());
    EXPECT_EQ(w.menu->button()->size(), QSize(24, 24));

    // Something new before it in the row moves the slot; the button follows.
    const QRect before = w.menu->button()->geometry();
    w.row->insertWidget(0, new QLabel(QStringLiteral("A longer leading text"), w.container));
    w.settle();
    EXPECT_GT(w.menu->button()->x(), before.x());
    EXPECT_EQ(w.menu->button()->geometry(), w.expected());

    // The container moves inside the window.
    static_cast<QVBoxLayout *>(w.window.layout())->setContentsMargins(50, 30, 20, 20);
    w.settle();
    EXPECT_EQ(w.menu->button()->geometry(), w.expected());

    // A larger bleed and a larger button.
    w.menu->setBleed(6);
    w.menu->button()->setButtonSize(30);
    w.settle();
    EXPECT_EQ(w.menu->sizeHint(), QSize(18, 18));
    EXPECT_EQ(w.menu->size(), QSize(18, 18));
    EXPECT_EQ(w.menu->button()->geometry(),
              QRect(w.menu->mapTo(&w.window, QPoint(0, 0)), w.menu->size()).adjusted(-6, -6, 6, 6));
}

TEST(GlyphMenuStyle, HidingShowingAndDestroyingTheSlotCarryTheButton)
{
    MenuWindow w;
    w.window.show();
    w.settle();
    w.menu->hide();
    EXPECT_FALSE(w.menu->button()->isVisible());
    w.menu->show();
    w.settle();
    EXPECT_TRUE(w.menu->button()->isVisible());
    w.container->hide();
    EXPECT_FALSE(w.menu->button()->isVisible()) << "a hidden ancestor hides it too";
    w.container->show();
    w.settle();
    EXPECT_TRUE(w.menu->button()->isVisible());
    EXPECT_EQ(w.menu->button()->geometry(), w.expected());

    QPointer<GlyphButton> button = w.menu->button();
    delete w.menu;
    EXPECT_FALSE(button) << "the button goes with its slot";
}

TEST(GlyphMenuStyle, AClickInTheBleedOpensTheMenuBelowTheButton)
{
    MenuWindow w;
    QMenu menu;
    menu.addAction(QStringLiteral("Rename"));
    w.menu->setMenu(&menu);
    w.window.show();
    w.settle();
    // Two pixels left of the slot, inside the bleed: still the button.
    const QPoint inBleed = w.menu->mapTo(&w.window, QPoint(-2, w.menu->height() / 2));
    QWidget *hit = w.window.childAt(inBleed);
    ASSERT_EQ(hit, w.menu->button());
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(&w.window, inBleed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 5000));
    EXPECT_EQ(menu.pos().y(), w.menu->button()->mapToGlobal(QPoint(0, 0)).y() + w.menu->button()->height());
    menu.close();
}

TEST(GlyphMenuStyle, TheHighlightedCapsuleIsDrawnBeyondTheSlotInBothThemes)
{
    Platform::ScopedManualClock clock;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(int(scheme));
        MenuWindow w;
        Theme::setScheme(&w.window, scheme);
        w.window.setAutoFillBackground(true);
        QPalette palette = w.window.palette();
        palette.setColor(QPalette::Window, Theme::windowBackground(scheme));
        w.window.setPalette(palette);
        w.menu->button()->setHighlighted(true);
        w.window.show();
        w.settle();
        const QImage picture = w.window.grab().toImage();
        const QPoint slotLeft = w.menu->mapTo(&w.window, QPoint(0, w.menu->height() / 2));
        const QColor background = Theme::windowBackground(scheme);
        // Three pixels outside the slot, inside the capsule: not the window background.
        const QColor beyond = picture.pixelColor(slotLeft + QPoint(-3, 0));
        EXPECT_NE(beyond.rgb(), background.rgb());
        // Past the bleed: the window again.
        EXPECT_EQ(picture.pixelColor(slotLeft + QPoint(-6, 0)).rgb(), background.rgb());
        if (const QByteArray folder = qgetenv("VOSTREL_TEST_PNG_DIR"); !folder.isEmpty())
            picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/glyphmenustyle_%1.png").arg(int(scheme)));
    }
}
