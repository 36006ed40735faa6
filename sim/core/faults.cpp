#include "faults.h"

#include "text.h"

#include <optional>

namespace varosim
{

namespace
{

// A fault's value as the setting gave it: none ("silence"), or the text after '='.
struct Setting {
    std::string name;
    std::string value;
    bool hasValue = false;
};

using Effect = bool (*)(const Setting &setting, Faults &f, std::string &err);

// One row a fault: its name, its lines of --help, and what setting it does.
struct FaultKind {
    const char *name;
    const char *help;
    Effect effect;
};

bool takesNoValue(const Setting &s, std::string &err)
{
    if (s.hasValue)
        err = "fault '" + s.name + "' takes no value";
    return !s.hasValue;
}

// A fault that takes no value and switches a flag on.
bool flag(const Setting &s, bool &on, std::string &err)
{
    if (!takesNoValue(s, err))
        return false;
    on = true;
    return true;
}

bool mnemonic(const Setting &s, std::string &err, const char *usage)
{
    if (s.value.empty() || s.value.find(' ') != std::string::npos) {
        err = std::string(usage) + " needs a mnemonic";
        return false;
    }
    return true;
}

std::optional<long> number(const Setting &s, long low, long high, std::string &err,
                           const char *message)
{
    const auto v = parseInt(s.value, low, high);
    if (!v)
        err = message;
    return v;
}

// refuse-nth=MNE:N and reply-nth=MNE:N:TEXT.
bool setNth(const Setting &s, Faults &f, std::string &err)
{
    const bool refuse = s.name == "refuse-nth";
    const auto colon = s.value.find(':');
    std::string count = colon == std::string::npos ? std::string() : s.value.substr(colon + 1);
    std::string text = "ERR";
    if (!refuse) {
        const auto textColon = count.find(':');
        text = textColon == std::string::npos ? std::string() : count.substr(textColon + 1);
        count = textColon == std::string::npos ? std::string() : count.substr(0, textColon);
    }
    const auto n = parseInt(count, 1, kI32Max);
    if (colon == std::string::npos || colon == 0 || !n) {
        err = refuse ? "refuse-nth=MNE:N needs a mnemonic and N >= 1"
                     : "reply-nth=MNE:N:TEXT needs a mnemonic, N >= 1 and a colon";
        return false;
    }
    Faults::Nth nth;
    nth.n = *n;
    nth.text = text;
    f.nth[s.value.substr(0, colon)] = nth;
    return true;
}

// In the order --help lists them.
const FaultKind kFaultKinds[] = {
    {"silence", "  silence            no replies at all (commands are still carried out)\n",
     [](const Setting &s, Faults &f, std::string &err) { return flag(s, f.silence, err); }},
    {"refuse", "  refuse=MNE         answer \"ERR\" to mnemonic MNE (not carried out)\n",
     [](const Setting &s, Faults &f, std::string &err) {
         if (!mnemonic(s, err, "refuse=MNE"))
             return false;
         f.refuse.insert(s.value);
         return true;
     }},
    {"reply", "  reply=MNE:TEXT     answer TEXT to mnemonic MNE (not carried out)\n",
     [](const Setting &s, Faults &f, std::string &err) {
         const auto colon = s.value.find(':');
         if (colon == std::string::npos || colon == 0) {
             err = "reply=MNE:TEXT needs a mnemonic and a colon";
             return false;
         }
         f.replyOverride[s.value.substr(0, colon)] = s.value.substr(colon + 1);
         return true;
     }},
    {"mute", "  mute=MNE           no reply to mnemonic MNE (still carried out; repeatable)\n",
     [](const Setting &s, Faults &f, std::string &err) {
         if (!mnemonic(s, err, "mute=MNE"))
             return false;
         f.mute.insert(s.value);
         return true;
     }},
    {"refuse-nth",
     "  refuse-nth=MNE:N   answer \"ERR\" to the Nth command MNE only (counted from when\n"
     "                     the fault is set; not carried out), e.g. refuse-nth=ptw:3\n",
     setNth},
    {"reply-nth",
     "  reply-nth=MNE:N:TEXT  answer TEXT to the Nth command MNE only (not carried\n"
     "                     out), e.g. reply-nth=ptg:3:RS485 Timeout\n",
     setNth},
    {"cut-listing",
     "  cut-listing=N      a ptr listing stops after its first N entries, without\n"
     "                     \"The End!\" or \"No Data!\"\n",
     [](const Setting &s, Faults &f, std::string &err) {
         const auto v = number(s, 0, kI32Max, err, "cut-listing=N needs N >= 0");
         if (v)
             f.cutListing = *v;
         return v.has_value();
     }},
    {"no-eol", "  no-eol             replies without line end\n",
     [](const Setting &s, Faults &f, std::string &err) {
         if (!takesNoValue(s, err))
             return false;
         f.noEol = true;
         f.crOnly = false;
         return true;
     }},
    {"cr-only", "  cr-only            replies end with CR alone\n",
     [](const Setting &s, Faults &f, std::string &err) {
         if (!takesNoValue(s, err))
             return false;
         f.crOnly = true;
         f.noEol = false;
         return true;
     }},
    {"garbage",
     "  garbage            replies are random bytes (no CR/LF inside), then the line end\n",
     [](const Setting &s, Faults &f, std::string &err) { return flag(s, f.garbage, err); }},
    {"slow", "  slow=US            US microseconds between the bytes of a reply\n",
     [](const Setting &s, Faults &f, std::string &err) {
         const auto v = number(s, 0, 60000000, err, "slow=US needs microseconds 0..60000000");
         if (v)
             f.slowUs = *v;
         return v.has_value();
     }},
    {"endless",
     "  endless            any command is answered by an endless byte stream without\n"
     "                     line end (paced at the line speed) until the next command\n",
     [](const Setting &s, Faults &f, std::string &err) { return flag(s, f.endless, err); }},
    {"babble",
     "  babble             the line streams letters without line end from when the\n"
     "                     fault is set, at the sim's speed, whatever is sent and at\n"
     "                     any line settings (a device talking at another speed);\n"
     "                     replies are lost in the stream\n",
     [](const Setting &s, Faults &f, std::string &err) { return flag(s, f.babble, err); }},
    {"other-id", "  other-id=N         RS485 replies carry ID N instead of the addressed one\n",
     [](const Setting &s, Faults &f, std::string &err) {
         const auto v = number(s, 0, 99999999, err, "other-id=N needs a non-negative integer");
         if (v)
             f.otherId = *v;
         return v.has_value();
     }},
    {"vanish-after",
     "  vanish-after=N     exit at once, closing the pty, on receiving the Nth command\n"
     "                     (counted from when the fault is set), without answering\n",
     [](const Setting &s, Faults &f, std::string &err) {
         const auto v = number(s, 1, kI32Max, err, "vanish-after=N needs N >= 1");
         if (v) {
             f.vanishAfter = *v;
             f.vanishCount = 0;
         }
         return v.has_value();
     }},
    {"broken-wire",
     "  broken-wire=WIRE   with --cable: the cable's wire from output WIRE (PT1, LT1 or\n"
     "                     LT2) is broken, so its input bit in \"cr 254\" always reads 0\n",
     [](const Setting &s, Faults &f, std::string &err) {
         static const char *const kWires[] = {"PT1", "LT1", "LT2"};
         for (int bit = 0; bit < 3; ++bit)
             if (s.value == kWires[bit]) {
                 f.brokenWires |= 1 << bit;
                 return true;
             }
         err = "broken-wire=WIRE needs PT1, LT1 or LT2";
         return false;
     }},
};

} // namespace

bool parseFault(const std::string &setting, Faults &f, std::string &err)
{
    const auto eq = setting.find('=');
    Setting s;
    s.name = setting.substr(0, eq);
    s.hasValue = eq != std::string::npos;
    s.value = s.hasValue ? setting.substr(eq + 1) : std::string();
    for (const FaultKind &kind : kFaultKinds)
        if (s.name == kind.name)
            return kind.effect(s, f, err);
    err = "unknown fault '" + setting + "'";
    return false;
}

std::string faultsHelp()
{
    std::string help;
    for (const FaultKind &kind : kFaultKinds)
        help += kind.help;
    return help;
}

} // namespace varosim
