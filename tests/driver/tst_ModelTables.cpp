/*
 * Checks the per-model tables: channel names, capability blocks, channel properties, number and
 * filter sets, input order and record sizes. Each case builds a fresh simulated amplifier of one
 * model. The fixture attaches the amplifier, opens it and reads its model. When told not to answer
 * the model request, it leaves the object with Model() at 255. Names, properties and sets then
 * fall back to model 0's 24 channels, while the capability block stays all zero. Output buffers
 * are prefilled with a marker byte, so that untouched fields or unterminated strings fail the
 * exact comparisons.
 */
#include "DriverTest.h"
#include "ModelTables.h"
#include "QzdDevice.h"
#include "platform/SimulatedBus.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using qzd::CQZD;
using qzd::SimulatedAmplifier;
using qzd::SimulatedBus;
using qzd::SimulatedReply;

namespace {

// An amplifier of a model on a simulated bus, opened, its model read unless it cannot be.
struct Amplifier
{
    SimulatedBus bus;
    std::shared_ptr<SimulatedAmplifier> device;
    std::unique_ptr<CQZD> qzd;

    // answersModel false withholds every reply to packet type 22, the model request, so the
    // RefreshModel call below cannot read a model and the object keeps none.
    explicit Amplifier(int model, bool answersModel = true)
    {
        const std::string path = drivertest::UniquePath("model");
        device = bus.Attach(path, model);
        if (!answersModel)
            device->SetNoReply(22);
        qzd = std::make_unique<CQZD>(bus);
        qzd->Init(path.c_str());
        CHECK_EQ(qzd->Open(), 0);
        // Its result is not checked: the kUnread cases rely on this read failing, the others on it
        // succeeding.
        qzd->RefreshModel();
    }
};

constexpr int kUnread = -1;  // the amplifier does not answer the model request

std::string Name(CQZD& qzd, int index)
{
    // Eight bytes filled with 0x7E: a name written without a terminator leaves no zero byte, and
    // the memchr check catches that before the buffer is read as a string.
    char name[8];
    std::memset(name, 0x7E, sizeof name);
    const int result = qzd.GetChannelName(index, name);
    // Failures come back as text such as "error -3", so each case compares one string whether the
    // index is valid or not.
    if (result != 0)
        return "error " + std::to_string(result);
    CHECK(std::memchr(name, 0, sizeof name) != nullptr);
    return name;
}

} // namespace

DRIVER_TEST(channelNamesFollowTheModel)
{
    struct Case { int model; int index; const char* name; };
    const Case cases[] = {
        {0, 0, "Fp1"}, {0, 23, "Po4"}, {0, 24, "error -3"}, {0, -1, "error -3"},
        {1, 24, "B1+"}, {1, 31, "B4-"}, {1, 35, "Aux4"}, {1, 36, "error -3"},
        {2, 1, "FpZ"}, {2, 39, "Po8"}, {2, 48, "Aux1"}, {2, 51, "Aux4"}, {2, 52, "error -3"},
        {3, 1, "FpZ"}, {3, 48, "Aux1"},
        // Without a model read the names of model 0 apply.
        {kUnread, 23, "Po4"}, {kUnread, 24, "error -3"},
    };
    // A kUnread case attaches model 2 but withholds the model reply. Index 23 then gives model 0's
    // "Po4", and index 24, valid for model 2, is refused, which shows the model 0 table is in use.
    for (const Case& c : cases) {
        drivertest::Row row("model " + std::to_string(c.model) + " index " + std::to_string(c.index));
        Amplifier amp(c.model == kUnread ? 2 : c.model, c.model != kUnread);
        CHECK_EQ(Name(*amp.qzd, c.index), std::string(c.name));
    }
}

