#pragma once

#include "app/composition/control_def.h"

class NameRegistry;
class QWidget;
class TrafficLog;

// Creates the controls of a table under the client widget, each at its design place,
// named and registered.
class ControlBuilder
{
public:
    ControlBuilder(QWidget *client, NameRegistry &names, TrafficLog &log);

    void build(const ControlTable &table);

private:
    QWidget *create(const ControlDef &def, QWidget *parent);
    void applyLook(QWidget *widget, const ControlDef &def);

    QWidget *m_client;
    NameRegistry &m_names;
    TrafficLog &m_log;
};
