#pragma once

#include <QtWidgets/QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace Vostrel {

// A modal form's text field, its label hidden (the title is its accessible name and, without a
// prompt, its placeholder). Single-line fields end editing on Return; multi-line ones show 4 to
// 10 lines and then scroll, and take Return as a line break. Ctrl+Return is never a line break:
// it goes on to the window's shortcuts (the modal's main button).
class ModalTextField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minimumLines = 4;
    static constexpr int maximumLines = 10;

    ModalTextField(const QString &title, const std::optional<QString> &prompt = std::nullopt, bool isMultiline = false,
                   QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString title() const { return m_title; }
    QString placeholder() const;
    bool isMultiline() const { return m_multiline != nullptr; }
    // The editor inside: one of the two is set.
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_multiline; }
    // The number of lines the field is tall enough to show now.
    int visibleLines() const;

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitHeight();

    QString m_title;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multiline = nullptr;
    int m_lines = 1;
};

} // namespace Vostrel
