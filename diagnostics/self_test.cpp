#include "diagnostics/self_test.h"

#include "link/command_line.h"
#include "link/link.h"
#include "link/serial_error.h"

namespace
{

constexpr int kFirstLampsState = 2;
constexpr int kSecondLampsState = 5;
constexpr int kLastState = 7;
// A sequence offset past the first state of its variant: lamps of Output1, of Output2, input.
constexpr int kInputOffset = 2;

constexpr int kLampPause = 20;
constexpr int kInputPause = 50;
// Lamp positions 0 to 3 light one lamp; position 4 leaves all four off.
constexpr int kLastLampPosition = 4;
constexpr int kLastCombination = 7;
// "cr 254" reports 8 plus the three looped-back inputs.
constexpr int kInputBase = 8;

int firstState(Variant variant)
{
    return variant == Variant::First ? kFirstLampsState : kSecondLampsState;
}

Variant variantOfState(int state)
{
    return state < kSecondLampsState ? Variant::First : Variant::Second;
}

int offsetOfState(int state)
{
    return (state - kFirstLampsState) % 3;
}

} // namespace

SelfTestSequencer::SelfTestSequencer(Link &link, int &testState)
    : m_link(link), m_testState(testState)
{
}

std::array<Output, 4> SelfTestSequencer::lampOutputs(int connector)
{
    if (connector == 2)
        return {Output::PT3, Output::LT3, Output::PT4, Output::LT4};
    return {Output::PT1, Output::LT1, Output::PT2, Output::LT2};
}

QString SelfTestSequencer::expectedReply(int combination)
{
    return QString::number(kInputBase + combination, 16).toUpper().rightJustified(4, u'0');
}

int SelfTestSequencer::decodeReply(const QString &reply)
{
    for (int combination = 0; combination <= kLastCombination; ++combination) {
        if (reply == expectedReply(combination))
            return combination;
    }
    return -1;
}

QString SelfTestSequencer::send(Variant variant, const QString &command)
{
    if (variant == Variant::First)
        return m_link.query(command);
    return m_link.transact(command);
}

void SelfTestSequencer::force(Variant variant, Output output, ForcedState state)
{
    send(variant, forcingCommand(variant, output, state));
}

void SelfTestSequencer::setAll(Variant variant, int connector, ForcedState state)
{
    for (const Output output : lampOutputs(connector))
        force(variant, output, state);
}

void SelfTestSequencer::startLamps(Variant variant, int connector)
{
    m_testPause = 0;
    m_testPhase = 0;
    setAll(variant, connector, ForcedState::Off);
    m_testState = firstState(variant) + connector - 1;
}

// The sequence ends before the outputs are released: a line that fails meanwhile ends the
// action, and the lamps must not go on cycling behind the window's back once it reconnects.
void SelfTestSequencer::finish(Variant variant, int connector)
{
    m_testState = 0;
    setAll(variant, connector, ForcedState::Normal);
}

void SelfTestSequencer::startInput(Variant variant)
{
    setAll(variant, 1, variant == Variant::First ? ForcedState::On : ForcedState::Off);
    m_testPause = 0;
    m_testPhase = 0;
    m_testState = firstState(variant) + kInputOffset;
}

SelfTestResult SelfTestSequencer::step()
{
    if (m_testState < kFirstLampsState || m_testState > kLastState)
        return SelfTestResult::Running;
    const bool input = offsetOfState(m_testState) == kInputOffset;
    if (m_testPause <= (input ? kInputPause : kLampPause)) {
        ++m_testPause;
        return SelfTestResult::Running;
    }
    try {
        if (!input) {
            lampStep();
            return SelfTestResult::Running;
        }
        return inputStep();
    } catch (const SerialError &) {
        // The failed line ends the test with its own message; the next tick would only add
        // a failed test about a line already gone.
        m_testState = 0;
        throw;
    }
}

void SelfTestSequencer::lampStep()
{
    const Variant variant = variantOfState(m_testState);
    const int connector = offsetOfState(m_testState) + 1;
    m_testPause = 0;
    if (++m_testPhase > kLastLampPosition)
        m_testPhase = 0;
    const std::array<Output, 4> lamps = lampOutputs(connector);
    for (int k = 0; k < int(lamps.size()); ++k)
        force(variant, lamps.at(k), m_testPhase == k ? ForcedState::On : ForcedState::Off);
}

SelfTestResult SelfTestSequencer::inputStep()
{
    const Variant variant = variantOfState(m_testState);
    const int p = m_testPhase;
    const Output driven[] = {Output::PT1, Output::LT1, Output::LT2};
    for (int bit = 0; bit < 3; ++bit)
        force(variant, driven[bit], (p >> bit) & 1 ? ForcedState::On : ForcedState::Off);
    const QString reply = send(variant, commandLine(QStringLiteral("cr"), {QStringLiteral("254")}));
    if (decodeReply(reply) != p) {
        m_testState = 0;
        m_failedCombination = p;
        m_failedReply = reply;
        setAll(variant, 1, ForcedState::Normal);
        return SelfTestResult::Failed;
    }
    if (p >= kLastCombination) {
        m_testState = 0;
        setAll(variant, 1, ForcedState::Normal);
        return SelfTestResult::Passed;
    }
    m_testPhase = p + 1;
    m_testPause = 0;
    return SelfTestResult::Running;
}
