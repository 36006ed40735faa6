#include "app/language_controller.h"

#include "app/app_context.h"
#include "app/composition/fonts.h"
#include "app/widgets/label_fit.h"
#include "app/widgets/radio_group.h"
#include "i18n/fonts.h"
#include "i18n/text_tables.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QTranslator>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// Qt chooses fonts by family and script, not by a Windows character set; the number is
// kept on the control so that whoever cares can still read what the table asked for.
constexpr char kCharsetProperty[] = "charset";

QTabWidget *tabWidgetOf(QWidget *page)
{
    for (QObject *parent = page->parent(); parent; parent = parent->parent()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(parent))
            return tabs;
    }
    return nullptr;
}

void setCaption(QObject *control, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
        fitLabelToText(label);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setText(text);
    else if (auto *menu = qobject_cast<QMenu *>(control))
        menu->setTitle(text);
    else if (auto *page = qobject_cast<QWidget *>(control)) {
        // A tab page: the caption belongs to its tab. The page keeps it too, for a tab
        // that is taken out of the page control and put back later.
        page->setWindowTitle(text);
        if (QTabWidget *tabs = tabWidgetOf(page)) {
            const int index = tabs->indexOf(page);
            if (index >= 0)
                tabs->setTabText(index, text);
        }
    }
}

void setNoteLines(QObject *control, const QStringList &lines)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->clear();
        for (const QString &line : lines)
            plain->appendPlainText(line);
        // Adding lines leaves the view at the last one; a note is read from its first.
        plain->moveCursor(QTextCursor::Start);
        plain->verticalScrollBar()->setValue(0);
    } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
        rich->setPlainText(lines.join(u'\n'));
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(lines.join(u'\n'));
        fitLabelToText(label);
    }
}

void setRedText(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::Text, Qt::red);
    widget->setPalette(palette);
}

void setButtonFaceBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    const QColor face = palette.color(QPalette::Button);
    palette.setColor(QPalette::Base, face);
    palette.setColor(QPalette::Window, face);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setBaseFont(QWidget *window, const TextEntry &entry)
{
    const QString family = entry.texts.value(0);
    // Only the family changes: the size stays, and controls with a font of their own
    // keep it, because an explicitly set family is not inherited over.
    QFont font = window->font();
    font.setFamilies(fontFamilies(family));
    fonts::keepDesignWidths(font);
    window->setFont(font);
    window->setProperty(kCharsetProperty, entry.charset);
}

// Clears the PT-mode guard however the rebuild ends.
class PtmUpdatingScope
{
public:
    explicit PtmUpdatingScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~PtmUpdatingScope() { m_flag = false; }
    PtmUpdatingScope(const PtmUpdatingScope &) = delete;
    PtmUpdatingScope &operator=(const PtmUpdatingScope &) = delete;

private:
    bool &m_flag;
};

} // namespace

LanguageController::LanguageController(AppContext &context) : m_ctx(context) {}

LanguageController::~LanguageController() = default;

void LanguageController::applyLanguage()
{
    auto *english = m_ctx.names.get<QAction>(u"mmEnglish"_s);
    auto *chinese = m_ctx.names.get<QAction>(u"mmChinese"_s);
    if (english && english->isChecked())
        applyEnglishTexts();
    if (chinese && chinese->isChecked())
        applyChineseTexts();
    followWithQtTexts(currentLanguage());
}

