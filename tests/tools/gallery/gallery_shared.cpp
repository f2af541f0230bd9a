// The shared small views, fades, strike-through and toast, for the gallery's columns.
#include "gallery.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/modalsectionheader.h"
#include "Vostrel/ui/design/rambleexample.h"
#include "Vostrel/ui/design/sectionheader.h"
#include "Vostrel/ui/design/separator.h"
#include "Vostrel/ui/design/taskprogresspie.h"
#include "Vostrel/ui/design/theme.h"
#include "Vostrel/ui/design/useravatar.h"
#include "Vostrel/ui/design/workspaceavatar.h"
#include "Vostrel/ui/presentation/collectionrowstylemodifier.h"
#include "Vostrel/ui/presentation/fadingoverflowmodifier.h"
#include "Vostrel/ui/presentation/surfacebackgrounds.h"
#include "Vostrel/ui/presentation/strikethroughmodifier.h"
#include "Vostrel/ui/presentation/toastview.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {

QLabel *text(const QString &content, ColorScheme scheme)
{
    auto *label = new QLabel(content);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppFont::style(AppFont::TextStyle::body));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::primary(scheme));
    label->setPalette(palette);
    return label;
}

// Row fills by state, a search capsule and a page card, painted side by side.
class SurfaceDemo : public QWidget
{
public:
    explicit SurfaceDemo(ColorScheme scheme) : m_scheme(scheme) { setFixedHeight(44); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor accent = Theme::named(u"BlueAccent", m_scheme);
        const qreal third = width() / 4.0;
        qreal x = 0;
        for (const TaskRowState state : {TaskRowState::hovered, TaskRowState::selected}) {
            CollectionRowStyleModifier(m_scheme, accent, state, true).paint(painter, QRectF(x, 0, third, 44));
            x += third;
        }
        SearchBarBackgroundModifier(true, false, Theme::named(u"Background2", m_scheme))
            .paint(painter, QRectF(x + 6, 8, third - 12, 28), m_scheme);
        x += third;
        PageViewBackgroundModifier(m_scheme).paint(painter, QRectF(x + 4, 2, third - 8, 40));
    }

private:
    ColorScheme m_scheme;
};

} // namespace

void addSharedViews(QVBoxLayout *column, ColorScheme scheme)
{
    column->addWidget(new ModalSectionHeader(QStringLiteral("Shared views, fades, strike-through, toast")));
    auto *small = new QHBoxLayout;
    small->setSpacing(10);
    const QColor accent = Theme::named(u"BlueAccent", scheme);
    for (const qreal progress : {0.0, 0.25, 0.6, 1.0})
        small->addWidget(new TaskProgressPie(progress, accent, 21));
    small->addWidget(new Separator(Theme::named(u"RowSeparator", scheme), Axis::vertical, false, true));
    small->addWidget(new UserAvatar(std::nullopt, QStringLiteral("M"), 24));
    small->addWidget(new WorkspaceAvatar(std::nullopt, std::nullopt, QStringLiteral("W"), 24));
    small->addWidget(new WorkspaceAvatar(std::nullopt, QColor(0x2E, 0x8B, 0x57), QStringLiteral("G"), 24,
                                         AvatarShape::circle));
    auto *struck = text(QStringLiteral("Water the plants"), scheme);
    new StrikeThroughModifier(struck, true, Theme::secondary(scheme), 6, 1.5, 3, 0, Animation::none());
    small->addWidget(struck);
    auto *faded = FadingOverflowModifier(120, 20).wrap(
        text(QStringLiteral("A long line that runs past its room"), scheme));
    small->addWidget(faded);
    small->addWidget(new RambleExample(Platform::Date::now(), Qt::AlignLeft, 7, 11, 13, RambleExample::defaultExamples()),
                     1);
    column->addLayout(small);
    column->addWidget(new Separator(Theme::named(u"RowSeparator", scheme), Axis::horizontal, true, false));
    SectionHeader::Fields section;
    section.title = QStringLiteral("Overdue");
    section.itemsUnit = QStringLiteral("Task");
    section.icon = Icon::symbol(QStringLiteral("ryx.calendar"));
    section.onAdd = [] {};
    section.onDismissAll = [] {};
    section.onKeepAll = [] {};
    auto *surfaces = new QHBoxLayout;
    surfaces->addWidget(new SectionHeader(section, column->parentWidget()), 1);
    surfaces->addWidget(new SurfaceDemo(scheme), 1);
    column->addLayout(surfaces);
    auto *toasts = new QHBoxLayout;
    toasts->setSpacing(12);
    toasts->addWidget(new ToastView(nullptr, nullptr, ToastType::taskCompleted(3, QString())));
    toasts->addWidget(new ToastView(nullptr, nullptr,
                                    ToastType::failure(QStringLiteral("Not saved"),
                                                       QStringLiteral("The disk is full, so the note stays open "
                                                                      "until there is room again"))));
    toasts->addStretch(1);
    column->addLayout(toasts);
}

} // namespace Vostrel
