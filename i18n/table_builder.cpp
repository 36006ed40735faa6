/*
 * Turns calls that name a control and its texts in both languages into table entries for the one
 * language the builder was made for. The public methods choose the text and the entry kind, and
 * add() appends the result, so the order of calls is the order of the table. The run and button
 * helpers are built on caption(), which keeps their entries ordinary captions.
 */
#include "i18n/table_builder.h"

#include "i18n/fonts.h"
#include "i18n/state_texts.h"

using namespace Qt::StringLiterals;

namespace
{

QString numbered(const QString &pattern, int n)
{
    // The pattern is copied because replace() changes its string in place. Unlike arg(), it
    // accepts a text without "%1", such as a unit that is the same on every row.
    return QString(pattern).replace(u"%1"_s, QString::number(n));
}

} // namespace

void TableBuilder::caption(const QString &control, const QString &chinese, const QString &english)
{
    add(TextKind::Caption, control, {pick(chinese, english)});
}

void TableBuilder::captionRun(const QString &control, int count, const QString &chinese,
                              const QString &english)
{
    for (int n = 1; n <= count; ++n)
        caption(numbered(control, n), numbered(chinese, n), numbered(english, n));
}

void TableBuilder::setRead(const QString &body)
{
    // Set goes in before Read: body "Dsw" yields btnDsw, then btnDswR.
    setOnly(body);
    readOnly(u"btn"_s + body + u"R"_s);
}

void TableBuilder::setReadRun(const QString &body, int count)
{
    for (int n = 1; n <= count; ++n)
        setRead(numbered(body, n));
}

void TableBuilder::setOnly(const QString &body)
{
    caption(u"btn"_s + body, u"設定"_s, u"Set"_s);
}

void TableBuilder::readOnly(const QString &control)
{
    caption(control, u"讀回"_s, u"Read"_s);
}

void TableBuilder::choices(const QString &control, const QStringList &chinese,
                           const QStringList &english)
{
    add(TextKind::Choices, control, pick(chinese, english));
}

void TableBuilder::choices(const QString &control, std::span<const Choice> list)
{
    QStringList texts;
    // Each text must be null-terminated, since fromUtf16 gets no length.
    for (const Choice &choice : list)
        texts << QString::fromUtf16(m_language == Language::Chinese ? choice.chinese
                                                                    : choice.english);
    add(TextKind::Choices, control, texts);
}

void TableBuilder::note(const QString &control, const QStringList &chinese,
                        const QStringList &english)
{
    add(TextKind::Note, control, pick(chinese, english));
}

void TableBuilder::baseFont()
{
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument.
    const FontChoice font = ::baseFont(m_language);
    add(TextKind::BaseFont, QString(), {font.family}, font.charset);
}

void TableBuilder::noteCharset(const QString &control)
{
    add(TextKind::NoteCharset, control, {}, ::noteCharset(m_language));
}

void TableBuilder::redText(const QString &control)
{
    add(TextKind::RedText, control);
}

void TableBuilder::buttonFaceBackground(const QString &control)
{
    add(TextKind::ButtonFaceBackground, control);
}

void TableBuilder::hide(const QString &control)
{
    add(TextKind::Hidden, control);
}

void TableBuilder::connectButton(const QString &control)
{
    // The order is fixed by the entry kind: closed-port caption first, open-port caption second.
    add(TextKind::ConnectCaption, control,
        {connectButtonCaption(m_language, false), connectButtonCaption(m_language, true)});
}

void TableBuilder::idLabel(const QString &control)
{
    add(TextKind::IdLabel, control, {idLabelPrefix(m_language)});
}

void TableBuilder::add(TextKind kind, const QString &control, const QStringList &texts, int charset)
{
    m_entries.append(TextEntry{kind, control, texts, charset});
}

// Returns a reference to one of its arguments, so the result must be used or copied before a
// temporary argument dies at the end of the calling expression.
const QString &TableBuilder::pick(const QString &chinese, const QString &english) const
{
    return m_language == Language::Chinese ? chinese : english;
}

const QStringList &TableBuilder::pick(const QStringList &chinese, const QStringList &english) const
{
    return m_language == Language::Chinese ? chinese : english;
}
