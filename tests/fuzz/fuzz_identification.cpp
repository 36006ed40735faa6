// The identification lookup and the profile it selects, for anything a device answers. A
// text that selects a profile names one of our controllers; the connect scan tries each
// speed with the blank line and "idn" at most once, finds a controller exactly when one
// answered as such and leaves the port open at that speed, takes the profile its answer
// selects and names an unknown version; on RS485 it finds a bus unit alone and the bus ID's
// "ver" selects the profile. The selected profile lays out the window, and an unidentified
// unit is laid out as profile 0 and synchronised in every step but the version.
// The data: backslash-ended replies, one per command; from the end one byte for the way
// and one for the bus ID.
#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "device/identification.h"
#include "device/line_stacking.h"
#include "link/speeds.h"
#include "params/profile_set.h"
#include "params/sync_scope.h"
#include "tests/fuzz/fuzz_support.h"

namespace
{

constexpr int kSpeeds = int(kBaudRates.size());

void checkLookup(const QString &text)
{
    const int profile = profileFromIdentification(text);
    FUZZ_CHECK(profile >= kUnidentifiedProfile && profile < kProfileCount);
    if (profile != kUnidentifiedProfile)
        FUZZ_CHECK(isControllerReply(text));
}

void checkSelection(int profile)
{
    const bool known = profile >= 0 && profile < kProfileCount;
    FUZZ_CHECK(profileColumn(profile) == (known ? profile : 0));
    const auto height = [](const LayoutLine &) { return 1; };
    const QList<StackedLine> lines = stackProfile(profile, height);
    const QList<StackedLine> asColumn = stackProfile(profileColumn(profile), height);
    FUZZ_CHECK(lines.size() == qsizetype(layoutLines().size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        FUZZ_CHECK(lines[i].shown == asColumn[i].shown && lines[i].offset == asColumn[i].offset);
    if (known)
        return;
    for (const SyncStep &step : syncScope())
        FUZZ_CHECK(stepInScope(step, profile) == (step.mnemonic != u"ver"));
}

void checkRs232(FuzzLink &f, const ConnectOutcome &outcome)
{
    const qsizetype tried = f.port.written.size() / 2;
    FUZZ_CHECK(f.port.written.size() % 2 == 0 && tried >= 1 && tried <= kSpeeds);
    for (qsizetype i = 0; i < tried; ++i) {
        FUZZ_CHECK(f.port.written.at(2 * i).trimmed().isEmpty());
        FUZZ_CHECK(f.port.written.at(2 * i + 1) == "idn");
    }
    FUZZ_CHECK(outcome.found == f.link.connected());
    if (!outcome.found) {
        FUZZ_CHECK(tried == kSpeeds && outcome.message == DeviceMessage::NoDevice);
        return;
    }
    FUZZ_CHECK(outcome.speedIndex == tried - 1);
    FUZZ_CHECK(f.port.baudRate == kBaudRates.at(std::size_t(outcome.speedIndex)));
    FUZZ_CHECK(outcome.identification == f.link.lastExchange().reply);
    FUZZ_CHECK(isControllerReply(outcome.identification));
    FUZZ_CHECK(outcome.profile == profileFromIdentification(outcome.identification));
    FUZZ_CHECK((outcome.message == DeviceMessage::VersionError) ==
               (outcome.profile == kUnidentifiedProfile));
    checkSelection(outcome.profile);
}

void checkRs485(FuzzLink &f, const ConnectOutcome &outcome, int id)
{
    FUZZ_CHECK(outcome.found == f.link.connected());
    if (!outcome.found) {
        FUZZ_CHECK(f.port.written.size() == 2 && outcome.message == DeviceMessage::NoDevice);
        return;
    }
    FUZZ_CHECK(f.port.written.size() == 3 && f.port.written.at(1) == "idn");
    FUZZ_CHECK(f.port.written.at(2) == "typ 0 1");
    FUZZ_CHECK(outcome.profile == kUnidentifiedProfile);
    checkSelection(outcome.profile);
    const BusIdOutcome chosen = selectBusId(f.link, id);
    FUZZ_CHECK(f.port.written.constLast() == "ver " + QByteArray::number(id));
    FUZZ_CHECK(chosen.profile == profileFromIdentification(chosen.identification));
    FUZZ_CHECK((chosen.message == DeviceMessage::VersionError) ==
               (chosen.profile == kUnidentifiedProfile));
    checkSelection(chosen.profile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const bool rs485 = data.ConsumeBool();
    const int id = data.ConsumeIntegralInRange(1, 9);
    const QList<QByteArray> replies = takeReplies(data, 2 * kSpeeds + 2);
    for (const QByteArray &reply : replies)
        checkLookup(latin1(reply));

    FuzzLink f;
    f.port.close();
    f.link.setRs485(rs485);
    f.port.replies = replies;
    const ConnectOutcome outcome = connectDevice(f.link, QStringLiteral("fuzz"));
    if (rs485)
        checkRs485(f, outcome, id);
    else
        checkRs232(f, outcome);
    return 0;
}
