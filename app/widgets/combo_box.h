#pragma once

#include <QComboBox>

// A drop-down list that keeps the design's width and still lets its texts be read: the
// open list is as wide as its longest choice, a closed box too narrow for its text shows
// the whole text as its tooltip, and a box may show the end of a long text (a device
// path, whose end names the device) instead of its start.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);

    void setShowsEnd(bool on);
    bool showsEnd() const { return m_showsEnd; }

    // The text the closed box shows: the current text, or its end behind an ellipsis.
    QString shownText() const;
    // Whether the closed box shows less than its whole current text.
    bool textIsCut() const;

    void showPopup() override;

signals:
    // Raised just before the list opens, so that its items can be brought up to date.
    void popupAboutToOpen();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int textRoom() const;

    bool m_showsEnd = false;
};
