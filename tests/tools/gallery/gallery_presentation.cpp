// The presentation layer's panels in the gallery: a popover card, a sheet card holding the modal
// building blocks, and buttons that open a real popover and a real sheet over the gallery.
#include "gallery.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/customsheetbackground.h"
#include "Vostrel/ui/presentation/modalbuttonmodifier.h"
#include "Vostrel/ui/presentation/modalheader.h"
#include "Vostrel/ui/presentation/modaliconbutton.h"
#include "Vostrel/ui/presentation/modalpanel.h"
#include "Vostrel/ui/presentation/modaltextsection.h"
#include "Vostrel/ui/presentation/modalvaluerow.h"
#include "Vostrel/ui/presentation/popovercard.h"
#include "Vostrel/ui/presentation/popoverpanelcontroller.h"
#include "Vostrel/ui/presentation/popovershadowcontainer.h"
#include "Vostrel/ui/presentation/softshadow.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>

#include <memory>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {

QWidget *pickerList(ColorScheme scheme)
{
    auto *list = new QWidget;
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    for (const char *text : {"Today", "Tomorrow", "Next week", "No date"}) {
        auto *label = new QLabel(QString::fromLatin1(text));
        label->setTextFormat(Qt::PlainText);
        label->setFont(AppFont::style(AppFont::TextStyle::body));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Theme::primary(scheme));
        label->setPalette(palette);
        layout->addWidget(label);
    }
    return list;
}

// A sheet's card as it lies over the window, without the window.
class SheetPreview : public QWidget
{
public:
    SheetPreview(QWidget *content, ColorScheme scheme) : m_scheme(scheme), m_shadow(QColor(), 30, QPointF(0, 10))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(30, 24, 30, 40);
        layout->addWidget(content);
        m_content = content;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF card(m_content->geometry());
        m_shadow.setColor(CustomSheetBackground::shadowColor(m_scheme));
        m_shadow.setBlurRadius(CustomSheetBackground::shadowRadius(m_scheme));
        m_shadow.paint(painter, card.adjusted(-3, -3, 3, 3), CustomSheetBackground::defaultCornerRadius);
        CustomSheetBackground::paint(painter, card, m_scheme);
    }

private:
    ColorScheme m_scheme;
    QWidget *m_content;
    SoftShadow m_shadow;
};

QWidget *listForm(ColorScheme scheme)
{
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ModalHeader(QStringLiteral("New List")));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    auto *avatar = new QLabel(QStringLiteral("G"));
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(48, 48);
    avatar->setStyleSheet(QStringLiteral("background: #5E5CE6; color: white; border-radius: 24px;"));
    body->addWidget(new ModalIconButton(avatar, [] {}), 0, Qt::AlignHCenter);
    auto *name = new ModalTextSection(QStringLiteral("Name"), QStringLiteral("Groceries"), false, false);
    body->addWidget(name);
    body->addWidget(new ModalValueRow(QStringLiteral("Folder"), QStringLiteral("ryx.folder.fill"),
                                      QStringLiteral("ryx.chevron.down.fill"), QStringLiteral("Personal")));
    body->addStretch(1);
    layout->addLayout(body, 1);
    Q_UNUSED(scheme);
    auto *modifier = new ModalButtonModifier(form, QStringLiteral("Create List"), [](std::function<void()> done) { done(); });
    modifier->setFixedSize(340, 300);
    return modifier;
}

} // namespace

QWidget *presentationRows(ColorScheme scheme)
{
    auto *rows = new QWidget;
    auto *layout = new QHBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *popover = new PopoverShadowContainer;
    auto *card = new PopoverCard(pickerList(scheme), Qt::AlignTop);
    popover->setCard(card);
    popover->setFixedSize((card->cardSize() + QSizeF(92, 92)).toSize());
    layout->addWidget(popover, 0, Qt::AlignTop);

    layout->addWidget(new SheetPreview(listForm(scheme), scheme), 0, Qt::AlignTop);

    auto *buttons = new QVBoxLayout;
    auto *openPopover = new QPushButton(QStringLiteral("Open popover"));
    QObject::connect(openPopover, &QPushButton::clicked, openPopover, [openPopover, scheme] {
        // Released once it has closed.
        auto holder = std::make_shared<QPointer<PopoverPanelController>>();
        *holder = new PopoverPanelController(
            pickerList(scheme), openPopover, openPopover->window(),
            QRectF(openPopover->mapTo(openPopover->window(), QPoint(0, 0)), QSizeF(openPopover->size())),
            PopoverEdge::bottom, 11, true,
            [holder] {
                if (*holder)
                    (*holder)->deleteLater();
            },
            openPopover);
    });
    buttons->addWidget(openPopover);
    auto *openSheet = new QPushButton(QStringLiteral("Open sheet"));
    QObject::connect(openSheet, &QPushButton::clicked, openSheet, [openSheet, scheme] {
        auto holder = std::make_shared<QPointer<ModalPanel>>();
        *holder = ModalPanel::present(listForm(scheme), openSheet, openSheet->window(), [holder] {
            if (*holder)
                (*holder)->deleteLater();
        });
    });
    buttons->addWidget(openSheet);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return rows;
}

} // namespace Vostrel
