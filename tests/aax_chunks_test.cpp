// The state chunk: identity, bytes, restore of short, long, empty, foreign and garbage records,
// comparison, the change counter. Through dlopen only.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ChunkRecord.h"
#include "ModuleFixture.h"
#include "RecordingAutomationDelegate.h"

using ::testing::ElementsAreArray;

namespace {

// The ID the instance reports for its one chunk; records with any other ID are foreign.
constexpr AAX_CTypeID kVEL1 = 0x56454C31;
constexpr AAX_CTypeID kForeign = 0x41424344; // 'ABCD'

// The chunk of a new instance, byte for byte.
const std::vector<uint8_t> kDefaultChunk = {
    0, 0, 0, 0, 0, 0, 0,    0,    // Amount 0
    0, 0, 0, 0, 0, 0, 0x49, 0x40, // Area 50
    0, 0, 0, 0, 0, 0, 0x59, 0x40, // Mix 100
    0, 0, 0, 0, 0, 0, 0,    0,    // Volume 0
    0, 0, 0, 0, 0, 0, 0xF0, 0x3F, // Bypass 1
};

// The instance records host-facing value changes through the delegate into log; Values decodes the
// current chunk into plain values in index order.
class HostChunks : public ::testing::Test {
protected:
  hostkit::ModuleConnection& module = BuiltModule();
  RecordingLog log;
  RecordingAutomationDelegate automation{log};
  TestInstance instance{2, 48000.f, &automation};

  std::vector<double> Values() { return hostkit::ChunkValues(instance.ChunkData()); }
};

} // namespace

