#pragma once

#include <QString>

// The folder holding the built programs, as ctest passes it in VARO_BIN_DIR.
inline QString testBinDir()
{
    return QString::fromLocal8Bit(qgetenv("VARO_BIN_DIR"));
}
