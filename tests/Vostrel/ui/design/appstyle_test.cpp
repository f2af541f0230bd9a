// The application's style, as the program installs it: menus drawn as the application's cards
// (icon column only when a row has an icon, shortcut labels in every menu, the scheme's colours,
// a shape cut by a mask when nothing composites). What a closing menu leaves behind is tried
// with real input in realwindowmenus_test.cpp.
#include "Vostrel/ui/design/appstyle.h"
#include "Vostrel/ui/design/scopedappstyle.h"
#include "Vostrel/ui/design/scopedcompositing.h"
#include "Vostrel/ui/design/windowcompositing.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtGui/QStyleHints>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOption>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// A menu whose row options a test can read, as the menu hands them to its style.
class ProbeMenu : public QMenu
{
public:
    using QMenu::QMenu;
    QStyleOptionMenuItem rowOption(QAction *action) const
    {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        option.rect = actionGeometry(action);
        return option;
    }
};

// A black disc: a one-colour symbol, as the application's symbol icons are.
QIcon symbolIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(4, 4, 24, 24));
    painter.end();
    return QIcon(picture);
}

// The first column of `row` (in image pixels) whose colour differs from `background`.
int firstInkColumn(const QImage &image, const QRect &row, const QColor &background)
{
    for (int x = row.left(); x <= row.right(); ++x) {
        for (int y = row.top() + 4; y <= row.bottom() - 4; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - background.red()) + qAbs(pixel.green() - background.green())
                    + qAbs(pixel.blue() - background.blue())
                > 60)
                return x;
        }
    }
    return -1;
}

void savePicture(const QImage &image, const QString &name)
{
    image.save(QDir(qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath())).filePath(name));
}

QColor cardColor(ColorScheme scheme)
{
    return Theme::named(u"SourceBackground", scheme);
}

} // namespace

TEST(AppStyleMenus, ShortcutLabelsShowInMenusThatNoMenuBarOpened)
{
    // Some desktops (GNOME) hide shortcut labels in every menu that no menu bar opened, which
    // here is nearly every menu; the application shows them all the same.
    QStyleHints *hints = QGuiApplication::styleHints();
    const bool desktopShows = hints->showShortcutsInContextMenus();
    const bool attributeHides = QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus);
    const auto restore = qScopeGuard([&] {
        hints->setShowShortcutsInContextMenus(desktopShows);
        QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, attributeHides);
    });
    hints->setShowShortcutsInContextMenus(false);
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
    QWidget window;
    ProbeMenu before(&window);
    QAction *early = before.addAction(QStringLiteral("New Task"));
    early->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(before.rowOption(early).text, QStringLiteral("New Task"));

    ScopedAppStyle style;
    ProbeMenu menu(&window);
    QAction *newTask = menu.addAction(QStringLiteral("New Task"));
    newTask->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    QAction *plain = menu.addAction(QStringLiteral("Open in Split View"));
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_TRUE(newTask->isShortcutVisibleInContextMenu());
    const QStyleOptionMenuItem option = menu.rowOption(newTask);
    EXPECT_EQ(option.text, QStringLiteral("New Task\tCtrl+N"));

    // Right-aligned at the row's inset, its title kept clear of it.
    const AppStyle::MenuRowLayout layout = AppStyle::menuRowLayout(option);
    const QRect row = option.rect;
    EXPECT_EQ(layout.shortcut.right(), row.right() - 8);
    EXPECT_GE(layout.shortcut.width(), option.fontMetrics.horizontalAdvance(QStringLiteral("Ctrl+N")));
    EXPECT_LE(layout.text.right(), layout.shortcut.left() - 24);
    EXPECT_GE(layout.text.width(), option.fontMetrics.horizontalAdvance(QStringLiteral("New Task")));
    EXPECT_TRUE(AppStyle::menuRowLayout(menu.rowOption(plain)).shortcut.isEmpty());
    // And drawn there.
    const ColorScheme scheme = Theme::scheme(&menu);
    const QImage image = menu.grab().toImage();
    EXPECT_GE(firstInkColumn(image, layout.shortcut, cardColor(scheme)), layout.shortcut.left());
    EXPECT_LE(firstInkColumn(image, layout.shortcut, cardColor(scheme)), layout.shortcut.right());
    menu.hide();
}

TEST(AppStyleMenus, AnIconColumnOnlyWhenARowHasAnIcon)
{
    ScopedAppStyle style;
    QWidget window;
    const ColorScheme scheme = Theme::scheme(&window);

    ProbeMenu plain(&window);
    QAction *open = plain.addAction(QStringLiteral("Open in New Tab"));
    plain.addAction(QStringLiteral("Open in Split View"));
    plain.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    const QStyleOptionMenuItem plainRow = plain.rowOption(open);
    EXPECT_EQ(plainRow.maxIconWidth, 0);
    const AppStyle::MenuRowLayout plainLayout = AppStyle::menuRowLayout(plainRow);
    EXPECT_TRUE(plainLayout.icon.isEmpty());
    EXPECT_TRUE(plainLayout.check.isEmpty());
    EXPECT_EQ(plainLayout.text.left(), plainRow.rect.left() + 8);
    // The title's first stroke is right at the row's inset, not after an empty column.
    const QImage plainImage = plain.grab().toImage();
    const int plainInk = firstInkColumn(plainImage, plainRow.rect, cardColor(scheme));
    EXPECT_GE(plainInk, plainRow.rect.left() + 8);
    EXPECT_LE(plainInk, plainRow.rect.left() + 8 + 3);
    plain.hide();

    ProbeMenu icons(&window);
    QAction *pdf = icons.addAction(symbolIcon(), QStringLiteral("Export as PDF"));
    QAction *bare = icons.addAction(QStringLiteral("Export as CSV"));
    icons.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&icons));
    const AppStyle::MenuRowLayout withIcon = AppStyle::menuRowLayout(icons.rowOption(pdf));
    const AppStyle::MenuRowLayout without = AppStyle::menuRowLayout(icons.rowOption(bare));
    const QRect pdfRow = icons.actionGeometry(pdf);
    EXPECT_EQ(withIcon.icon, QRect(pdfRow.left() + 8, pdfRow.top() + (pdfRow.height() - 16) / 2, 16, 16));
    // Titles line up whether or not their row has an icon.
    EXPECT_EQ(withIcon.text.left(), pdfRow.left() + 8 + 16 + 8);
    EXPECT_EQ(without.text.left(), withIcon.text.left());
    const QImage image = icons.grab().toImage();
    EXPECT_EQ(firstInkColumn(image, pdfRow, cardColor(scheme)), withIcon.icon.left() + 2); // the disc's edge
    EXPECT_GE(firstInkColumn(image, icons.actionGeometry(bare), cardColor(scheme)), without.text.left());
    icons.hide();
}

