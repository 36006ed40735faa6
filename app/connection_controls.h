#pragma once

#include <QString>
#include <QStringList>

// The device controls that are enabled exactly while the port is open: the parameter
// rows' Set and Read buttons the control map marks so, the combined X and Y buttons, and
// the controls of the pages that act on a connected device. Controls not listed keep their
// enabled state whatever the connection.
const QStringList &connectionControls();

// The engineering-test boxes among them: when the port closes, a ticked box is cleared
// right before its own enabled state is set, which ends that test mode.
bool isEngineeringTestBox(const QString &name);
