#pragma once

#include <QString>

// The two device variants: the first (profiles 3 to 9) forces its outputs with "eps" and
// "els" and knows pulse and burst commands; the second (profiles 0 to 2) only has the
// register write "cw".
enum class Variant { First, Second };

// The variant whose engineering and self-test groups a profile shows; an unidentified
// unit is laid out as profile 0.
Variant variantOfProfile(int profile);

// The eight outputs in the numbering of the virtual pulses: PT1 to PT4, then LT1 to LT4.
enum class Output { PT1, PT2, PT3, PT4, LT1, LT2, LT3, LT4 };
inline constexpr int kOutputCount = 8;

inline bool isLineTrigger(Output output)
{
    return int(output) >= int(Output::LT1);
}

// 1 to 4 within its kind.
inline int outputNumber(Output output)
{
    return int(output) % 4 + 1;
}

inline Output lineTrigger(int n)
{
    return Output(int(Output::LT1) + n - 1);
}

enum class ForcedState { Normal, On, Off };

// The second variant's register of an output: 126 + 2n for PTn, 127 + 2n for LTn.
int outputRegister(Output output);

// Forcing an output: "eps n s" / "els n s" with s 0 Normal, 1 OFF, 2 ON on the first
// variant; "cw r s" with s 0 Normal, 2 OFF, 3 ON on the second.
QString forcingCommand(Variant variant, Output output, ForcedState state);

// The Debug page's rows: the indicator lamps ("eds") and the digital-output enables
// ("ecs"), n 1 or 2, states as on the first variant's outputs.
enum class DebugIo { Led, DoutEnable };
QString debugIoCommand(DebugIo io, int n, ForcedState state);

// One pulse on an output of the first variant: "epp n" or "elp n".
QString pulseCommand(Output output);

// The first variant's burst of virtual triggers on LTn: "etf" with the frequency and
// "elc n" with the count, both texts as typed; a text that could add a command is refused.
QString triggerFrequencyCommand(const QString &frequency);
QString triggerCountCommand(int n, const QString &count);
