#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A titled box of radio buttons addressed by item index, as the handlers expect of a
// radio group: setting an index below -1 selects nothing, past the last item selects
// the last one, and clicked() follows every change to a selected item, whether the
// user or the program made it.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    // Replaces the choices; a selected index past the new end moves to the last item,
    // without a click, as it does when the list shrinks.
    void setItems(const QStringList &items);
    void clearItems() { setItems({}); }
    void addItem(const QString &item);

    int itemIndex() const { return m_index; }
    void setItemIndex(int index);

    QRadioButton *button(int index) const { return m_buttons.value(index); }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildButtons();
    void placeButtons();
    QString wrappedItem(QRadioButton *button, const QString &item) const;
    void showIndex();
    void onButtonToggled(int index, bool on);

    QStringList m_items;
    QList<QRadioButton *> m_buttons;
    QButtonGroup *m_group;
    int m_index = -1;
    bool m_updating = false;
};
