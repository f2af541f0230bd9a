#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/asyncbutton.h"
#include "Vostrel/ui/design/modalsectionheader.h"
#include "Vostrel/ui/presentation/customsheet.h"
#include "Vostrel/ui/presentation/modalbuttonmodifier.h"
#include "Vostrel/ui/presentation/modalheader.h"
#include "Vostrel/ui/presentation/modalheaderbutton.h"
#include "Vostrel/ui/presentation/modaliconbutton.h"
#include "Vostrel/ui/presentation/modalpagecontainer.h"
#include "Vostrel/ui/presentation/modalpanel.h"
#include "Vostrel/ui/presentation/modaltextfield.h"
#include "Vostrel/ui/presentation/modaltextsection.h"
#include "Vostrel/ui/presentation/modalvaluerow.h"
#include "Vostrel/ui/presentation/presentationeffect.h"
#include "support/windowactivation.h"

#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

class ModalPartsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setObjectName(QString::fromLatin1(CustomSheet::mainWindowName));
        window.setGeometry(100, 100, 800, 600);
        ASSERT_TRUE(TestSupport::showActive(&window));
    }
    void settle(int frames = 50)
    {
        for (int i = 0; i < frames; ++i)
            clock->advance(16ms);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows `content` as a sheet over the window; `open` follows it.
    void openSheet(QWidget *content)
    {
        item = QStringLiteral("sheet");
        presenter = new CustomSheet(&window, PresentationBinding([this] { return item; }, [this] { item.reset(); }),
                                    [content](const QString &) { return content; });
        QApplication::processEvents();
        settle();
    }
    void click(QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        if (at == QPoint(-1, -1))
            at = widget->rect().center();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window, at));
    }

    Platform::ScopedManualClock clock;
    QWidget window;
    CustomSheet *presenter = nullptr;
    std::optional<QString> item;
};

TEST_F(ModalPartsTest, HeaderTitleIsPlainTextAndCloseDismissesTheSheet)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *header = new ModalHeader(QStringLiteral("<b>Groceries</b> & <i>more</i>"));
    layout->addWidget(header);
    content->setFixedSize(320, 120);
    openSheet(content);
    // A list named like markup is shown as it is typed.
    EXPECT_EQ(header->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("<b>Groceries</b> & <i>more</i>"));
    EXPECT_FALSE(header->backButton()->isVisible());
    EXPECT_EQ(header->titleLabel()->geometry().left(), 20);
    // The close button lies over the title's trailing end.
    EXPECT_TRUE(header->titleLabel()->geometry().contains(header->closeButton()->geometry().center()));
    click(header->closeButton());
    settle();
    EXPECT_FALSE(presenter->sheet());
    EXPECT_FALSE(item);
}

