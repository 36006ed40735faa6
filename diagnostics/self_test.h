#pragma once

#include "diagnostics/forcing.h"

#include <QString>
#include <array>

class Link;

// What a step of the self-test sequencer reports.
enum class SelfTestResult {
    // Nothing to report: idle, waiting, or a step that goes on.
    Running,
    // The input test read every combination back: "測試成功".
    Passed,
    // The input test read a combination back wrongly: "測試失敗".
    Failed,
};

// The cable self-tests, advanced once per 10 ms tick. A lamp test lights the four lamps
// of connector 1 or 2 one after the other until it is finished; the input test drives
// PT1, LT1 and LT2 of Output1 through the eight combinations and reads each back with
// "cr 254". The first variant's commands carry the bus ID on the RS485 way, the second's
// never do; nothing goes to the traffic log.
class SelfTestSequencer
{
public:
    // testState is the main window's: 0 idle, 2 to 7 the running sequence.
    SelfTestSequencer(Link &link, int &testState);

    // Forces the connector's four outputs OFF and starts cycling its lamps.
    void startLamps(Variant variant, int connector);
    // Returns the connector's four outputs to Normal and ends the sequence: the end of a
    // lamp test, or an input test broken off (connector 1).
    void finish(Variant variant, int connector);
    // Presets Output1 (first variant all ON, second all OFF) and starts the input test.
    void startInput(Variant variant);

    // One tick. Does nothing while idle. A SerialError is passed on with the sequence
    // ended.
    SelfTestResult step();

    int testState() const { return m_testState; }
    // An input test is running; testPhase is the combination it tries next, 0 to 7.
    bool inputTestRunning() const { return m_testState == 4 || m_testState == 7; }
    static constexpr int kInputCombinations = 8;
    int testPause() const { return m_testPause; }
    int testPhase() const { return m_testPhase; }

    // The combination that failed last and the reply it got.
    int failedCombination() const { return m_failedCombination; }
    QString failedReply() const { return m_failedReply; }

    // The input state "cr 254" reports for combination 0 to 7: "0008" to "000F".
    static QString expectedReply(int combination);
    // The combination of a reply compared as a whole text, -1 for any other reply.
    static int decodeReply(const QString &reply);

private:
    static std::array<Output, 4> lampOutputs(int connector);
    void force(Variant variant, Output output, ForcedState state);
    QString send(Variant variant, const QString &command);
    void setAll(Variant variant, int connector, ForcedState state);
    void lampStep();
    SelfTestResult inputStep();

    Link &m_link;
    int &m_testState;
    int m_testPause = 0;
    int m_testPhase = 0;
    int m_failedCombination = -1;
    QString m_failedReply;
};
