#pragma once

#include "ptable/table_picture.h"

#include <QWidget>

class QPlainTextEdit;

// A narrow picture of the trigger table that an editor holds: its positions as ticks along
// a vertical axis, lowest at the bottom, the lowest and highest written at the ends, ticks
// out of ascending order or repeated in red, and the count of lines that are not positions
// in red below. It follows the editor as the user types and is hidden while it is.
class TablePictureStrip : public QWidget
{
    Q_OBJECT
public:
    TablePictureStrip(QPlainTextEdit *editor, QWidget *parent = nullptr);

    // The picture of the editor's lines as they stand.
    const TablePicture &picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QPlainTextEdit *m_editor;
    // Drawn anew when next looked at: a synchronisation fills the editor many times
    // before the window is painted once.
    mutable TablePicture m_picture;
    mutable bool m_stale = true;
};
