#pragma once

#include <QStringList>

// The program's arguments as the user typed them, the program's name first. Windows hands
// a program its command line in UTF-16 and argv in the ANSI code page, which cannot hold
// every name (C:\Users\王小明 outside a Chinese code page); elsewhere argv is in the
// locale's encoding.
QStringList programArguments(int argc, char **argv);
