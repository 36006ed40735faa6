/*
 * Keeps the units' flash images and the speed index in a text file of "speed" and "unit" lines,
 * the latter followed by that unit's settings. load() replays those settings as commands on a
 * scratch unit and copies the outcome to the real one; save() writes the same form back. Sections
 * for units that are not simulated wait in foreign_ between the two, so load() has to run before
 * save() or they are lost from the file.
 */
#include "flash.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "files.h"
#include "parameters.h"
#include "speeds.h"

namespace varosim
{

FlashFile::FlashFile(std::string path, Transcript &transcript)
    : path_(std::move(path)), transcript_(transcript)
{
}

void FlashFile::load(std::vector<Unit> &units, Commands &commands)
{
    // Done before the file is looked at, so a unit without a section, or a run without a file, has
    // factory defaults.
    for (auto &u : units) {
        u.cur = factorySnapshot();
        u.flash = u.cur;
    }
    if (path_.empty())
        return;
    std::ifstream in(utf8Path(path_));
    if (!in) {
        transcript_.line("# flash file " + path_ + " absent: factory defaults");
        return;
    }
    Unit *target = nullptr;
    Unit scratch;
    int foreignId = -1;
    // Closes the section being read. Commands change the scratch unit's cur, and that becomes the
    // target's flash image.
    auto finish = [&]() {
        if (target)
            target->flash = scratch.cur;
        target = nullptr;
        foreignId = -1;
    };
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        line = trimRight(line);
        if (line.empty() || line[0] == '#' || line.rfind("varo-sim-flash", 0) == 0)
            continue;
        const Args tok = splitBlanks(line);
        if (tok[0] == "speed" && tok.size() == 2) {
            if (const auto k = parseInt(tok[1], 0, kSpeedCount - 1))
                speed_ = static_cast<int>(*k);
            continue;
        }
        if (tok[0] == "unit" && tok.size() == 2) {
            finish();
            const auto id = parseInt(tok[1], 0, 99999999);
            if (!id) {
                // finish() has cleared both target and foreignId, so the lines under a bad unit
                // line are skipped up to the next unit.
                std::fprintf(stderr, "varo-sim: %s:%d: bad unit line\n", path_.c_str(), lineNo);
                continue;
            }
            for (auto &u : units)
                if (u.id == *id)
                    target = &u;
            if (target) {
                // A fresh scratch unit gives factory values to parameters the section leaves out;
                // if a unit has two sections, the last one counts.
                scratch = Unit{};
                scratch.id = target->id;
                scratch.cur = factorySnapshot();
            } else {
                foreignId = static_cast<int>(*id);
                // A repeated section replaces the earlier one here too.
                foreign_[foreignId].clear();
            }
            continue;
        }
        if (foreignId >= 0) {
            foreign_[foreignId].push_back(line);
            continue;
        }
        if (!target)
            continue;
        const Args args(tok.begin() + 1, tok.end());
        const ParamDef *d = findParam(tok[0]);
        // Apart from ptc and ptw, just stored parameters are carried out. Other lines get "ERR"
        // without reaching commands, so the file cannot run, say, a speed change.
        const bool storable = tok[0] == "ptc" || tok[0] == "ptw" || (d && isStored(*d));
        const Reply r = storable ? commands.execute(scratch, tok[0], args) : Reply{{"ERR"}, -1};
        if (r.lines.empty() || r.lines[0] != "OK")
            std::fprintf(stderr, "varo-sim: %s:%d: ignored line '%s'\n", path_.c_str(), lineNo,
                         line.c_str());
    }
    finish();
    for (auto &u : units)
        u.cur = u.flash; // power-up: parameters in use come from flash
    transcript_.line("# flash image loaded from " + path_);
}

void FlashFile::save(const std::vector<Unit> &units)
{
    if (path_.empty())
        return;
    std::string text = "varo-sim-flash 1\n";
    if (speed_ >= 0)
        text += "speed " + std::to_string(speed_) + "\n";
    for (const auto &u : units) {
        text += "unit " + std::to_string(u.id) + "\n";
        for (const auto &l : dumpSnapshot(u.flash))
            text += l + "\n";
    }
    for (const auto &[id, lines] : foreign_) {
        text += "unit " + std::to_string(id) + "\n";
        for (const auto &l : lines)
            text += l + "\n";
    }
    // The text goes to a second file first, so a failed write leaves the old image in place.
    const std::string tmp = path_ + ".tmp";
    FILE *f = openFile(tmp, "wb");
    if (!f) {
        transcript_.line("# flash file " + path_ + " not written: " + std::strerror(errno));
        return;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // std::filesystem replaces an existing file on every system (std::rename does not on
    // Windows).
    std::error_code renamed;
    // fclose() stands first in the test so that the file is closed even after a short write, and
    // before the rename. It can also report an error in data still buffered.
    if (std::fclose(f) != 0 || !ok)
        transcript_.line("# flash file " + path_ + " not written");
    else if (std::filesystem::rename(utf8Path(tmp), utf8Path(path_), renamed); renamed)
        transcript_.line("# flash file " + path_ + " not written");
}

} // namespace varosim
