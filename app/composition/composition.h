#pragma once

#include "app/composition/control_def.h"

// The window's controls, one table per area, in creation order (parents first).
namespace composition
{

ControlTable frame();
ControlTable page1();
ControlTable page2();
ControlTable page3();
ControlTable page4();
ControlTable page5();
ControlTable page6();

// Every table above, in the order the window builds them.
ControlTable all();

} // namespace composition
