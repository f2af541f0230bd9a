// The shared small views, fades, strike-through and toast, for the gallery's columns.
#include "gallery.h"

#include "Vostrel/values/colorasset.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/editableavatar.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/design/glyphmenustyle.h"
#include "Vostrel/ui/design/modalsectionheader.h"
#include "Vostrel/ui/design/rambleexample.h"
#include "Vostrel/ui/design/sectionheader.h"
#include "Vostrel/ui/design/separator.h"
#include "Vostrel/ui/design/taskprogresspie.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/design/transcribebutton.h"
#include "Vostrel/ui/design/useravatar.h"
#include "Vostrel/ui/design/workspaceavatar.h"
#include "Vostrel/ui/presentation/collectionrowstylemodifier.h"
#include "Vostrel/ui/presentation/fadingoverflowmodifier.h"
#include "Vostrel/ui/presentation/surfacebackgrounds.h"
#include "Vostrel/ui/presentation/strikethroughmodifier.h"
#include "Vostrel/ui/presentation/toastview.h"
#include "Vostrel/voice/transcribemanager.h"
#include "Vostrel/voice/transcriberecorder.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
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

// The gallery dictates into nothing: no microphone is opened.
class SilentMicrophone final : public TranscribeRecorder
{
public:
    std::expected<void, VoiceRecorder::RecorderError> start() override { return {}; }
    void stop() override {}
    QByteArray audio() const override { return {}; }
};

// Transcribe buttons at rest and listening, an editable avatar, and a glyph menu whose capsule
// bleeds beyond its slot.
void addEditingControls(QVBoxLayout *column, ColorScheme scheme)
{
    QWidget *host = column->parentWidget();
    auto *manager = new TranscribeManager(host);
    manager->setRecorderFactory([] { return std::make_unique<SilentMicrophone>(); });
    manager->setSoundPlayer([](const QString &) {});
    Environment::setManager(host, "TranscribeManager", manager);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(10);
    controls->addWidget(new TranscribeButton([] {}, TranscribeTarget{QStringLiteral("gallery-idle"), {}}));
    controls->addWidget(new TranscribeButton([] {}, TranscribeTarget{QStringLiteral("gallery-listening"), {}}));
    manager->startListening(TranscribeMode::handsFree, TranscribeTarget{QStringLiteral("gallery-listening"), {}});
    auto *editable = new EditableAvatar(40, AvatarShape::circle, ImageUploadKind::profile(), [](const QUrl &) {});
    editable->setColor(color(ColorAsset::brightBlue, scheme));
    editable->setInitial(QStringLiteral("E"));
    controls->addWidget(editable);
    auto *menuCaption = text(QStringLiteral("Menu"), scheme);
    controls->addWidget(menuCaption);
    auto *menu = new GlyphMenuStyle(QStringLiteral("ryx.ellipsis"), 4);
    menu->button()->setButtonSize(28);
    menu->button()->setInset(6);
    menu->button()->setHighlighted(true);
    auto *actions = new QMenu(host);
    actions->addAction(QStringLiteral("Rename"));
    actions->addAction(QStringLiteral("Delete"));
    menu->setMenu(actions);
    controls->addWidget(menu);
    controls->addWidget(text(QStringLiteral("after"), scheme));
    controls->addStretch(1);
    column->addLayout(controls);
    menu->setHost(host);
}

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
    addEditingControls(column, scheme);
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
