#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The password dialog of the Debug page: the entry shows asterisks and holds only lower
// case, is emptied at every showing, and Enter or OK closes the dialog.
class TfrmDebug : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDebug(QWidget *parent = nullptr);

    // Shows the dialog modally and returns the entry as it stood when it closed.
    QString askPassword();

    QLineEdit *MaskEdit1() const { return m_entry; }
    QPushButton *Button1() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void Button1Click();

    QLineEdit *m_entry;
    QPushButton *m_ok;
};
