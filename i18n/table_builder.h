#pragma once

#include "i18n/language.h"
#include "i18n/text_entry.h"

#include <QString>
#include <QStringList>
#include <span>

// One choice of a list as written in each language.
struct Choice {
    const char16_t *chinese;
    const char16_t *english;
};

// Collects the entries of one language's table. Each call names both languages' texts,
// so the two tables cannot drift apart in which controls they touch or in their order.
// In a run, "%1" in a control name or a text stands for the run's number 1..count.
class TableBuilder
{
public:
    explicit TableBuilder(Language language) : m_language(language) {}

    Language language() const { return m_language; }
    TextTable take() { return std::move(m_entries); }

    void caption(const QString &control, const QString &chinese, const QString &english);
    void captionRun(const QString &control, int count, const QString &chinese,
                    const QString &english);

    // The Set button btn<body> and, unless setOnly, its Read twin btn<body>R.
    void setRead(const QString &body);
    void setReadRun(const QString &body, int count);
    void setOnly(const QString &body);
    void readOnly(const QString &control);

    void choices(const QString &control, const QStringList &chinese, const QStringList &english);
    void choices(const QString &control, std::span<const Choice> list);
    void note(const QString &control, const QStringList &chinese, const QStringList &english);

    void baseFont();
    void noteCharset(const QString &control);
    void redText(const QString &control);
    void buttonFaceBackground(const QString &control);
    void hide(const QString &control);
    void connectButton(const QString &control);
    void idLabel(const QString &control);

private:
    void add(TextKind kind, const QString &control, const QStringList &texts = {}, int charset = 0);
    const QString &pick(const QString &chinese, const QString &english) const;
    const QStringList &pick(const QStringList &chinese, const QStringList &english) const;

    Language m_language;
    TextTable m_entries;
};

// Appends the entries of one area of the window, in the order of the tables.
void addFrameTexts(TableBuilder &table);
void addSystemPageTexts(TableBuilder &table);
void addBasicPageTexts(TableBuilder &table);
void addPageTriggerTexts(TableBuilder &table);
void addLineTriggerTexts(TableBuilder &table);
void addOptionsPageTexts(TableBuilder &table);
void addDebugPageTexts(TableBuilder &table);
