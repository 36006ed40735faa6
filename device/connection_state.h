#pragma once

#include <QString>
#include <QStringView>
#include <span>

// The device controls that are enabled exactly while the port is open, in the order
// they are switched. Controls not listed keep their enabled state whatever the connection.
std::span<const QStringView> connectionControls();

// The engineering-test boxes among them: when the port closes, a ticked box is cleared
// right before its own enabled state is set, which ends that test mode.
bool isEngineeringTestBox(QStringView name);

// The RS485 ID label: the language's prefix followed by the bus ID in decimal.
QString busIdLabel(const QString &prefix, int busId);
