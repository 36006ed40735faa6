/*
 * Asks for one line of hidden text in a modal dialog and hands it back as typed, without judging
 * it. The entry is cleared when the dialog is shown rather than when it closes, which is why
 * askPassword() can still read it after exec() returns.
 */
#include "app/windows/debug_window.h"

#include "app/composition/fonts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace
{

// Turns letters into lower case as they are typed, so the entry never holds a capital.
class LowerCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;

    // The line edit takes over the changed input. Acceptable is returned for every text, so typing
    // is never refused and returnPressed fires even for an empty entry.
    State validate(QString &input, int &) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

} // namespace

TfrmDebug::TfrmDebug(QWidget *parent)
    : QDialog(parent), m_entry(new QLineEdit(this)), m_ok(new QPushButton(u"OK"_s, this))
{
    setObjectName(u"frmDebug"_s);
    setWindowTitle(u"Password"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(fonts::sansFont(14));
    setFixedSize(242, 107);

    m_entry->setObjectName(u"MaskEdit1"_s);
    m_entry->setGeometry(20, 20, 198, 24);
    m_entry->setEchoMode(QLineEdit::Password);
    m_entry->setStyleSheet(u"lineedit-password-character: 42;"_s);
    m_entry->setValidator(new LowerCaseValidator(m_entry));
    // Enter in the entry closes the dialog at once.
    connect(m_entry, &QLineEdit::returnPressed, this, &QDialog::accept);

    m_ok->setObjectName(u"Button1"_s);
    m_ok->setGeometry(69, 59, 92, 31);
    // As an auto-default button, OK could also be clicked by the Enter that the entry already
    // handles.
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TfrmDebug::Button1Click);
}

QString TfrmDebug::askPassword()
{
    // The result of exec() is not looked at, so closing by Escape or the title bar also returns
    // the typed text.
    exec();
    return m_entry->text();
}

void TfrmDebug::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmDebug::FormShow()
{
    m_entry->clear();
    m_entry->setFocus();
}

void TfrmDebug::Button1Click()
{
    accept();
}
