/*
 * Composes the command lines that force outputs, pulse them and set up triggers. The two variants
 * differ in more than the mnemonic: the first addresses an output by its number with one command
 * for each kind, the second writes a register with "cw", and each has its own state numbers.
 */
#include "diagnostics/forcing.h"

#include "link/command_line.h"

namespace
{

// The state argument, indexed by ForcedState (Normal, On, Off).
constexpr int kFirstVariantStates[] = {0, 2, 1};
// On is 3 here and 2 in the first table, while 2 here means Off, so the tables must not be mixed
// up.
constexpr int kSecondVariantStates[] = {0, 3, 2};

QString number(int value)
{
    return QString::number(value);
}

} // namespace

Variant variantOfProfile(int profile)
{
    // The range matches the '1's of FirstEngineering in the feature matrix. Values outside it, -1
    // included, give the second variant, just as profileColumn lays an unidentified unit out as
    // profile 0.
    return profile >= 3 && profile <= 9 ? Variant::First : Variant::Second;
}

int outputRegister(Output output)
{
    // The two kinds alternate: output number 1 gives 128, or 129 for a line trigger, and number 4
    // gives 134 or 135.
    return 2 * outputNumber(output) + (isLineTrigger(output) ? 127 : 126);
}

QString forcingCommand(Variant variant, Output output, ForcedState state)
{
    if (variant == Variant::Second)
        return commandLine(QStringLiteral("cw"), {number(outputRegister(output)),
                                                  number(kSecondVariantStates[int(state)])});
    return commandLine(isLineTrigger(output) ? QStringLiteral("els") : QStringLiteral("eps"),
                       {number(outputNumber(output)), number(kFirstVariantStates[int(state)])});
}

QString debugIoCommand(DebugIo io, int n, ForcedState state)
{
    // The IO test uses the first variant's state numbers, so On sends 2 and Off sends 1.
    return commandLine(io == DebugIo::Led ? QStringLiteral("eds") : QStringLiteral("ecs"),
                       {number(n), number(kFirstVariantStates[int(state)])});
}

QString pulseCommand(Output output)
{
    return commandLine(isLineTrigger(output) ? QStringLiteral("elp") : QStringLiteral("epp"),
                       {number(outputNumber(output))});
}

QString triggerFrequencyCommand(const QString &frequency)
{
    return commandLine(QStringLiteral("etf"), {frequency});
}

QString triggerCountCommand(int n, const QString &count)
{
    // The count is handed on as the caller's text, without being converted to a number or checked
    // for range here.
    return commandLine(QStringLiteral("elc"), {number(n), count});
}
