#include "Vostrel/ui/design/completedsectionheader.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/completedsectionlabel.h"
#include "Vostrel/ui/design/completedsectionstate.h"

#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>

namespace Vostrel {

CompletedSectionHeader::CompletedSectionHeader(CompletedSectionState *state, QWidget *parent)
    : QWidget(parent), m_state(state),
      // The platform's primary at 42 % reads below 4.5:1: the label takes the secondary colour.
      m_label(new CompletedSectionLabel(AppFont::style(AppFont::TextStyle::callout), std::nullopt, 10,
                                        QStringLiteral("Background1Transparent"), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_label, &CompletedSectionLabel::clicked, this, [this] {
        if (m_state)
            m_state->toggle();
    });
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (m_state && isVisible())
            m_state->toggle();
    });
    if (state) {
        connect(state, &CompletedSectionState::isExpandedChanged, this, &CompletedSectionHeader::sync);
        connect(state, &CompletedSectionState::completedCountChanged, this, &CompletedSectionHeader::sync);
    }
    sync();
}

void CompletedSectionHeader::sync()
{
    if (m_state)
        m_label->setState(m_state->isExpanded(), m_state->completedCount());
}

} // namespace Vostrel
