#include "gallery.h"

#include "Vostrel/ui/design/addbutton.h"
#include "Vostrel/ui/design/aiindicator.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/arcspinner.h"
#include "Vostrel/ui/design/asyncbutton.h"
#include "Vostrel/ui/design/avatarview.h"
#include "Vostrel/ui/design/closebutton.h"
#include "Vostrel/ui/design/compacttoggle.h"
#include "Vostrel/ui/design/completedsectionheader.h"
#include "Vostrel/ui/design/completedsectionstate.h"
#include "Vostrel/ui/design/completionbutton.h"
#include "Vostrel/ui/design/droptargetborder.h"
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/ui/design/islandbutton.h"
#include "Vostrel/ui/design/labelpill.h"
#include "Vostrel/ui/design/mainbutton.h"
#include "Vostrel/ui/design/masonrylayout.h"
#include "Vostrel/ui/design/segmentedcontrol.h"
#include "Vostrel/ui/design/qrcodecard.h"
#include "Vostrel/ui/design/smalliconbutton.h"
#include "Vostrel/ui/design/styledform.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {

// A themed column: its own background, and every child drawn in its scheme.
class ThemedColumn : public QWidget
{
public:
    explicit ThemedColumn(ColorScheme scheme, QWidget *parent = nullptr) : QWidget(parent), m_scheme(scheme)
    {
        Theme::setScheme(this, scheme);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::windowBackground(m_scheme));
    }

private:
    ColorScheme m_scheme;
};

// A small painted masonry of coloured tiles.
class MasonryDemo : public QWidget
{
public:
    explicit MasonryDemo(QWidget *parent = nullptr) : QWidget(parent) { setMinimumHeight(120); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const MasonryLayout layout(MasonryLayout::Axis::vertical, MasonryLines::adaptiveMin(60), 6, 6);
        const qreal line = layout.lineLength(width());
        QList<QSizeF> sizes;
        const int heights[] = {40, 70, 30, 55, 25, 45, 60, 35, 50, 28};
        for (int h : heights)
            sizes.append(QSizeF(line, h));
        const auto result = layout.place(sizes, QSizeF(width(), height()));
        const ColorScheme scheme = Theme::scheme(this);
        for (int i = 0; i < result.frames.size(); ++i) {
            QColor c = color(allColorAssets()[1 + i % (allColorAssets().size() - 1)], scheme);
            painter.setPen(Qt::NoPen);
            painter.setBrush(c);
            painter.drawRoundedRect(result.frames[i], 6, 6);
        }
    }
};

QLabel *caption(const QString &text, ColorScheme scheme)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppFont::style(AppFont::TextStyle::subheadline, QFont::DemiBold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(scheme));
    label->setPalette(palette);
    return label;
}

QHBoxLayout *row(QVBoxLayout *column, const QString &title, ColorScheme scheme)
{
    column->addWidget(caption(title, scheme));
    auto *layout = new QHBoxLayout;
    layout->setSpacing(8);
    column->addLayout(layout);
    return layout;
}

} // namespace

Gallery::Gallery(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Vostrel gallery"));
    // The two columns paint every pixel, so the window's own background would only be overdrawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_light = buildColumn(ColorScheme::light);
    m_dark = buildColumn(ColorScheme::dark);
    layout->addWidget(m_light);
    layout->addWidget(m_dark);
}