TEST(AppStyleMenus, DrawnAsTheApplicationsCardsInBothSchemes)
{
    ScopedAppStyle style;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QWidget window;
        Theme::setScheme(&window, scheme);
        ProbeMenu menu(&window);
        menu.addSection(QStringLiteral("Arrange"));
        QAction *group = menu.addMenu(QStringLiteral("Group By\tNone"))->menuAction();
        QAction *newTask = menu.addAction(symbolIcon(), QStringLiteral("New Task"));
        newTask->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
        QAction *checked = menu.addAction(QStringLiteral("Personal"));
        checked->setCheckable(true);
        checked->setChecked(true);
        menu.addSeparator();
        menu.addAction(QStringLiteral("No other workspaces"))->setEnabled(false);
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(newTask);
        const QImage image = menu.grab().toImage();
        savePicture(image, QStringLiteral("menu_%1.png").arg(scheme == ColorScheme::dark ? u"dark" : u"light"));

        const QColor card = cardColor(scheme);
        const QRect groupRow = menu.actionGeometry(group);
        const QColor rowFill = image.pixelColor(groupRow.left() + 2, groupRow.center().y());
        EXPECT_NEAR(rowFill.red(), card.red(), 2) << int(scheme);
        EXPECT_NEAR(rowFill.blue(), card.blue(), 2) << int(scheme);
        // The hovered row: a rounded highlight in the rows' hover colour.
        const QRect hovered = menu.actionGeometry(newTask);
        const QColor highlight = Theme::composite(Theme::named(u"RowHover", scheme), card);
        const QColor hoverFill = image.pixelColor(hovered.left() + 3, hovered.center().y());
        EXPECT_NEAR(hoverFill.red(), highlight.red(), 2) << int(scheme);
        EXPECT_NE(image.pixelColor(hovered.topLeft()), hoverFill) << "the highlight's corner is rounded";
        // Rounded card: its corner is clear (something composites it offscreen).
        EXPECT_TRUE(menu.testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
        // The submenu arrow, the shortcut, the check and the icon all draw.
        const AppStyle::MenuRowLayout groupLayout = AppStyle::menuRowLayout(menu.rowOption(group));
        EXPECT_FALSE(groupLayout.arrow.isEmpty());
        EXPECT_FALSE(groupLayout.shortcut.isEmpty());
        EXPECT_GE(firstInkColumn(image, groupLayout.arrow, card), groupLayout.arrow.left());
        const AppStyle::MenuRowLayout checkedLayout = AppStyle::menuRowLayout(menu.rowOption(checked));
        EXPECT_GE(firstInkColumn(image, checkedLayout.check, card), checkedLayout.check.left());
        // A one-colour icon takes the glyph colour of the scheme (light on dark).
        const AppStyle::MenuRowLayout iconLayout = AppStyle::menuRowLayout(menu.rowOption(newTask));
        const QColor iconInk = image.pixelColor(iconLayout.icon.center());
        if (scheme == ColorScheme::dark)
            EXPECT_GT(iconInk.lightness(), 128);
        else
            EXPECT_LT(iconInk.lightness(), 128);
        // Every text of a menu reads on the card and on the hovered row: titles, section titles
        // and shortcut labels, and disabled titles.
        for (const QColor &text : {Theme::primary(scheme), Theme::secondary(scheme),
                                   Theme::label(Theme::Label::tertiary, scheme)}) {
            EXPECT_GE(Theme::contrast(text, card), 4.5) << int(scheme);
            EXPECT_GE(Theme::contrast(text, highlight), 4.5) << int(scheme);
        }
        menu.hide();
    }
}

TEST(AppStyleMenus, WithoutACompositorAMenuIsOpaqueAndCutToItsRoundedShape)
{
    ScopedAppStyle style;
    QWidget window;
    {
        ScopedCompositing none(false);
        QMenu menu(&window);
        menu.addAction(QStringLiteral("Open in New Tab"));
        menu.addAction(QStringLiteral("Open in Split View"));
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        EXPECT_FALSE(menu.testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_EQ(menu.mask(), WindowCompositing::roundedRegion(QRectF(menu.rect()), AppStyle::menuCornerRadius));
        EXPECT_FALSE(menu.mask().contains(QPoint(0, 0)));
        menu.hide();
    }
    ScopedCompositing some(true);
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Open in New Tab"));
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_TRUE(menu.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(menu.mask().isEmpty());
    menu.hide();
}
