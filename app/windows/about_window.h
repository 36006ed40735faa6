#pragma once

#include <QDialog>

// The about box: the program's picture, name and contact lines.
class TfrmAboutKor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAboutKor(QWidget *parent = nullptr);
};