QWidget *Gallery::buildColumn(ColorScheme scheme)
{
    auto *columnWidget = new ThemedColumn(scheme, this);
    columnWidget->setObjectName(scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"));
    auto *column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    auto *glyphs = row(column, QStringLiteral("Glyph buttons: quiet, active, highlighted, secondary, primary"), scheme);
    const auto glyph = [&](GlyphImportance importance, bool highlighted) {
        auto *button = new GlyphButton(QStringLiteral("ryx.plus"));
        button->setImportance(importance);
        button->setHighlighted(highlighted);
        button->setButtonSize(28);
        button->setHelp(QStringLiteral("Add"), QStringLiteral("Ctrl+N"));
        glyphs->addWidget(button);
    };
    glyph(GlyphImportance::quiet(), false);
    glyph(GlyphImportance::quiet(true), false);
    glyph(GlyphImportance::quiet(), true);
    glyph(GlyphImportance::secondary(), false);
    glyph(GlyphImportance::primary(), false);
    auto *disabled = new GlyphButton(QStringLiteral("ryx.plus"));
    disabled->setImportance(GlyphImportance::secondary());
    disabled->setButtonSize(28);
    disabled->setEnabled(false);
    glyphs->addWidget(disabled);
    glyphs->addWidget(new AddButton(QStringLiteral("Add status")));
    glyphs->addStretch(1);

    auto *toggles = row(column, QStringLiteral("Compact toggles, spinner, agent activity"), scheme);
    for (const auto size : {CompactToggle::Size::regular, CompactToggle::Size::small}) {
        for (const bool on : {false, true}) {
            auto *toggle = new CompactToggle(size);
            toggle->setOn(on);
            toggles->addWidget(toggle);
        }
    }
    toggles->addWidget(new ArcSpinner(16, 2));
    toggles->addWidget(new AIIndicator(18));
    toggles->addStretch(1);

    auto *mains = row(column, QStringLiteral("Main buttons"), scheme);
    auto *save = new MainButton(QStringLiteral("Save"), MainButton::Importance::primary(), MainButton::Size::large);
    save->setSymbol(QStringLiteral("ryx.checkmark"));
    mains->addWidget(save);
    mains->addWidget(new MainButton(QStringLiteral("Cancel"), MainButton::Importance::secondary(), MainButton::Size::large));
    mains->addWidget(new MainButton(QStringLiteral("Skip"), MainButton::Importance::secondary(true), MainButton::Size::small));
    auto *off = new MainButton(QStringLiteral("Disabled"), MainButton::Importance::primary(), MainButton::Size::small);
    off->setEnabled(false);
    mains->addWidget(off);
    mains->addWidget(new AsyncButton(new MainButton(QStringLiteral("Sign in"), MainButton::Importance::primary(),
                                                    MainButton::Size::small),
                                     [](std::function<void()> done) { done(); }));
    mains->addStretch(1);

    auto *specials = row(column, QStringLiteral("Close, island and small icon buttons"), scheme);
    specials->addWidget(new CloseButton(false));
    specials->addWidget(new CloseButton(true));
    specials->addWidget(new IslandButton(IslandButton::Kind::pause, 32, QStringLiteral("ryx.stopwatch.fill")));
    specials->addWidget(new IslandButton(IslandButton::Kind::unmute, 32, QStringLiteral("ryx.microphone.fill")));
    specials->addWidget(new IslandButton(IslandButton::Kind::endCall, 32, QStringLiteral("ryx.phone.fill")));
    auto *small = new SmallIconButton(QStringLiteral("ryx.gearshape.fill"), 24, 24, 6);
    small->setActive(true);
    specials->addWidget(small);
    specials->addStretch(1);

    column->addWidget(caption(QStringLiteral("Segmented controls"), scheme));
    const QList<SegmentedTab> tabs{{QStringLiteral("list"), QStringLiteral("List"), Icon::symbol(QStringLiteral("ryx.checklist.fill"))},
                                   {QStringLiteral("board"), QStringLiteral("Board"), Icon::symbol(QStringLiteral("ryx.chart.bar.xaxis.fill"))},
                                   {QStringLiteral("gallery"), QStringLiteral("Gallery"), Icon::symbol(QStringLiteral("ryx.camera.fill"))}};
    column->addWidget(new SegmentedControl(tabs, QStringLiteral("board"), {}));
    SegmentedControl::Options capsule;
    capsule.style = SegmentedControlStyle::capsule;
    capsule.showsIcons = false;
    capsule.showsTrack = false;
    capsule.height = 28;
    auto *capsuleRow = new QHBoxLayout;
    capsuleRow->addWidget(new SegmentedControl(tabs, QStringLiteral("list"), capsule));
    capsuleRow->addStretch(1);
    column->addLayout(capsuleRow);

    auto *completions = row(column, QStringLiteral("Completion buttons"), scheme);
    for (const auto category : {StatusCategory::notStarted, StatusCategory::active, StatusCategory::review,
                                StatusCategory::done, StatusCategory::cancelled})
        completions->addWidget(new CompletionButton(category, 17));
    completions->addWidget(new CompletionButton(StatusCategory::active, 34));
    completions->addWidget(new CompletionButton(StatusCategory::done, 34));
    completions->addStretch(1);

    auto *avatars = row(column, QStringLiteral("Avatars and icons"), scheme);
    auto *tile = new AvatarView(40, AvatarShape::circle);
    tile->setColor(color(ColorAsset::brightBlue, scheme));
    tile->setInitial(QStringLiteral("M"));
    avatars->addWidget(tile);
    auto *rounded = new AvatarView(40, AvatarShape::rounded);
    rounded->setColor(color(ColorAsset::vibrantOrange, scheme));
    rounded->setInitial(QStringLiteral("W"));
    avatars->addWidget(rounded);
    avatars->addWidget(new AvatarView(40, AvatarShape::circle));
    auto *loading = new AvatarView(40, AvatarShape::rounded);
    loading->setLoading(true);
    avatars->addWidget(loading);
    for (const Icon &icon : {Icon::symbol(QStringLiteral("ryx.house.fill")), Icon::emoji(QStringLiteral("☀")),
                             Icon::circle(), Icon::completion(StatusCategory::done),
                             Icon::workspaceAvatar(std::nullopt, ColorAsset::lightPurple, QStringLiteral("V"))})
        avatars->addWidget(new IconView(icon, IconSize::medium()));
    avatars->addWidget(new LabelPill(QStringLiteral("Default")));
    auto *drop = new DropTargetBorder(8);
    drop->setFixedSize(64, 28);
    drop->setTargeted(true);
    avatars->addWidget(drop);
    avatars->addStretch(1);

    column->addWidget(caption(QStringLiteral("Form, completed section, masonry"), scheme));
    auto *form = new StyledForm;
    for (const char *text : {"Appearance", "Accent colour", "Notch island"}) {
        auto *formRow = new QWidget;
        auto *formLayout = new QHBoxLayout(formRow);
        formLayout->setContentsMargins(4, 6, 4, 6);
        auto *label = new QLabel(QString::fromLatin1(text));
        label->setTextFormat(Qt::PlainText);
        label->setFont(AppFont::style(AppFont::TextStyle::body));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Theme::primary(scheme));
        label->setPalette(palette);
        formLayout->addWidget(label);
        formLayout->addStretch(1);
        auto *toggle = new CompactToggle;
        toggle->setOn(text[0] == 'N');
        formLayout->addWidget(toggle);
        form->addRow(formRow);
    }
    column->addWidget(form);
    auto *state = new CompletedSectionState(columnWidget);
    state->setCompletedCount(12);
    column->addWidget(new CompletedSectionHeader(state));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QRCodeCard(QStringLiteral("https://vostrel.app/download"), 16));
    bottom->addWidget(new MasonryDemo, 1);
    column->addLayout(bottom);
    column->addWidget(presentationRows(scheme));
    addSharedViews(column, scheme);
    column->addStretch(1);
    return columnWidget;
}

} // namespace Vostrel