void LanguageController::followWithQtTexts(Language language)
{
    const bool chinese = language == Language::Chinese;
    if (chinese && !m_qtChinese && !m_qtChineseMissing) {
        auto catalogue = std::make_unique<QTranslator>();
        if (catalogue->load(u"qt_zh_TW"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            m_qtChinese = std::move(catalogue);
        } else {
            m_qtChineseMissing = true;
            qWarning("Qt's Traditional Chinese catalogue qt_zh_TW is not installed; Qt's own "
                     "dialogs stay in English");
        }
    }
    if (!m_qtChinese || chinese == m_qtChineseInstalled)
        return;
    if (chinese)
        QCoreApplication::installTranslator(m_qtChinese.get());
    else
        QCoreApplication::removeTranslator(m_qtChinese.get());
    m_qtChineseInstalled = chinese;
}

void LanguageController::applyChineseTexts()
{
    applyTable(Language::Chinese);
}

void LanguageController::applyEnglishTexts()
{
    applyTable(Language::English);
}

void LanguageController::mmLanguageClick(QAction *sender)
{
    auto *english = m_ctx.names.get<QAction>(u"mmEnglish"_s);
    auto *chinese = m_ctx.names.get<QAction>(u"mmChinese"_s);
    if (sender && sender == chinese) {
        english->setChecked(false);
        chinese->setChecked(true);
    }
    if (sender && sender == english) {
        english->setChecked(true);
        chinese->setChecked(false);
    }
    applyLanguage();
}

Language LanguageController::currentLanguage() const
{
    auto *english = m_ctx.names.get<QAction>(u"mmEnglish"_s);
    auto *chinese = m_ctx.names.get<QAction>(u"mmChinese"_s);
    const bool englishOnly = english && english->isChecked() && !(chinese && chinese->isChecked());
    return englishOnly ? Language::English : Language::Chinese;
}

void LanguageController::applyTable(Language language)
{
    for (const TextEntry &entry : textTable(language)) {
        if (entry.kind == TextKind::BaseFont) {
            if (m_ctx.window)
                setBaseFont(m_ctx.window, entry);
            continue;
        }
        QObject *control = m_ctx.names.object(entry.control);
        if (!control) {
            qWarning("text table names an unknown control: %s", qPrintable(entry.control));
            continue;
        }
        applyEntry(entry, control);
    }
}

void LanguageController::applyCaption(const QString &control)
{
    QObject *target = m_ctx.names.object(control);
    if (!target)
        return;
    for (const TextEntry &entry : textTable(currentLanguage())) {
        if (entry.kind == TextKind::Caption && entry.control == control)
            applyEntry(entry, target);
    }
}

void LanguageController::applyEntry(const TextEntry &entry, QObject *control)
{
    auto *widget = qobject_cast<QWidget *>(control);
    switch (entry.kind) {
    case TextKind::Caption:
        setCaption(control, entry.texts.value(0));
        break;
    case TextKind::Choices:
        rebuildChoices(entry, control);
        break;
    case TextKind::Note:
        setNoteLines(control, entry.texts);
        break;
    case TextKind::BaseFont:
        break;
    case TextKind::NoteCharset:
        control->setProperty(kCharsetProperty, entry.charset);
        break;
    case TextKind::RedText:
        if (widget)
            setRedText(widget);
        break;
    case TextKind::ButtonFaceBackground:
        if (widget)
            setButtonFaceBackground(widget);
        break;
    case TextKind::Hidden:
        if (widget)
            widget->hide();
        break;
    case TextKind::ConnectCaption:
        setCaption(control, entry.texts.value(m_ctx.link.connected() ? 1 : 0));
        break;
    case TextKind::IdLabel:
        m_ctx.state.idLabelPrefix = entry.texts.value(0);
        setCaption(control, m_ctx.state.idLabelPrefix + QString::number(m_ctx.link.rs485Id()));
        break;
    }
}

// A rebuilt list keeps the selected index, so a choice survives a language switch by
// position; a list left without a selection ends on its first choice.
void LanguageController::rebuildChoices(const TextEntry &entry, QObject *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Nothing listens to a program change of a drop-down list; the blocker keeps the
        // intermediate states of the rebuild from reaching anyone who starts to.
        const QSignalBlocker blocker(combo);
        const int previous = combo->currentIndex();
        combo->clear();
        combo->addItems(entry.texts);
        combo->setCurrentIndex(previous);
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
        return;
    }
    auto *group = qobject_cast<RadioGroup *>(control);
    if (!group)
        return;
    // Selecting an item runs the group's selection handler; for the PT mode that must
    // only switch the page groups, never write the mode to the device.
    std::optional<PtmUpdatingScope> guard;
    if (entry.control == u"rgPtm"_s)
        guard.emplace(m_ctx.state.ptmUpdating);
    const int previous = group->itemIndex();
    group->clearItems();
    group->setItems(entry.texts);
    group->setItemIndex(previous);
    if (group->itemIndex() < 0)
        group->setItemIndex(0);
}
