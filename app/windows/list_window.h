#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The status list: a heading and a list of lines shown to the user, closed with one button.
class TfrmList : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmList(QWidget *parent = nullptr);

    // Sets the caption, heading, lines and button caption, and shows the window modally.
    void showList(const QString &caption, const QString &heading, const QStringList &lines,
                  const QString &buttonCaption);

    QLineEdit *edtStatus() const { return m_status; }
    QPlainTextEdit *memStatus() const { return m_lines; }
    QPushButton *btnClose() const { return m_close; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void btnCloseClick();

    QLineEdit *m_status;
    QPlainTextEdit *m_lines;
    QPushButton *m_close;
};