// The chunk is five doubles, 40 bytes. A bad index or foreign ID still writes 0 to the output,
// which the prefills of 7 expose.
TEST_F(HostChunks, OneChunkIdentifiedByTheUniqueID) {
  int32_t count = 0;
  EXPECT_EQ(instance->GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 1);
  AAX_CTypeID id = 7;
  EXPECT_EQ(instance->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kVEL1);
  for (int32_t index : {1, -1}) {
    id = 7;
    EXPECT_EQ(instance->GetChunkIDFromIndex(index, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
  }
  uint32_t size = 0;
  EXPECT_EQ(instance->GetChunkSize(kVEL1, &size), AAX_SUCCESS);
  EXPECT_EQ(size, 40u);
  size = 7;
  EXPECT_EQ(instance->GetChunkSize(kForeign, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
}

// GetChunk writes only fSize and the data; the prefilled version, chunk ID and name show that the
// rest of the header is left as the host set it.
TEST_F(HostChunks, NewInstanceWritesTheDefaultsAndLeavesTheHeaderAlone) {
  ChunkRecord record(40, 0x11111111);
  record.Get()->fVersion = 3;
  std::strcpy(record.Get()->fName, "host");
  record.Get()->fSize = 99;
  ASSERT_EQ(instance->GetChunk(kVEL1, record.Get()), AAX_SUCCESS);
  EXPECT_EQ(record.Get()->fSize, 40);
  EXPECT_EQ(record.Data(), kDefaultChunk);
  EXPECT_EQ(record.Get()->fVersion, 3);
  EXPECT_EQ(record.Get()->fChunkID, 0x11111111u);
  EXPECT_STREQ(record.Get()->fName, "host");
}

// A foreign ID is refused in both directions: fSize, the state, the log and the change counter all
// stay as they were.
TEST_F(HostChunks, ForeignIDsTouchNothing) {
  ChunkRecord record(40);
  record.Get()->fSize = 5;
  EXPECT_EQ(instance->GetChunk(kForeign, record.Get()), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(record.Get()->fSize, 5);
  EXPECT_EQ(instance.RestoreChunk(ChunkBytes({10, 0, 0, 18, 0}), kForeign),
            AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(instance.ChunkData(), kDefaultChunk);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(instance.NumberOfChanges(), 0);
}

struct RestoreCase {
  const char* name;
  std::vector<uint8_t> data;
  std::vector<double> expected; // plain values after the restore, from the defaults
};

// The first n bytes, to build records shorter than 40.
std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t n) {
  return {bytes.begin(), bytes.begin() + static_cast<long>(n)};
}

// Pads with 0xAB bytes past the five doubles, which the Long48 case expects a restore to ignore.
std::vector<uint8_t> Extended(std::vector<uint8_t> bytes, size_t extra) {
  bytes.resize(bytes.size() + extra, 0xAB);
  return bytes;
}

class HostChunkRestore : public HostChunks, public ::testing::WithParamInterface<RestoreCase> {};

// The first restore moves every parameter to 5, 25, 75, -6 and 0, so a value a case leaves alone
// shows as that starting value instead of a default.
TEST_P(HostChunkRestore, AppliesWhatTheDataHolds) {
  const RestoreCase& c = GetParam();
  // Start away from the defaults so that kept values are visible.
  ASSERT_EQ(instance.RestoreChunk(ChunkBytes({5, 25, 75, -6, 0})), AAX_SUCCESS);
  EXPECT_EQ(instance.RestoreChunk(c.data), AAX_SUCCESS);
  EXPECT_EQ(Values(), c.expected);
}

const std::vector<uint8_t> kSet = ChunkBytes({2.5, 33.3, 40, 12, 1});

// Case names become test names. Clamped shows out-of-range values pinned: Amount 25 to 10 and
// Volume -40 to -18, while Bypass 0.5 becomes 1. The Bypass cases put 0.4 and -0.5 at 0 and 7 at
// 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostChunkRestore,
    ::testing::Values(
        RestoreCase{"Full", kSet, {2.5, 33.3, 40, 12, 1}},
        RestoreCase{"Long48", Extended(kSet, 8), {2.5, 33.3, 40, 12, 1}},
        RestoreCase{"Short24", Cut(kSet, 24), {2.5, 33.3, 40, 0, 0}},
        RestoreCase{"Short20", Cut(kSet, 20), {2.5, 33.3, 0, -6, 0}},
        RestoreCase{"Empty", {}, {0, 25, 75, -6, 0}},
        RestoreCase{"Clamped", ChunkBytes({25, 33.3, 100, -40, 0.5}), {10, 33.3, 100, -18, 1}},
        RestoreCase{"BypassLow", ChunkBytes({0, 50, 100, 0, 0.4}), {0, 50, 100, 0, 0}},
        RestoreCase{"BypassHigh", ChunkBytes({0, 50, 100, 0, 7}), {0, 50, 100, 0, 1}},
        RestoreCase{"BypassNegative", ChunkBytes({0, 50, 100, 0, -0.5}), {0, 50, 100, 0, 0}},
        // Non-finite stored values are no setting: their parameters keep their values.
        RestoreCase{"NaNAndInfinity",
                    ChunkBytes({std::nan(""), std::numeric_limits<double>::infinity(), 60,
                                -std::numeric_limits<double>::infinity(), std::nan("")}),
                    {5, 25, 60, -6, 0}},
        RestoreCase{"Garbage", std::vector<uint8_t>(40, 0xFF), {5, 25, 75, -6, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Volume, absent from the 24 bytes, ends at 0 and posts (0 + 18) / 36 = 0.5.
TEST_F(HostChunks, ShortRecordStillRunsEveryParameter) {
  // 24 bytes with a delegate: all five values go to the host, in index order.
  ASSERT_EQ(instance.RestoreChunk(Cut(kSet, 24)), AAX_SUCCESS);
  EXPECT_THAT(log.Lines(),
              ElementsAreArray({"touch 1", "post 1 0.25", "release 1", "touch 2", "post 2 0.333",
                                "release 2", "touch 3", "post 3 0.4", "release 3", "touch 4",
                                "post 4 0.5", "release 4", "touch 5", "post 5 1", "release 5"}));
}

// A negative fSize is refused before anything is read: no value, log line or change count moves. A
// null record is a separate error.
TEST_F(HostChunks, NegativeSizeIsRefusedAndChangesNothing) {
  ChunkRecord record = ChunkRecord::WithData(ChunkBytes({10, 0, 0, 18, 0}), kVEL1);
  record.Get()->fSize = -8;
  EXPECT_EQ(instance->SetChunk(kVEL1, record.Get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  EXPECT_EQ(instance.ChunkData(), kDefaultChunk);
  EXPECT_EQ(instance.NumberOfChanges(), 0);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(instance->SetChunk(kVEL1, nullptr), AAX_ERROR_NULL_OBJECT);
}

// Fifteen lines are touch, post and release for each of five IDs. Without a delegate, Volume 12
// lands on the host parameter as (12 + 18) / 36 = 30 / 36.
TEST_F(HostChunks, RestoreCountsOneChangeAndAnnouncesEveryValue) {
  ASSERT_EQ(instance.RestoreChunk(kSet), AAX_SUCCESS);
  EXPECT_EQ(instance.NumberOfChanges(), 1);
  EXPECT_EQ(log.Lines().size(), 15u);
  EXPECT_EQ(log.Lines()[1], "post 1 0.25");
  // Without a delegate the host-side parameters take the values directly.
  TestInstance plain(1, 44100.f);
  ASSERT_EQ(plain.RestoreChunk(kSet), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(plain->GetParameterByID("4")->GetNormalizedValue(), 30.0 / 36.0);
  EXPECT_EQ(plain.NumberOfChanges(), 1);
}

// The echo turns each post back into a host update, and each one counts: five plus the restore
// gives 6. Going to normalized and back can move a value by rounding, hence EXPECT_NEAR.
TEST_F(HostChunks, HostEchoBringsTheRequestsBackAsChanges) {
  automation.EchoTo(&instance.Params());
  ASSERT_EQ(instance.RestoreChunk(kSet), AAX_SUCCESS);
  EXPECT_EQ(instance.NumberOfChanges(), 6); // five echoed updates, then the restore itself
  // The echo maps each value to normalized and back: equal up to rounding.
  const std::vector<double> expected = {2.5, 33.3, 40, 12, 1};
  const std::vector<double> values = Values();
  ASSERT_EQ(values.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(values[i], expected[i], 1e-12) << i;
}

// Mix 1e-6 below 100 still matches and 1e-3 does not; 0.001 off on Amount, Area or Volume fails,
// and NaN never matches.
TEST_F(HostChunks, CompareToleratesSinglePrecisionOnly) {
  struct Case {
    const char* name;
    std::vector<double> stored;
    AAX_CBoolean equal;
  };
  const Case cases[] = {
      {"own", {0, 50, 100, 0, 1}, 1},
      {"Mix -1e-6", {0, 50, 100 - 1e-6, 0, 1}, 1},
      {"Mix -1e-3", {0, 50, 100 - 1e-3, 0, 1}, 0},
      {"Amount +0.001", {0.001, 50, 100, 0, 1}, 0},
      {"Area +0.001", {0, 50.001, 100, 0, 1}, 0},
      {"Volume +0.001", {0, 50, 100, 0.001, 1}, 0},
      {"NaN", {0, 50, 100, std::nan(""), 1}, 0},
  };
  for (const Case& c : cases) {
    const ChunkRecord record = ChunkRecord::WithData(ChunkBytes(c.stored), kVEL1);
    AAX_CBoolean equal = 9;
    EXPECT_EQ(instance->CompareActiveChunk(record.Get(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, c.equal) << c.name;
  }
}

TEST_F(HostChunks, CompareReadsOnlyTheRecordsData) {
  // A short or negative-size record with our ID cannot match; a foreign one always does.
  for (int32_t size : {0, 24, 39, -40}) {
    // std::max keeps the byte count non-negative for Cut; fSize is then overwritten with the
    // tested size, so -40 pairs with an empty record.
    ChunkRecord record = ChunkRecord::WithData(Cut(kDefaultChunk, std::max(size, 0)), kVEL1);
    record.Get()->fSize = size;
    AAX_CBoolean equal = 9;
    EXPECT_EQ(instance->CompareActiveChunk(record.Get(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 0) << size;
  }
  const ChunkRecord foreign = ChunkRecord::WithData(ChunkBytes({9, 9, 9, 9, 0}), kForeign);
  AAX_CBoolean equal = 9;
  EXPECT_EQ(instance->CompareActiveChunk(foreign.Get(), &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 1);
}

// Four normalized edits are saved and restored into an instance at another rate; the restored
// chunk is byte-identical and compares equal.
TEST_F(HostChunks, SavedStateRestoresIdenticallyInASecondInstance) {
  ASSERT_EQ(instance.Set("1", 0.37), AAX_SUCCESS);
  ASSERT_EQ(instance.Set("2", 0.123456789), AAX_SUCCESS);
  ASSERT_EQ(instance.Set("4", 0.9), AAX_SUCCESS);
  ASSERT_EQ(instance.Set("5", 0.2), AAX_SUCCESS);
  const std::vector<uint8_t> saved = instance.ChunkData();
  TestInstance second(1, 96000.f);
  ASSERT_EQ(second.RestoreChunk(saved), AAX_SUCCESS);
  EXPECT_EQ(second.ChunkData(), saved);
  AAX_CBoolean equal = 0;
  const ChunkRecord record = ChunkRecord::WithData(saved, kVEL1);
  EXPECT_EQ(second->CompareActiveChunk(record.Get(), &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 1);
}

// The update to "1", the bypass update and the restore count one each; the unknown ID "9" is
// refused and not counted. A null out-pointer is an error.
TEST_F(HostChunks, ChangeCounterCountsUpdatesAndRestores) {
  EXPECT_EQ(instance.NumberOfChanges(), 0);
  instance.Set("1", 0.5);
  instance.Set("", 1.0);
  instance.RestoreChunk(kSet);
  instance.Set("9", 0.5); // refused: not counted
  EXPECT_EQ(instance.NumberOfChanges(), 3);
  EXPECT_EQ(instance->GetNumberOfChanges(nullptr), AAX_ERROR_NULL_OBJECT);
}