DRIVER_TEST(capabilitiesComeFromTheModelRead)
{
    struct Case { int model; QZDCapabilities block; };
    const Case cases[] = {
        {0, {24, 0, 1, 1, 0, 0, 1024}},
        {1, {32, 4, 9, 1, 256, 64, 1024}},
        {2, {48, 4, 9, 1, 256, 64, 1024}},
        {3, {48, 4, 9, 1, 256, 64, 1024}},
        // Before a model was read the block is all zero.
        {kUnread, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        drivertest::Row row("model " + std::to_string(c.model));
        Amplifier amp(c.model == kUnread ? 1 : c.model, c.model != kUnread);
        // Model() is 255 while no model has been read. The kUnread case attaches model 1, whose
        // real block differs from the expected zeros.
        CHECK_EQ(amp.qzd->Model(), c.model == kUnread ? 255 : c.model);
        QZDCapabilities block;
        // Prefilling with 0x55 makes any field GetPossibility leaves unset fail the memcmp against
        // the expected block.
        std::memset(&block, 0x55, sizeof block);
        CHECK_EQ(amp.qzd->GetPossibility(&block), 0);
        CHECK(std::memcmp(&block, &c.block, sizeof block) == 0);
        // A null block is refused with -3, whether or not a model was read.
        CHECK_EQ(amp.qzd->GetPossibility(nullptr), -3);
    }
}

DRIVER_TEST(unknownModelValueAnswersAsModelZero)
{
    Amplifier amp(2);
    SimulatedReply reply;
    reply.type = 22;
    // The two-byte model value 7, outside models 0 to 3. The object records 7 but answers with
    // model 0's capability values and its 24 channel names.
    reply.payload = {7, 0};
    amp.device->SetReply(22, reply);
    CHECK_EQ(amp.qzd->RefreshModel(), 0);
    CHECK_EQ(amp.qzd->Model(), 7);
    QZDCapabilities block{};
    CHECK_EQ(amp.qzd->GetPossibility(&block), 0);
    CHECK_EQ(block.eegChannels, 24);
    CHECK_EQ(block.screenWidth, 0);
    CHECK_EQ(Name(*amp.qzd, 24), std::string("error -3"));
}

DRIVER_TEST(modelReplyOfTheWrongSizeIsNoModel)
{
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}}, {"oneByte", {1}}, {"threeBytes", {1, 0, 0}}};
    for (const auto& c : cases) {
        drivertest::Row row(c.first);
        // The fixture's own model read is withheld, so Model() starts at 255 and must stay there
        // after each rejected reply.
        Amplifier amp(1, false);
        SimulatedReply reply;
        reply.type = 22;
        reply.payload = c.second;
        amp.device->SetReply(22, reply);
        int model = 99;
        CHECK_EQ(amp.qzd->GetModel(&model), -2);
        // A rejected read leaves the caller's value untouched.
        CHECK_EQ(model, 99);
        CHECK_EQ(amp.qzd->RefreshModel(), -2);
        CHECK_EQ(amp.qzd->Model(), 255);
    }
}

DRIVER_TEST(applicationModelReadLeavesTheObjectsModel)
{
    Amplifier amp(3, false);
    amp.device->SetReply(22, SimulatedReply{22, {1, 0}, 0, {}});
    int model = -1;
    CHECK_EQ(amp.qzd->GetModel(&model), 0);
    CHECK_EQ(model, 1);
    // GetModel reports the value to the caller without storing it as the object's model, which
    // stays 255 here.
    CHECK_EQ(amp.qzd->Model(), 255);
    // A null destination is accepted, and the read still succeeds while the reply is there.
    CHECK_EQ(amp.qzd->GetModel(nullptr), 0);
    amp.device->SetNoReply(22);
    CHECK_EQ(amp.qzd->GetModel(&model), -2);
}