TEST_F(ModalPartsTest, HeaderRunsItsOwnActionsWhenGiven)
{
    int closed = 0;
    int back = 0;
    ModalHeader header(QStringLiteral("Agent"), [&] { ++closed; }, [&] { ++back; }, &window);
    header.setGeometry(0, 0, 400, 50);
    header.show();
    QApplication::processEvents();
    ASSERT_TRUE(header.backButton()->isVisible());
    click(header.backButton());
    click(header.closeButton());
    EXPECT_EQ(back, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(ModalPartsTest, PageContainerPushesAPageThatTheCloseButtonPops)
{
    int rootClicks = 0;
    auto *root = new QPushButton(QStringLiteral("Root"));
    root->setMinimumSize(300, 200);
    QObject::connect(root, &QPushButton::clicked, &window, [&] { ++rootClicks; });
    std::optional<QString> page;
    ModalPageContainer *container = nullptr;
    container = new ModalPageContainer(
        QStringLiteral("New List"), root, [](const QString &p) -> QString { return QStringLiteral("Pick ") + p; },
        [](const QString &p) { return new QLabel(p); },
        [&] {
            page.reset();
            container->setPage(page, Animation::easeOut(0.2));
        });
    openSheet(container);

    page = QStringLiteral("icon");
    container->setPage(page, Animation::easeOut(0.2));
    EXPECT_EQ(container->header()->title(), QStringLiteral("Pick icon"));
    // The root hides at once and takes no clicks; the page grows in over it.
    EXPECT_EQ(container->rootEffect()->opacity(), 0);
    EXPECT_FALSE(root->isEnabled());
    ASSERT_TRUE(container->pageView());
    EXPECT_EQ(container->pageView()->geometry(), root->geometry());
    settle();
    click(root, QPoint(5, 5));
    EXPECT_EQ(rootClicks, 0);

    click(container->header()->closeButton());
    EXPECT_FALSE(page);
    EXPECT_EQ(container->header()->title(), QStringLiteral("New List"));
    EXPECT_TRUE(presenter->sheet() && !presenter->sheet()->isDismissing());
    settle();
    EXPECT_EQ(container->rootEffect()->opacity(), 1);
    click(root);
    EXPECT_EQ(rootClicks, 1);
    // Once the page is gone the close button closes the sheet.
    click(container->header()->closeButton());
    settle();
    EXPECT_FALSE(presenter->sheet());
}

TEST_F(ModalPartsTest, ActionButtonRunsOnceAndAnswersCtrlReturnFromAMultilineField)
{
    int runs = 0;
    std::function<void()> finish;
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    auto *notes = new ModalTextField(QStringLiteral("Notes"), std::nullopt, true);
    layout->addWidget(notes);
    auto *modifier = new ModalButtonModifier(form, QStringLiteral("Create"), [&](std::function<void()> done) {
        ++runs;
        finish = std::move(done);
    });
    modifier->setFixedSize(400, 300);
    openSheet(modifier);
    notes->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    QTest::keyClick(window.windowHandle(), Qt::Key_B);
    EXPECT_EQ(notes->text(), QStringLiteral("a\nb"));
    QTest::keyClick(window.windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(notes->text(), QStringLiteral("a\nb"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(modifier->button()->isBusy());
    // A second press while it runs does nothing.
    click(modifier->button());
    QTest::keyClick(window.windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    finish();
    EXPECT_FALSE(modifier->button()->isBusy());
    click(modifier->button());
    EXPECT_EQ(runs, 2);
    // The bottom of the content fades behind the bar.
    const qreal h = modifier->content()->height();
    EXPECT_EQ(modifier->contentOpacityAt(h - 54), 1);
    EXPECT_NEAR(modifier->contentOpacityAt(h - 53 + 0.35 * 53), 0.2, 1e-6);
    EXPECT_EQ(modifier->contentOpacityAt(h - 53 + 0.7 * 53), 0);
    EXPECT_LE(modifier->button()->geometry().bottom() + 1, modifier->height() - 20);
}

TEST_F(ModalPartsTest, SingleLineFieldLeavesReturnAndShowsItsTitleAsPlaceholder)
{
    ModalTextField named(QStringLiteral("Name"), std::nullopt, false, &window);
    ModalTextField prompted(QStringLiteral("Name"), QStringLiteral("Groceries"), false, &window);
    EXPECT_EQ(named.placeholder(), QStringLiteral("Name"));
    EXPECT_EQ(prompted.placeholder(), QStringLiteral("Groceries"));
    EXPECT_GE(named.minimumHeight(), 25);
    named.setGeometry(10, 10, 200, 30);
    named.show();
    named.setFocus();
    int finished = 0;
    QObject::connect(named.lineEdit(), &QLineEdit::returnPressed, &window, [&] { ++finished; });
    QTest::keyClick(window.windowHandle(), Qt::Key_X);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(named.text(), QStringLiteral("x"));
    EXPECT_EQ(finished, 1);
}

TEST_F(ModalPartsTest, MultilineFieldGrowsFromFourToTenLines)
{
    ModalTextField notes(QStringLiteral("Notes"), std::nullopt, true, &window);
    notes.setGeometry(10, 10, 300, 400);
    notes.show();
    QApplication::processEvents();
    EXPECT_EQ(notes.visibleLines(), 4);
    const int fourLines = notes.textEdit()->height();
    notes.setText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    EXPECT_EQ(notes.visibleLines(), 6);
    EXPECT_GT(notes.textEdit()->height(), fourLines);
    notes.setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13"));
    EXPECT_EQ(notes.visibleLines(), 10);
}

TEST_F(ModalPartsTest, SectionHeaderShowsAccessoryAndTitleUnlessHidden)
{
    ModalTextSection shown(QStringLiteral("Description"), std::nullopt, false, false, new QLabel(QStringLiteral("*")),
                           &window);
    ModalTextSection hidden(QStringLiteral("Description"), std::nullopt, false, true, new QLabel(QStringLiteral("*")),
                            &window);
    ASSERT_TRUE(shown.titleLabel());
    EXPECT_EQ(shown.titleLabel()->text(), QStringLiteral("Description"));
    EXPECT_TRUE(shown.accessory());
    // The title is the shared modal section header: full width, leading, and secondary text.
    shown.setGeometry(10, 10, 300, 120);
    shown.show();
    QApplication::processEvents();
    const ModalSectionHeader *header = shown.titleLabel();
    EXPECT_EQ(header->width(), shown.width());
    EXPECT_TRUE(header->alignment() & Qt::AlignLeading);
    EXPECT_EQ(AppFont::logicalPixels(header->font()), AppFont::size(AppFont::TextStyle::subheadline));
    EXPECT_EQ(header->palette().color(QPalette::WindowText), header->textColor());
    EXPECT_LT(header->geometry().bottom(), shown.field()->geometry().top());
    ModalTextSection markup(QStringLiteral("<b>Notes</b>"), std::nullopt, false, false, nullptr, &window);
    EXPECT_EQ(markup.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(markup.titleLabel()->text(), QStringLiteral("<b>Notes</b>"));
    EXPECT_FALSE(hidden.titleLabel());
    EXPECT_FALSE(hidden.accessory());
    EXPECT_EQ(hidden.field()->placeholder(), QStringLiteral("Description"));
}

TEST_F(ModalPartsTest, ValueRowCountsClicksInItsGapsAndKeepsTheValueWhole)
{
    int clicks = 0;
    const QString value = QStringLiteral("A rather long provider name");
    ModalValueRow row(QStringLiteral("Provider <b>x</b>"), QStringLiteral("ryx.cpu.fill"),
                      QStringLiteral("ryx.chevron.down.fill"), value, &window);
    QObject::connect(&row, &StyledWidget::clicked, &window, [&] { ++clicks; });
    row.setGeometry(10, 10, 240, 30);
    row.show();
    QApplication::processEvents();
    EXPECT_EQ(row.titleLabel()->textFormat(), Qt::PlainText);
    auto *valueLabel = qobject_cast<QLabel *>(row.valueView());
    ASSERT_TRUE(valueLabel);
    EXPECT_GE(valueLabel->width(), valueLabel->sizeHint().width());
    EXPECT_LT(row.titleLabel()->width(), row.titleLabel()->sizeHint().width());
    // Between the title and the value, and on the value itself.
    click(&row, QPoint(row.titleLabel()->geometry().right() + 6, 15));
    click(&row, valueLabel->geometry().center());
    EXPECT_EQ(clicks, 2);
    EXPECT_GE(row.minimumHeight(), 25);
}

TEST_F(ModalPartsTest, IconButtonTakesClicksOnContentAndBadgeOnly)
{
    int edits = 0;
    int inner = 0;
    auto *picture = new QPushButton(QStringLiteral("A"));
    picture->setFixedSize(60, 60);
    QObject::connect(picture, &QPushButton::clicked, &window, [&] { ++inner; });
    ModalIconButton button(picture, [&] { ++edits; }, &window);
    button.setGeometry(100, 100, 62, 62);
    button.show();
    QApplication::processEvents();
    EXPECT_EQ(button.badgeRect(), QRectF(40, 40, 22, 22));
    click(&button, QPoint(20, 20));
    click(&button, QPoint(60, 60)); // on the badge, past the content's corner
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(inner, 0);
}

TEST_F(ModalPartsTest, ContentIsPaintedFadingIntoTheBar)
{
    QWidget backdrop;
    backdrop.setAutoFillBackground(true);
    QPalette white = backdrop.palette();
    white.setColor(QPalette::Window, Qt::white);
    backdrop.setPalette(white);
    auto *form = new QWidget;
    form->setAutoFillBackground(true);
    QPalette red = form->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    form->setPalette(red);
    auto *modifier = new ModalButtonModifier(form, QStringLiteral("Create"), [](std::function<void()> done) { done(); },
                                             &backdrop);
    modifier->setGeometry(0, 0, 300, 240);
    backdrop.resize(300, 240);
    backdrop.show();
    QApplication::processEvents();
    const QImage image = backdrop.grab().toImage();
    const qreal h = modifier->content()->height();
    // Left of the button bar, row centres through the band.
    for (const qreal y : {h - 80.0, h - 53 + 0.1 * 53, h - 53 + 0.35 * 53, h - 53 + 0.5 * 53, h - 53 + 0.8 * 53}) {
        const qreal alpha = modifier->contentOpacityAt(y);
        const QColor seen = image.pixelColor(QPoint(5, int(y)));
        // Red over white: green and blue show how much white comes through.
        EXPECT_NEAR(seen.red(), 255, 2) << y;
        EXPECT_NEAR(seen.green(), 255 * (1 - alpha), 8) << y;
    }
}
