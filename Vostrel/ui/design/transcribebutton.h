#pragma once

#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/voice/transcribetarget.h"

#include <QtCore/QPointer>

#include <functional>
#include <optional>

namespace Vostrel {

class TranscribeManager;

// The microphone button beside a text field: starts a hands-free dictation for its target (or,
// without one, for its own field, which it focuses first) and finishes it on the next press.
// Active while dictating for its target; disabled while a recording is transcribed. The manager
// is the environment's "TranscribeManager" unless one is set.
class TranscribeButton : public GlyphButton
{
    Q_OBJECT
public:
    explicit TranscribeButton(std::function<void()> focusField, std::optional<TranscribeTarget> target = std::nullopt,
                              QWidget *parent = nullptr);

    void setTranscribeManager(TranscribeManager *manager);
    TranscribeManager *transcribeManager() const;
    const std::optional<TranscribeTarget> &target() const { return m_target; }

    // Listening, and for this button's target.
    bool isListeningForThisButton() const;
    void press();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void attach(TranscribeManager *manager);
    void refresh();

    std::function<void()> m_focusField;
    std::optional<TranscribeTarget> m_target;
    QPointer<TranscribeManager> m_explicitManager;
    QPointer<TranscribeManager> m_attached;
};

} // namespace Vostrel