DRIVER_TEST(channelPropertiesFollowTheModel)
{
    struct Case { int model; int index; int kind; const char* name; };
    const Case cases[] = {
        {0, 0, 0, "Fp1"}, {0, 23, 0, "Po4"},
        {1, 31, 0, "B4-"}, {1, 32, 1, "Aux1"}, {1, 35, 1, "Aux4"},
        {2, 47, 0, "B4-"}, {2, 48, 1, "Aux1"}, {3, 51, 1, "Aux4"},
        {kUnread, 23, 0, "Po4"},
    };
    for (const Case& c : cases) {
        drivertest::Row row("model " + std::to_string(c.model) + " index " + std::to_string(c.index));
        Amplifier amp(c.model == kUnread ? 2 : c.model, c.model != kUnread);
        QZDChannelProp prop;
        std::memset(&prop, 0x55, sizeof prop);
        CHECK_EQ(amp.qzd->GetChannelProp(5, c.index, &prop), 0);
        CHECK_EQ(prop.kind, c.kind);
        CHECK_EQ(prop.rate, 2000.0f);  // the rate code before any data mode is set
        CHECK_EQ(prop.value1000, 1000.0f);
        CHECK_EQ(prop.value5or1, c.kind ? 1.0f : 5.0f);
        CHECK_EQ(prop.value1, 1.0f);
        // Floats are compared exactly, so the driver must produce these very values. Kind 1
        // channels have the 5000 mV span and the coarser unit; kind 0 channels have 819.2 mV.
        CHECK_EQ(prop.unitMicrovolts, c.kind ? 0.29802325f : 0.048828127f);
        CHECK_EQ(prop.spanMillivolts, c.kind ? 5000.0f : 819.2f);
        CHECK_EQ(std::string(prop.name), std::string(c.name));
    }
}

DRIVER_TEST(channelPropertiesOutOfRangeLeaveTheRecord)
{
    // Each pair is a model and the first index past its channels, plus a negative index. kUnread
    // again uses model 0's 24 channels, so index 24 is out of range even on a model 2 amplifier.
    const std::pair<int, int> cases[] = {{0, 24}, {1, 36}, {2, 52}, {kUnread, 24}, {2, -1}};
    for (const auto& c : cases) {
        drivertest::Row row("model " + std::to_string(c.first) + " index " + std::to_string(c.second));
        Amplifier amp(c.first == kUnread ? 2 : c.first, c.first != kUnread);
        QZDChannelProp prop;
        std::memset(&prop, 0x55, sizeof prop);
        CHECK_EQ(amp.qzd->GetChannelProp(0, c.second, &prop), -3);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&prop);
        // Every byte must still hold 0x55: a refused index writes nothing into the record.
        for (size_t i = 0; i < sizeof prop; ++i)
            CHECK_EQ(bytes[i], (unsigned char)0x55);
    }
}

DRIVER_TEST(channelRateFollowsDataModeAndRateCode)
{
    struct Case { int mode; uint16_t code; float rate; };
    // Mode 1 gives 50000 Hz whatever the code. An unknown code, 7 in mode 0 or 255 in mode 2,
    // gives a rate of 0.
    const Case cases[] = {
        {0, 0, 10000.0f}, {0, 4, 500.0f}, {3, 6, 125.0f},
        {1, 255, 50000.0f}, {1, 3, 50000.0f},
        {0, 7, 0.0f}, {2, 255, 0.0f},
    };
    // One amplifier serves all cases; each SetDataModeAndRate call replaces the previous mode and
    // code.
    Amplifier amp(2);
    for (const Case& c : cases) {
        drivertest::Row row("mode " + std::to_string(c.mode) + " code " + std::to_string(c.code));
        amp.qzd->SetDataModeAndRate(c.mode, c.code);
        QZDChannelProp prop{};
        CHECK_EQ(amp.qzd->GetChannelProp(0, 0, &prop), 0);
        CHECK_EQ(prop.rate, c.rate);
    }
}

