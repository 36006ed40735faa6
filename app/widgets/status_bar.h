#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// A status bar of fixed-width text panels that reports double clicks anywhere on it.
class StatusBar : public QWidget
{
    Q_OBJECT
public:
    StatusBar(const QList<int> &panelWidths, QWidget *parent = nullptr);

    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLabel *> m_panels;
};
