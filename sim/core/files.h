#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace varosim
{

// File names arrive as UTF-8 (the command line, a test's temporary folder); Windows opens
// them only through its wide-character calls.
std::filesystem::path utf8Path(const std::string &name);
// std::fopen for a UTF-8 name.
std::FILE *openFile(const std::string &name, const char *mode);

} // namespace varosim
