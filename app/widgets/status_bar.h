#pragma once

#include <QList>
#include <QWidget>

class StatusPanel;

// A status bar of fixed-width text panels that reports double clicks anywhere on it. A
// text longer than the visible part of its panel is cut with "…" there and shown whole in
// the panel's tooltip.
class StatusBar : public QWidget
{
    Q_OBJECT
public:
    StatusBar(const QList<int> &panelWidths, QWidget *parent = nullptr);

    int panelCount() const { return int(m_panels.size()); }
    // The whole text, however much of it the panel shows.
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<StatusPanel *> m_panels;
};
