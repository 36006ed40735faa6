/*
 * Opens files by UTF-8 name on Windows and elsewhere.
 */
#include "files.h"

namespace varosim
{

std::filesystem::path utf8Path(const std::string &name)
{
    // The char8_t string makes the path constructor read the bytes as UTF-8 and not in the
    // system's narrow encoding.
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t *>(name.data()), name.size()));
}

std::FILE *openFile(const std::string &name, const char *mode)
{
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(utf8Path(name).c_str(), wideMode.c_str());
#else
    return std::fopen(name.c_str(), mode);
#endif
}

} // namespace varosim
