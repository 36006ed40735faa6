#pragma once

// A window program on Windows has no console of its own: what it prints for --help,
// --version and --set-debug-password goes to the console of the program that started it
// (cmd, PowerShell), and --set-debug-password reads its code there. Standard streams that
// are a pipe or a file already are left alone. Does nothing on other systems.
void useParentConsole();