DRIVER_TEST(numberAndFilterSetsAreFixed)
{
    // The expected counts are each model's channel totals. Model 1's 36 and model 2's 52 include
    // the four Aux channels named in the first test.
    const std::pair<int, int> cases[] = {{0, 24}, {1, 36}, {2, 52}, {3, 52}, {kUnread, 24}};
    for (const auto& c : cases) {
        drivertest::Row row("model " + std::to_string(c.first));
        Amplifier amp(c.first == kUnread ? 1 : c.first, c.first != kUnread);
        int count = 0;
        CHECK_EQ(amp.qzd->GetNumberSets(&count), 0);
        CHECK_EQ(count, 1);
        QZDSetProp set;
        std::memset(&set, 0x55, sizeof set);
        CHECK_EQ(amp.qzd->GetNumberProp(0, &set), 0);
        CHECK_EQ(set.count, c.second);
        CHECK_EQ(set.reserved, 0);
        CHECK_EQ(std::string(set.name), std::string("Default"));
        // The name field holds at least 64 bytes, and its last one is zero.
        CHECK_EQ(set.name[63], '\0');
        CHECK_EQ(amp.qzd->GetNumberProp(1, &set), -3);
        CHECK_EQ(amp.qzd->GetNumberProp(0, nullptr), -3);
        count = 0;
        // The second argument is accepted whatever it holds, 123 here. Only set 0 exists.
        CHECK_EQ(amp.qzd->GetFiltersSets(0, 123, &count), 0);
        CHECK_EQ(count, 1);
        CHECK_EQ(amp.qzd->GetFiltersSets(1, 0, &count), -3);
        std::memset(&set, 0x55, sizeof set);
        CHECK_EQ(amp.qzd->GetFiltersProp(0, &set), 0);
        CHECK_EQ(set.count, 0);
        CHECK_EQ(std::string(set.name), std::string("Filter Disable"));
        CHECK_EQ(amp.qzd->GetFiltersProp(1, &set), -3);
    }
}

DRIVER_TEST(inputOrderAndRecordSizesPerModel)
{
    int count = 0;
    // InputOrder returns the table and writes its length through count.
    const uint8_t* order = qzd::models::InputOrder(2, &count);
    CHECK_EQ(count, 48);
    // Groups 0, 1, 2, 4, 5, 3: the fourth group of the table comes from inputs 33 to 40.
    CHECK_EQ(int(order[24]), 34);
    CHECK_EQ(int(order[47]), 30);
    order = qzd::models::InputOrder(1, &count);
    CHECK_EQ(count, 32);
    CHECK_EQ(int(order[31]), 30);
    // An unknown model gets model 0's 24-entry table.
    order = qzd::models::InputOrder(255, &count);
    CHECK_EQ(count, 24);
    // Every table is a permutation of its inputs.
    for (int model : {0, 1, 2}) {
        order = qzd::models::InputOrder(model, &count);
        // Entries are 1-based input numbers, so seen has count + 1 slots and slot 0 stays unused.
        std::vector<bool> seen(size_t(count) + 1, false);
        for (int i = 0; i < count; ++i) {
            CHECK(order[i] >= 1 && order[i] <= count);
            CHECK(!seen[order[i]]);
            seen[order[i]] = true;
        }
    }
    struct Case { int mode; int model; int bytes; };
    // An unknown model or mode gives 0 bytes, except mode 1, where model 255 still gives 24. Model
    // 3 in mode 3 gives the same 216 bytes as model 2 in mode 0.
    const Case cases[] = {
        {0, 0, 104}, {0, 1, 152}, {0, 2, 216}, {3, 3, 216}, {2, 1, 100}, {2, 2, 164},
        {1, 255, 24}, {0, 255, 0}, {2, 4, 0}, {4, 2, 0},
    };
    for (const Case& c : cases) {
        drivertest::Row row("mode " + std::to_string(c.mode) + " model " + std::to_string(c.model));
        CHECK_EQ(qzd::models::RecordBytes(c.mode, c.model), c.bytes);
    }
}
