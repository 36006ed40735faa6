/*
 * Drives a whole main window with nobody at the screen and checks that choosing a language
 * rewrites captions, lists, fonts and Qt's own texts while selections stay at their positions. A
 * fresh window on a scripted, closed port is built before each test and destroyed after it, so a
 * choice made in one test does not reach the next. The tests trigger the language menu's actions
 * and then read controls back by name. A new window starts in Chinese, so a test that wants
 * English has to choose it first.
 */
#include "app/app_context.h"
#include "app/language_controller.h"
#include "app/main_window.h"
#include "app/widgets/radio_group.h"
#include "i18n/fonts.h"
#include "i18n/text_tables.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace
{

// Answers every box with its first button and every dialog with nothing.
class QuietUserInterface : public UserInterface
{
public:
    Button messageBox(const QString &, const QString &, Icon, Buttons buttons) override
    {
        // Ok wins whenever it is offered. Otherwise the flag set itself is returned as the button,
        // so a box with one other button gets that button.
        return (buttons & Ok) ? Ok : Button(buttons);
    }
    void messageBoxWithDetails(const QString &, const QString &, Icon, const QStringList &) override
    {
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString askPassword() override { return {}; }
    void showStatusList(const QString &, const QString &, const QStringList &,
                        const QString &) override
    {
    }
    int chooseFromList(const QString &, const QString &, const QStringList &, const QString &,
                       const QString &) override
    {
        // No row has this index, so the caller sees a list closed without a choice, in line with
        // the empty names the file dialogs return.
        return -1;
    }
    void showAbout() override {}
    void deliverPendingEvents() override {}
    void showProgress(const QString &, int, int, bool) override {}
    bool cancelRequested() override { return false; }
    void endProgress() override {}
};

// A failed check prints the name from this list, so the box at fault can be told apart although
// they share one loop.
const QStringList kListsWithFirstChoice{
    u"cbSi0"_s,  u"cbSi1"_s,  u"cbDir"_s,  u"cbAbs"_s,  u"cbPtj1"_s, u"cbPtj2"_s, u"cbPle"_s,
    u"cbLti"_s,  u"cbLtm1"_s, u"cbLtm2"_s, u"cbLtm3"_s, u"cbLtm4"_s, u"cbLtx1"_s, u"cbLtx2"_s,
    u"cbLtx3"_s, u"cbLtx4"_s, u"cbLty1"_s, u"cbLty2"_s, u"cbLty3"_s, u"cbLty4"_s, u"cbRs485Set"_s};

} // namespace

class TstLanguage : public QObject
{
    Q_OBJECT

private:
    // Declared before m_window and therefore destroyed after it: the window is handed this object
    // and must not outlive it. It holds no state, so one instance serves the whole run.
    QuietUserInterface m_ui;
    // Set anew by init and not deleted in this class. The tests touch it only while m_window
    // exists.
    ScriptedPort *m_port = nullptr;
    std::unique_ptr<TForm1> m_window;

    // A missing control ends the whole program through qFatal instead of failing one test, so
    // callers may use the result without a null check.
    template <class T> T *control(const QString &name)
    {
        T *found = m_window->control<T>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    // Tries the kinds of captioned control in turn; the button branch also covers check boxes. Any
    // other kind, and a null object, falls through the casts to the marker text, which then shows
    // up in the failed comparison.
    QString text(const QString &name)
    {
        QObject *object = m_window->context().names.object(name);
        if (auto *button = qobject_cast<QAbstractButton *>(object))
            return button->text();
        if (auto *label = qobject_cast<QLabel *>(object))
            return label->text();
        if (auto *group = qobject_cast<QGroupBox *>(object))
            return group->title();
        return u"<not a captioned control>"_s;
    }

    // The tests check results right after this call without running an event loop, so the switch
    // has to be complete when trigger() returns.
    void chooseLanguage(const QString &item) { control<QAction>(item)->trigger(); }

private slots:
    void init()
    {
        // The port list is filled before the window is built, so the window can already find it
        // while it starts. The port itself stays closed; a test that needs it open calls open().
        m_port = new ScriptedPort;
        m_port->ports = {u"/dev/ttyFAKE0"_s};
        m_window = std::make_unique<TForm1>(m_ui, m_port);
    }

    // Resetting an empty pointer does nothing, so a test may destroy the window itself beforehand.
    void cleanup() { m_window.reset(); }

    // Qt's own parts, a standard button and the file dialog's labels, speak the window's
    // language: the texts of Qt's Traditional Chinese catalogue while Chinese is selected,
    // Qt's English ones otherwise; and once the window is gone, English again.
    void qtOwnTextsFollowTheWindow()
    {
        // Loaded but not installed: it supplies the expected texts without changing what the
        // widgets show.
        QTranslator catalogue;
        QVERIFY2(catalogue.load(u"qt_zh_TW"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
                 "Qt's catalogue qt_zh_TW (qt6-translations-l10n) is installed");
        struct Shown {
            QString cancel;
            QString lookIn;
            bool operator==(const Shown &) const = default;
        };
        const Shown chinese{catalogue.translate("QPlatformTheme", "Cancel"),
                            catalogue.translate("QFileDialog", "Look in:")};
        const Shown english{u"Cancel"_s, u"Look in:"_s};
        QVERIFY(chinese.cancel != english.cancel && chinese.lookIn != english.lookIn);
        // A catalogue without these entries yields empty strings, which differ from the English
        // ones and would pass the check above.
        QVERIFY(!chinese.cancel.isEmpty() && !chinese.lookIn.isEmpty());
        // Builds both widgets anew on each call, so their texts come from the translators
        // installed at that moment and not from an earlier language.
        const auto shown = [] {
            QDialogButtonBox buttons(QDialogButtonBox::Cancel);
            QFileDialog dialog;
            // The label searched for below belongs to Qt's own dialog; a native dialog would not
            // show it.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            const auto *lookIn = dialog.findChild<QLabel *>(u"lookInLabel"_s);
            // A label that is not found gives an empty string, which matches neither expected set,
            // so the comparison fails instead of crashing.
            return Shown{buttons.button(QDialogButtonBox::Cancel)->text(),
                         lookIn ? lookIn->text() : QString()};
        };
        QVERIFY(shown() == chinese);
        chooseLanguage(u"mmEnglish"_s);
        QVERIFY(shown() == english);
        chooseLanguage(u"mmChinese"_s);
        QVERIFY(shown() == chinese);
        m_window.reset();
        QVERIFY(shown() == english);
    }

    // Both tables are walked because an entry may be wrong in just one of them. BaseFont entries
    // are not looked up as controls.
    void everyNamedControlExists()
    {
        for (Language language : {Language::Chinese, Language::English}) {
            for (const TextEntry &entry : textTable(language)) {
                if (entry.kind == TextKind::BaseFont)
                    continue;
                QVERIFY2(m_window->context().names.contains(entry.control),
                         qPrintable(entry.control));
            }
        }
    }

    void startShowsChineseWithFirstChoices()
    {
        QVERIFY(control<QAction>(u"mmChinese"_s)->isChecked());
        QVERIFY(!control<QAction>(u"mmEnglish"_s)->isChecked());
        QCOMPARE(text(u"btnComport"_s), u"連線"_s);
        QCOMPARE(text(u"gbVer"_s), u"版本"_s);
        QCOMPARE(control<QAction>(u"mmLanguage"_s)->text(), u"語言(&L)"_s);
        auto *pages = control<QTabWidget>(u"pcControl"_s);
        // A page's title is held by the tab widget, so the page is found by name first and its
        // index then leads to the title.
        QCOMPARE(pages->tabText(pages->indexOf(control<QWidget>(u"tsPage5"_s))), u"進階"_s);
        for (const QString &name : kListsWithFirstChoice)
            QVERIFY2(control<QComboBox>(name)->currentIndex() == 0, qPrintable(name));
        QCOMPARE(control<QComboBox>(u"cbLtm1"_s)->count(), 10);
        QCOMPARE(control<RadioGroup>(u"rgPtm"_s)->itemIndex(), 0);
        QCOMPARE(control<RadioGroup>(u"rgPtm"_s)->items().value(0), u"Page-Trigger Table"_s);
        QCOMPARE(control<RadioGroup>(u"rgPageTriggerTableSelect"_s)->itemIndex(), 0);
        QVERIFY(!m_window->state().ptmUpdating);
        QCOMPARE(m_window->state().idLabelPrefix, u"目前選擇的ID為："_s);
        // isHidden reports a hide on the group itself; isVisible would also be false merely
        // because the window around it is not shown.
        QVERIFY(control<QGroupBox>(u"gbPageTable3"_s)->isHidden());
        QVERIFY(control<QGroupBox>(u"gbLineTrigger2"_s)->isHidden());
    }

    void switchKeepsSelectionsByPosition()
    {
        // The same position is set in two lists whose English entries differ, "First output"
        // against "1st output", so a mix-up of the lists would be noticed below.
        control<QComboBox>(u"cbLtm2"_s)->setCurrentIndex(3);
        control<QComboBox>(u"cbLtm3"_s)->setCurrentIndex(3);
        control<QComboBox>(u"cbPtj2"_s)->setCurrentIndex(49);
        // Index 10 reads "11th." in English and "11" in Chinese: the selection has to be carried
        // over by position, since its text is not found in the other list.
        control<QComboBox>(u"cbLty1"_s)->setCurrentIndex(10);
        control<RadioGroup>(u"rgPageTriggerTableSelect"_s)->setItemIndex(2);

        chooseLanguage(u"mmEnglish"_s);
        QVERIFY(control<QAction>(u"mmEnglish"_s)->isChecked());
        QVERIFY(!control<QAction>(u"mmChinese"_s)->isChecked());
        QCOMPARE(control<QComboBox>(u"cbLtm2"_s)->currentText(),
                 u"3 : First output from one out of three"_s);
        QCOMPARE(control<QComboBox>(u"cbLtm3"_s)->currentText(),
                 u"3 : 1st output from one out of three"_s);
        QCOMPARE(control<QComboBox>(u"cbPtj2"_s)->currentText(), u"50"_s);
        QCOMPARE(control<QComboBox>(u"cbLty1"_s)->currentText(), u"11th."_s);
        QCOMPARE(control<RadioGroup>(u"rgPageTriggerTableSelect"_s)->itemIndex(), 2);
        QCOMPARE(text(u"btnRs485Set"_s), u"Setting"_s);
        QCOMPARE(text(u"btnSi0R"_s), u"Read"_s);
        QCOMPARE(text(u"cbO1EngineerTest"_s), u"Endable"_s);

        chooseLanguage(u"mmChinese"_s);
        QCOMPARE(control<QComboBox>(u"cbLtm3"_s)->currentText(), u"3 : 三取一的第1輸出"_s);
        QCOMPARE(control<QComboBox>(u"cbLty1"_s)->currentText(), u"11"_s);
        // After two switches the count still fits one set of entries, so the lists are replaced
        // and not appended to.
        QCOMPARE(control<QComboBox>(u"cbLty1"_s)->count(), 31);
        QCOMPARE(text(u"btnSi0R"_s), u"讀回"_s);
    }

    void choosingTheCurrentLanguageAgainChangesNothingElse()
    {
        control<QComboBox>(u"cbSi1"_s)->setCurrentIndex(4);
        control<QComboBox>(u"cbRs485Set"_s)->setCurrentIndex(6);
        auto *version = control<QLineEdit>(u"edtVer"_s);
        // Choosing a language writes the bare caption back even when the language stays the same,
        // so the version after the colon is gone after the first round.
        version->setText(u"版本:V0.2.5"_s);
        for (int round = 0; round < 2; ++round) {
            chooseLanguage(u"mmChinese"_s);
            // Triggering a checkable action normally toggles it, so choosing the checked language
            // again could clear its mark.
            QVERIFY(control<QAction>(u"mmChinese"_s)->isChecked());
            QVERIFY(!control<QAction>(u"mmEnglish"_s)->isChecked());
            QCOMPARE(control<QComboBox>(u"cbSi1"_s)->currentIndex(), 4);
            QCOMPARE(control<QComboBox>(u"cbSi1"_s)->count(), 5);
            QCOMPARE(control<QComboBox>(u"cbRs485Set"_s)->currentText(), u"7"_s);
            QCOMPARE(version->text(), u"版本:"_s);
        }
    }

    void ptModeIsRebuiltWithoutWritingTheMode()
    {
        auto *mode = control<RadioGroup>(u"rgPtm"_s);
        mode->setItemIndex(1);
        m_port->open(9600);
        m_window->state().profileIndex = 5;
        // Cleared after the mode is set and the port opened, so that only bytes caused by the
        // language switch are counted.
        m_port->written.clear();

        QList<bool> guardSeen;
        // Connected after setItemIndex(1), so the list records only the switch: exactly one click,
        // seen with ptmUpdating true. That flag is how a rebuild can be told from a user's choice;
        // it must be false again afterwards.
        connect(mode, &RadioGroup::clicked, this,
                [&] { guardSeen << m_window->state().ptmUpdating; });
        chooseLanguage(u"mmEnglish"_s);

        QCOMPARE(mode->itemIndex(), 1);
        QCOMPARE(mode->items(), (QStringList{u"Page-Trigger Table"_s, u"Single position"_s}));
        QCOMPARE(guardSeen, QList<bool>{true});
        QVERIFY(!m_window->state().ptmUpdating);
        QCOMPARE(m_port->written, QList<QByteArray>());
    }

    void connectButtonFollowsPortAndLanguage()
    {
        // Opened directly and not through the window's button, so the caption is compared only
        // after a switch, which has to take the port's state into account.
        m_port->open(9600);
        chooseLanguage(u"mmEnglish"_s);
        QCOMPARE(text(u"btnComport"_s), u"Disconnect"_s);
        chooseLanguage(u"mmChinese"_s);
        QCOMPARE(text(u"btnComport"_s), u"取消連線"_s);
        m_port->close();
        chooseLanguage(u"mmEnglish"_s);
        QCOMPARE(text(u"btnComport"_s), u"Connect"_s);
    }

    void idLabelShowsPrefixAndBusId()
    {
        chooseLanguage(u"mmEnglish"_s);
        QCOMPARE(text(u"labRs485Set"_s), u"Current selected-ID：1"_s);
        // Changes the ID on the link alone; the label is compared after the next switch, which
        // joins the prefix and the current ID, here 4.
        m_window->link().setRs485Id(4);
        chooseLanguage(u"mmChinese"_s);
        QCOMPARE(m_window->state().idLabelPrefix, u"目前選擇的ID為："_s);
        QCOMPARE(text(u"labRs485Set"_s), u"目前選擇的ID為：4"_s);
    }

    void notesColoursFontsAndHiddenGroups()
    {
        // The group already starts hidden, so it is shown first to prove that the switch hides it.
        control<QGroupBox>(u"gbPageTable3"_s)->show();
        chooseLanguage(u"mmEnglish"_s);
        QVERIFY(control<QGroupBox>(u"gbPageTable3"_s)->isHidden());

        auto *note = control<QPlainTextEdit>(u"memOd"_s);
        QVERIFY(note->toPlainText().startsWith(u"When two parameters are both zero"_s));
        QVERIFY(note->toPlainText().endsWith(
            u"capture delay. \nPlease set up the parameter carefully."_s));
        QCOMPARE(note->property("charset").toInt(), 1);
        QCOMPARE(note->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(control<QLabel>(u"labSave"_s)->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
        // Windows draws the small texts with the outline twin of the design's bitmap face.
        QCOMPARE(m_window->font().family(), thisFontSystem() == FontSystem::Windows
                                                ? u"Microsoft Sans Serif"_s
                                                : u"MS Sans Serif"_s);
        // In English the tab widget keeps a family of its own, different from the one the window
        // uses.
        QCOMPARE(control<QTabWidget>(u"pcControl"_s)->font().family(), u"標楷體"_s);

        chooseLanguage(u"mmChinese"_s);
        QCOMPARE(note->document()->blockCount(), 4);
        QCOMPARE(note->document()->firstBlock().text(),
                 u"兩個參數皆為0時，PT脈波期間同時可能產生LT脈波；"_s);
        QCOMPARE(note->property("charset").toInt(), 136);
        QCOMPARE(m_window->font().family(), u"標楷體"_s);
    }
};

VARO_TEST_MAIN(TstLanguage)
#include "tst_language.moc"
