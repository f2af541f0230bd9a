#pragma once

#include <QtWidgets/QLineEdit>

#include <functional>

namespace Vostrel {

// A section title that looks like a label until its owner starts editing it in place: at rest it
// is read-only, takes no focus and lets clicks through to the row; `beginEditing` makes it
// editable with the insertion point at the end, every change goes straight to `onTextChanged`,
// and Return or Escape hands the keyboard back to the enclosing item view (or the window),
// returning the field to rest. Its width follows its text (or placeholder) plus 4 at rest and
// takes the offered width while editing.
class SectionHeaderTitleTextField : public QLineEdit
{
    Q_OBJECT
public:
    using TextChanged = std::function<void(const QString &)>;

    explicit SectionHeaderTitleTextField(QWidget *parent = nullptr);

    bool isEditing() const { return !isReadOnly(); }
    void beginEditing();
    // The binding: written on every change while editing.
    void setOnTextChanged(TextChanged onTextChanged) { m_onTextChanged = std::move(onTextChanged); }
    // The owner's value; shown only while the field is at rest (typed text wins while editing).
    void setBoundText(const QString &text);
    void setTitlePlaceholder(const QString &placeholder);

    // The text (or the placeholder when empty), rounded up, plus 4 wide.
    QSize measuredSize() const;
    // The width for an offered width (none: unbounded).
    int widthFor(std::optional<int> proposed) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rest();
    void restyle();
    void handBack();

    TextChanged m_onTextChanged;
    QString m_pending;
    bool m_hasPending = false;
};

} // namespace Vostrel
