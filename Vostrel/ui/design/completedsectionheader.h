#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace Vostrel {

class CompletedSectionLabel;
class CompletedSectionState;

// The header of a collection's Completed section: one text button at the leading edge of a
// full-width row. A click, or Ctrl+Shift+C while it is on screen, runs the state's toggle.
class CompletedSectionHeader : public QWidget
{
    Q_OBJECT
public:
    explicit CompletedSectionHeader(CompletedSectionState *state, QWidget *parent = nullptr);

    CompletedSectionLabel *label() const { return m_label; }

private:
    void sync();

    QPointer<CompletedSectionState> m_state;
    CompletedSectionLabel *m_label;
};

} // namespace Vostrel
