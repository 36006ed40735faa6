/*
 * Shows a heading and some lines in a modal window whose widgets are created once and refilled by
 * showList() before each run. Every showing passes through showEvent(), which centres the heading
 * and puts the focus on the button. The texts stay in the widgets after closing, until the next
 * call replaces them.
 */
#include "app/windows/list_window.h"

#include "app/composition/fonts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmList::TfrmList(QWidget *parent)
    : QDialog(parent), m_status(new QLineEdit(this)), m_lines(new QPlainTextEdit(this)),
      m_close(new QPushButton(this))
{
    setObjectName(u"frmList"_s);
    setWindowTitle(u"List"_s);
    setFont(fonts::sansFont(13));
    setFixedSize(240, 260);

    // Both read-only fields take the button colour as their background, so they look like part of
    // the window and not like places to type.
    QPalette face = palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));

    m_status->setObjectName(u"edtStatus"_s);
    m_status->setGeometry(10, 16, 200, 32);
    m_status->setReadOnly(true);
    m_status->setFrame(false);
    // Keeps clicks and the Tab key from putting the focus into the heading.
    m_status->setFocusPolicy(Qt::NoFocus);
    m_status->setFont(fonts::sansFont(20));
    m_status->setPalette(face);
    m_status->setText(u"edtStatus"_s);

    m_lines->setObjectName(u"memStatus"_s);
    m_lines->setGeometry(10, 60, 200, 100);
    m_lines->setReadOnly(true);
    m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lines->setPalette(face);
    m_lines->setPlainText(u"memStatus"_s);

    m_close->setObjectName(u"btnClose"_s);
    m_close->setGeometry(10, 170, 200, 30);
    m_close->setText(u"Close"_s);
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &TfrmList::btnCloseClick);
}

// Returns only once the user has closed the window, because exec() runs its own event loop.
void TfrmList::showList(const QString &caption, const QString &heading, const QStringList &lines,
                        const QString &buttonCaption)
{
    setWindowTitle(caption);
    m_status->setText(heading);
    m_lines->setPlainText(lines.join(u'\n'));
    m_close->setText(buttonCaption);
    exec();
}

void TfrmList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmList::FormActivate()
{
    m_status->setAlignment(Qt::AlignCenter);
    m_status->update();
    // Focus set at an earlier showing may have moved to the lines, so it is set again each time.
    m_close->setFocus();
}

void TfrmList::btnCloseClick()
{
    accept();
}
