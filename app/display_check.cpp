/*
 * Answers for Windows without consulting the environment; on Unix one non-empty variable out of
 * three is enough.
 */
#include "app/display_check.h"

bool hasDisplay(WindowSystem system, const std::function<QString(const char *)> &variable)
{
    if (system == WindowSystem::Windows)
        return true;
    return !variable("DISPLAY").isEmpty() || !variable("WAYLAND_DISPLAY").isEmpty() ||
           !variable("QT_QPA_PLATFORM").isEmpty();
}
