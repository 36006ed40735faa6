#pragma once

#include <QString>
#include <functional>

// Where the window shows itself: a Unix system needs a display server, Windows has its
// desktop whenever a program runs in a user's session.
enum class WindowSystem { Unix, Windows };

constexpr WindowSystem thisWindowSystem()
{
#ifdef Q_OS_WIN
    return WindowSystem::Windows;
#else
    return WindowSystem::Unix;
#endif
}

// Whether the window can be shown: on Unix an X or Wayland display, or a platform chosen
// with QT_QPA_PLATFORM (offscreen, say), as the environment tells through variable.
bool hasDisplay(WindowSystem system, const std::function<QString(const char *)> &variable);
