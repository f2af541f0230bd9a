#include "Vostrel/ui/design/transcribebutton.h"

#include "Vostrel/ui/design/environment.h"
#include "Vostrel/voice/transcribemanager.h"

namespace Vostrel {

TranscribeButton::TranscribeButton(std::function<void()> focusField, std::optional<TranscribeTarget> target,
                                   QWidget *parent)
    : GlyphButton(QStringLiteral("ryx.microphone.fill"), parent), m_focusField(std::move(focusField)),
      m_target(std::move(target))
{
    setButtonSize(21);
    setInset(6);
    connect(this, &StyledWidget::clicked, this, &TranscribeButton::press);
    refresh();
}

void TranscribeButton::setTranscribeManager(TranscribeManager *manager)
{
    m_explicitManager = manager;
    attach(manager);
}

TranscribeManager *TranscribeButton::transcribeManager() const
{
    if (m_explicitManager)
        return m_explicitManager;
    return qobject_cast<TranscribeManager *>(Environment::manager(this, "TranscribeManager"));
}

void TranscribeButton::showEvent(QShowEvent *event)
{
    GlyphButton::showEvent(event);
    // The environment is known once the button sits in its window.
    attach(transcribeManager());
}

void TranscribeButton::attach(TranscribeManager *manager)
{
    if (manager == m_attached) {
        refresh();
        return;
    }
    if (m_attached)
        disconnect(m_attached, nullptr, this, nullptr);
    m_attached = manager;
    if (manager) {
        connect(manager, &TranscribeManager::phaseChanged, this, &TranscribeButton::refresh);
        connect(manager, &TranscribeManager::targetChanged, this, &TranscribeButton::refresh);
    }
    refresh();
}

bool TranscribeButton::isListeningForThisButton() const
{
    const TranscribeManager *manager = transcribeManager();
    return manager && manager->isListening(m_target ? std::optional<QString>(m_target->id) : std::nullopt);
}

void TranscribeButton::refresh()
{
    const TranscribeManager *manager = transcribeManager();
    const bool listening = isListeningForThisButton();
    setImportance(GlyphImportance::quiet(listening));
    setHelp(listening ? QStringLiteral("Stop Transcribing") : QStringLiteral("Transcribe"));
    // Disabled only while transcribing; otherwise it follows its surroundings.
    setEnabled(!(manager && manager->phase().kind == TranscribePhase::Kind::transcribing));
}

void TranscribeButton::press()
{
    TranscribeManager *manager = transcribeManager();
    if (!manager)
        return;
    if (!m_target && m_focusField)
        m_focusField();
    switch (manager->phase().kind) {
    case TranscribePhase::Kind::listening:
        manager->finishListening();
        break;
    case TranscribePhase::Kind::notice:
    case TranscribePhase::Kind::idle:
        manager->startListening(TranscribeMode::handsFree, m_target);
        break;
    case TranscribePhase::Kind::transcribing:
        break;
    }
}

} // namespace Vostrel
