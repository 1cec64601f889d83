// The host program against hostile paths, files and numbers, run as a subprocess: each case
// states the command, its exit status, the one line it prints, and what must hold on disk
// afterwards (nothing lost, nothing replaced that is not a regular file, nothing half-written).

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AudioFiles.h"
#include "Subprocess.h"
#include "TerminalProcess.h"
#include "VelmCli.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using velmtest::ProcessResult;
using velmtest::ReadBytes;
using velmtest::TempDir;
using velmtest::WriteBytes;

// Exit status for a refused or failed run. kExitUsage marks a command line rejected before any
// work.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kFrames = 2000;
// Size of a saved state, as the wrong-size warning below quotes it ("not the 40 of a saved
// state").
constexpr size_t kStateBytes = 40;
constexpr size_t kMaxNameBytes = 255; // NAME_MAX of the usual Linux file systems

// A 48 kHz mono float WAV whose samples are a sine of amplitude 0.5. It never reaches full scale,
// so no case sees clipping from the input itself.
velmtest::AudioData Tone(int nFrames = kFrames) {
  velmtest::AudioData data{48000, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}};
  for (int i = 0; i < nFrames; ++i)
    data.samples.push_back(0.5f * std::sin(0.05f * static_cast<float>(i)));
  return data;
}

// Returns -1 when libsndfile cannot open the file. A missing, non-audio or half-written file then
// fails any comparison with a frame count.
long long FramesIn(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  // The frame count is already in info after sf_open, so the file is closed before returning it.
  if (!file) return -1;
  sf_close(file);
  return info.frames;
}

// Returns 0 when stat fails, so S_ISCHR and S_ISFIFO are false and permission comparisons fail
// rather than pass by accident.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Counts newline characters, so a one-line message ending in '\n' gives 1, and text without a
// newline gives 0.
int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A WAV of 16-bit mono whose data chunk declares `declaredFrames` but holds `presentFrames`.
std::vector<uint8_t> TruncatedWav(uint32_t declaredFrames, uint32_t presentFrames) {
  // Bytes are appended little-endian, as RIFF requires. For (4800, 250) the RIFF size is 36 + 9600
  // = 9636 and the data size 9600, yet only 500 sample bytes follow.
  std::vector<uint8_t> w;
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&w](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&w](const char* t) {
    for (int i = 0; i < 4; ++i)
      w.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // 36 covers "WAVE", the 24-byte fmt chunk and the 8-byte data chunk header that come before the
  // samples.
  u32(36 + declaredFrames * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);         // PCM
  u16(1);         // mono
  u32(48000);     // Hz
  u32(48000 * 2); // bytes per second
  u16(2);         // block align
  u16(16);        // bits
  tag("data");
  u32(declaredFrames * 2);
  for (uint32_t i = 0; i < presentFrames; ++i)
    u16(static_cast<uint16_t>(1000 * (i % 7)));
  return w;
}

// A 16-bit FLAC of kFrames frames whose header gives `totalSamples` as its length (0: none, as
// encoders write when streaming). The length is the low 36 bits of STREAMINFO bytes 10..17, which
// follow the "fLaC" marker and the block's 4-byte header.
std::vector<uint8_t> FlacDeclaring(const std::string& path, uint64_t totalSamples) {
  velmtest::AudioData data = Tone();
  data.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  EXPECT_TRUE(velmtest::WriteAudio(path, data));
  std::vector<uint8_t> bytes = ReadBytes(path);
  // 21 = 4 bytes of "fLaC", 4 of the block header, then byte 13 of STREAMINFO, where the 36-bit
  // length begins in the low nibble.
  constexpr size_t kLengthStart = 4 + 4 + 13; // its top 4 bits share a byte with the sample size
  // Keeps the high nibble and puts bits 32..35 of the length in the low one. Callers pass values
  // below 2^36, so the shift fits in four bits.
  bytes[kLengthStart] = static_cast<uint8_t>((bytes[kLengthStart] & 0xF0) | (totalSamples >> 32));
  for (int i = 0; i < 4; ++i)
    bytes[kLengthStart + 1 + i] = static_cast<uint8_t>(totalSamples >> (24 - 8 * i));
  return bytes;
}

/** A case's working folder: "@name" in an argument stands for a file in it. */
class Scene {
public:
  // Joins a name to the temporary folder. Every file a case creates or checks is built this way.
  std::string operator/(const std::string& name) const { return dir / name; }
  // Only arguments starting with '@' are rewritten, so "/dev/null", "/dev/zero" and "-" reach the
  // program unchanged.
  std::vector<std::string> Expand(const std::vector<std::string>& args) const {
    std::vector<std::string> out;
    for (const std::string& a : args)
      out.push_back(a.starts_with("@") ? dir / a.substr(1) : a);
    return out;
  }
  // ASSERT_TRUE inside a helper returns only from this helper. The test body checks
  // HasFatalFailure afterwards to stop the case.
  void WriteTone(const std::string& name, int nFrames = kFrames) const {
    ASSERT_TRUE(velmtest::WriteAudio(dir / name, Tone(nFrames)));
  }
  /** Leftovers other than `expected`: temporary files must never remain. */
  std::vector<std::string> Entries() const { return dir.List(); }

  // Each Scene owns a fresh TempDir, so cases never see one another's files.
  TempDir dir;
};

// One row of the table-driven test. A null setUp or check is skipped, and an empty message means
// stderr must stay empty.
struct HostileCase {
  const char* name;
  std::function<void(Scene&)> setUp;
  std::vector<std::string> args;
  int exitCode;
  const char* message; // a part of the one line on stderr; "" for none at all
  std::function<void(const Scene&)> check;
};

// Used by the test-name generators below, which turn the case's name into the gtest parameter
// name.
std::string Describe(const HostileCase& c) {
  return c.name;
}

// Test listings show the case's name, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

// Content whose survival proves a file was left untouched, and whose absence proves it was
// replaced.
const std::vector<uint8_t> kOldBytes{'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};

std::vector<HostileCase> RenderCases() {
  // 251 'n' characters plus ".wav" make exactly kMaxNameBytes = 255 bytes, the longest name the
  // file system allows.
  const std::string longName = std::string(kMaxNameBytes - 4, 'n') + ".wav";
  return {
      {"output is the input",
       [](Scene& s) { s.WriteTone("in.wav"); },
       {"render", "@in.wav", "@in.wav"},
       kExitFailure,
       "in.wav' is an input: choose another output file",
       [](const Scene& s) { EXPECT_EQ(FramesIn(s / "in.wav"), kFrames); }},
      {"output is a hard link to the input",
       [](Scene& s) {
         // Both names share one inode, so a comparison of path strings alone would not catch that
         // the output is the input.
         s.WriteTone("in.wav");
         ASSERT_EQ(link((s / "in.wav").c_str(), (s / "hard.wav").c_str()), 0);
       },
       {"render", "@in.wav", "@hard.wav"},
       kExitFailure,
       "hard.wav' is the same file as the input '",
       [](const Scene& s) { EXPECT_EQ(FramesIn(s / "in.wav"), kFrames); }},
      {"state saved over the output",
       [](Scene& s) { s.WriteTone("in.wav"); },
       {"render", "@in.wav", "@out.wav", "--save-state", "@out.wav"},
       kExitFailure,
       "is given for two outputs",
       [](const Scene& s) { EXPECT_FALSE(fs::exists(s / "out.wav")); }},
      {"state saved over the input",
       [](Scene& s) { s.WriteTone("in.wav"); },
       {"render", "@in.wav", "@out.wav", "--save-state", "@in.wav"},
       kExitFailure,
       "is an input: choose another output file",
       [](const Scene& s) { EXPECT_EQ(FramesIn(s / "in.wav"), kFrames); }},
      {"state saved back to the file it was restored from",
       [](Scene& s) {
         s.WriteTone("in.wav");
         // An all-zero state is restored and then saved back to the same path. The check expects
         // the same 40 bytes.
         WriteBytes(s / "state", std::vector<uint8_t>(kStateBytes, 0));
       },
       {"render", "@in.wav", "@out.wav", "--state", "@state", "--save-state", "@state"},
       0,
       "",
       [](const Scene& s) {
         // Restored (Area 0 from the zeros), then saved whole.
         EXPECT_EQ(ReadBytes(s / "state"), std::vector<uint8_t>(kStateBytes, 0));
       }},
      {"audio written over the state restored",
       [](Scene& s) {
         // The state file is read as an input, so writing audio to it is refused and its 40 bytes
         // must survive.
         s.WriteTone("in.wav");
         WriteBytes(s / "state", std::vector<uint8_t>(kStateBytes, 0));
       },
       {"render", "@in.wav", "@state", "--state", "@state"},
       kExitFailure,
       "is an input: choose another output file",
       [](const Scene& s) { EXPECT_EQ(ReadBytes(s / "state").size(), kStateBytes); }},
      {"symbolic link: its target is replaced, the link stays",
       [](Scene& s) {
         s.WriteTone("in.wav");
         WriteBytes(s / "target.wav", kOldBytes);
         // The link target is relative, so it resolves against the link's own folder, the scene
         // directory.
         ASSERT_EQ(symlink("target.wav", (s / "link.wav").c_str()), 0);
       },
       {"render", "@in.wav", "@link.wav"},
       0,
       "",
       [](const Scene& s) {
         EXPECT_TRUE(fs::is_symlink(s / "link.wav"));
         EXPECT_EQ(FramesIn(s / "target.wav"), kFrames);
       }},
      {"symbolic link to nothing",
       [](Scene& s) {
         s.WriteTone("in.wav");
         // The link points at nothing; the check shows the program did not create the missing
         // target through it.
         ASSERT_EQ(symlink("missing.wav", (s / "link.wav").c_str()), 0);
       },
       {"render", "@in.wav", "@link.wav"},
       kExitFailure,
       "symbolic link to a missing file",
       [](const Scene& s) { EXPECT_FALSE(fs::exists(s / "missing.wav")); }},
      {"device node: written through, never replaced",
       [](Scene& s) { s.WriteTone("in.wav"); },
       {"render", "@in.wav", "/dev/null", "--save-state", "/dev/null"},
       0,
       "",
       [](const Scene&) { EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null"))); }},
      {"permission bits of the file replaced are kept",
       [](Scene& s) {
         // Distinct modes 0640 and 0600 on the two files show that each replaced file keeps its
         // own permission bits, not a default.
         s.WriteTone("in.wav");
         WriteBytes(s / "out.wav", kOldBytes);
         WriteBytes(s / "state", kOldBytes);
         ASSERT_EQ(chmod((s / "out.wav").c_str(), 0640), 0);
         ASSERT_EQ(chmod((s / "state").c_str(), 0600), 0);
       },
       {"render", "@in.wav", "@out.wav", "--save-state", "@state"},
       0,
       "",
       [](const Scene& s) {
         EXPECT_EQ(ModeOf(s / "out.wav") & 07777, 0640u);
         EXPECT_EQ(ModeOf(s / "state") & 07777, 0600u);
         EXPECT_EQ(FramesIn(s / "out.wav"), kFrames);
         EXPECT_EQ(ReadBytes(s / "state").size(), kStateBytes);
       }},
      {"names up to the file system's limit, new and replaced",
       [longName](Scene& s) {
         s.WriteTone("in.wav");
         // An existing 255-byte state name is replaced; the audio output's 255-byte name is new.
         // Both paths are covered.
         WriteBytes(s / (std::string(kMaxNameBytes, 's')), kOldBytes);
       },
       {"render", "@in.wav", "@" + longName, "--save-state", "@" + std::string(kMaxNameBytes, 's')},
       0,
       "",
       [longName](const Scene& s) {
         EXPECT_EQ(FramesIn(s / longName), kFrames);
         EXPECT_EQ(ReadBytes(s / std::string(kMaxNameBytes, 's')).size(), kStateBytes);
       }},
      {"bad state path found before the output is replaced",
       [](Scene& s) {
         // The old output exists and must keep kOldBytes. The unusable state path has to be
         // rejected before out.wav is touched.
         s.WriteTone("in.wav");
         WriteBytes(s / "out.wav", kOldBytes);
       },
       {"render", "@in.wav", "@out.wav", "--save-state", "@missing/state"},
       kExitFailure,
       "folder does not exist",
       [](const Scene& s) { EXPECT_EQ(ReadBytes(s / "out.wav"), kOldBytes); }},
      {"output is a directory",
       [](Scene& s) {
         s.WriteTone("in.wav");
         // The directory must still be a directory afterwards, so it is neither removed nor
         // replaced by a file.
         fs::create_directory(s / "folder");
       },
       {"render", "@in.wav", "@folder"},
       kExitFailure,
       "is a directory",
       [](const Scene& s) { EXPECT_TRUE(fs::is_directory(s / "folder")); }},
      {"input is a directory",
       [](Scene& s) { fs::create_directory(s / "folder"); },
       {"render", "@folder", "@out.wav"},
       kExitFailure,
       "cannot read '",
       [](const Scene& s) { EXPECT_FALSE(fs::exists(s / "out.wav")); }},
      {"state from an endless device fails fast",
       [](Scene& s) { s.WriteTone("in.wav"); },
       {"render", "@in.wav", "@out.wav", "--state", "/dev/zero"},
       kExitFailure,
       "'/dev/zero' is not a state file (larger than 64 KiB)",
       [](const Scene& s) { EXPECT_FALSE(fs::exists(s / "out.wav")); }},
      {"state of the wrong size: restored with a warning",
       [](Scene& s) {
         // Three bytes where 40 are expected: the render still succeeds, with one warning line.
         s.WriteTone("in.wav");
         WriteBytes(s / "short", {0, 0, 0});
       },
       {"render", "@in.wav", "@out.wav", "--state", "@short"},
       0,
       "short' holds 3 bytes, not the 40 of a saved state",
       [](const Scene& s) { EXPECT_EQ(FramesIn(s / "out.wav"), kFrames); }},
      {"state is a directory",
       [](Scene& s) {
         // A state path that is a directory stops the run before any output is created.
         s.WriteTone("in.wav");
         fs::create_directory(s / "folder");
       },
       {"render", "@in.wav", "@out.wav", "--state", "@folder"},
       kExitFailure,
       "it is a directory",
       [](const Scene& s) { EXPECT_FALSE(fs::exists(s / "out.wav")); }},
      {"truncated input: rendered with a warning",
       [](Scene& s) { WriteBytes(s / "cut.wav", TruncatedWav(4800, 250)); },
       {"render", "@cut.wav", "@out.wav"},
       0,
       "cut.wav' is truncated (its header declares more audio than it holds); rendered the 250 "
       "frames present",
       [](const Scene& s) { EXPECT_EQ(FramesIn(s / "out.wav"), 250); }},
      {"non-finite input samples: rendered with a warning and their count",
       [](Scene& s) {
         // One NaN at index 100 and one infinity at 200 make the count of 2 in the expected
         // warning.
         velmtest::AudioData data = Tone();
         data.samples[100] = std::numeric_limits<float>::quiet_NaN();
         data.samples[200] = std::numeric_limits<float>::infinity();
         ASSERT_TRUE(velmtest::WriteAudio(s / "nan.wav", data));
       },
       {"render", "@nan.wav", "@out.wav"},
       0,
       "nan.wav' holds 2 non-finite samples (NaN or infinity); its channel's output is not finite",
       [](const Scene& s) { EXPECT_EQ(FramesIn(s / "out.wav"), kFrames); }},
      {"non-finite input samples with processing off: passed through",
       [](Scene& s) {
         // With --bypass 0 the single NaN is passed through, and the message says so instead of
         // warning about non-finite output.
         velmtest::AudioData data = Tone();
         data.samples[100] = std::numeric_limits<float>::quiet_NaN();
         ASSERT_TRUE(velmtest::WriteAudio(s / "nan.wav", data));
       },
       {"render", "@nan.wav", "@out.wav", "--bypass", "0"},
       0,
       "nan.wav' holds 1 non-finite sample (NaN or infinity); passed through as they are",
       nullptr},
      {"bypass halfway rounds up, as a saved state or a host's value does",
       [](Scene& s) { s.WriteTone("in.wav"); },
       {"render", "@in.wav", "@out.wav", "--bypass", "0.5", "--save-state", "@state"},
       0,
       "--bypass 0.5 is not one of the parameter's steps; using 1",
       [](const Scene& s) { EXPECT_EQ(velmtest::StateValues(s / "state").at(4), 1.0); }},
      {"FLAC without a length in its header: rendered whole, into any container",
       [](Scene& s) { WriteBytes(s / "stream.flac", FlacDeclaring(s / "stream.flac", 0)); },
       {"render", "@stream.flac", "@out.aiff"},
       0,
       "",
       [](const Scene& s) { EXPECT_EQ(FramesIn(s / "out.aiff"), kFrames); }},
      {"FLAC without a length, into WAV: a plain WAV, not RF64",
       [](Scene& s) { WriteBytes(s / "stream.flac", FlacDeclaring(s / "stream.flac", 0)); },
       {"render", "@stream.flac", "@out.wav"},
       0,
       "",
       [](const Scene& s) {
         // FramesIn confirms the whole length was rendered. The first four bytes tell a plain RIFF
         // WAV from one starting "RF64".
         EXPECT_EQ(FramesIn(s / "out.wav"), kFrames);
         const std::vector<uint8_t> head = ReadBytes(s / "out.wav");
         ASSERT_GE(head.size(), 4u);
         EXPECT_EQ(std::string(head.begin(), head.begin() + 4), "RIFF");
       }},
      {"FLAC claiming far more than it holds: what it holds, with a warning",
       [](Scene& s) {
         // The largest 36-bit length, 2^36-1 samples, is far beyond the 2000 frames actually
         // present.
         WriteBytes(s / "claim.flac", FlacDeclaring(s / "claim.flac", (1ULL << 36) - 1));
       },
       {"render", "@claim.flac", "@out.aiff"},
       0,
       "claim.flac' is truncated (its header declares more audio than it holds); rendered the "
       "2000 frames present",
       [](const Scene& s) { EXPECT_EQ(FramesIn(s / "out.aiff"), kFrames); }},
      {"the standard output is never a file named '-'",
       [](Scene& s) { s.WriteTone("in.wav"); },
       {"render", "@in.wav", "-", "--save-state", "-"},
       kExitFailure,
       "'-' is given for two outputs",
       [](const Scene& s) { EXPECT_FALSE(fs::exists(s / "-")); }},
  };
}

std::vector<HostileCase> OtherCases() {
  // A Scene's folder starts empty in these cases, so an empty listing means the command created
  // nothing at all.
  const auto nothingWritten = [](const Scene& s) { EXPECT_THAT(s.Entries(), testing::IsEmpty()); };
  return {
      {"response: rate far too high",
       nullptr,
       {"response", "--rate", "1e9"},
       kExitUsage,
       "--rate 1e9 is outside 1000..768000 Hz",
       nothingWritten},
      {"response: rate absurd",
       nullptr,
       {"response", "--rate", "1e40"},
       kExitUsage,
       "--rate 1e40 is outside",
       nothingWritten},
      {"response: rate too low",
       nullptr,
       {"response", "--rate", "999"},
       kExitUsage,
       "--rate 999 is outside",
       nothingWritten},
      {"response: frequency that would take days",
       nullptr,
       {"response", "--freq", "1e-9"},
       kExitUsage,
       "--freq 1e-9 is outside 1..24000 Hz",
       nothingWritten},
      {"editor: a huge time step ends at once",
       nullptr,
       {"editor", "--snapshot", "@x.png", "--advance-ms", "1e19", "--advance-ms", "1e308"},
       0,
       "",
       [](const Scene& s) { EXPECT_GT(ReadBytes(s / "x.png").size(), 1000u); }},
      {"editor: bad state path found before the picture is replaced",
       [](Scene& s) { WriteBytes(s / "x.png", kOldBytes); },
       {"editor", "--snapshot", "@x.png", "--save-state", "@missing/state"},
       kExitFailure,
       "folder does not exist",
       [](const Scene& s) { EXPECT_EQ(ReadBytes(s / "x.png"), kOldBytes); }},
      {"response: plot through a symbolic link: its target is replaced, the link stays",
       [](Scene& s) {
         WriteBytes(s / "target.png", kOldBytes);
         ASSERT_EQ(chmod((s / "target.png").c_str(), 0640), 0);
         ASSERT_EQ(symlink("target.png", (s / "link.png").c_str()), 0);
       },
       {"response", "--freq", "1000", "--plot", "@link.png"},
       0,
       "",
       [](const Scene& s) {
         EXPECT_TRUE(fs::is_symlink(s / "link.png"));
         EXPECT_EQ(ModeOf(s / "target.png") & 07777, 0640u);
         EXPECT_GT(velmtest::PngSize(s / "target.png").first, 0);
       }},
      {"response: plot with a name at the file system's limit",
       nullptr,
       {"response", "--freq", "1000", "--plot", "@" + std::string(kMaxNameBytes - 4, 'p') + ".svg"},
       0,
       "",
       [](const Scene& s) {
         // The name is 251 'p' characters plus ".svg", 255 bytes. More than 100 bytes shows real
         // SVG content was written.
         EXPECT_GT(ReadBytes(s / (std::string(kMaxNameBytes - 4, 'p') + ".svg")).size(), 100u);
       }},
      {"response: plot into a folder that does not exist, found before measuring",
       nullptr,
       {"response", "--freq", "1000", "--plot", "@missing/r.png"},
       kExitFailure,
       "folder does not exist",
       nothingWritten},
      {"response: sweep values outside the range are named",
       nullptr,
       {"response", "--freq", "1000", "--sweep", "volume=-100,0"},
       0,
       "--sweep volume=-100 is outside -18..18; using -18",
       nothingWritten},
      {"response: a sweep of too many values is quoted short",
       nullptr,
       {"response", "--sweep",
        "amount=" +
            [] {
              // Builds "0" followed by 9999 copies of ",1", 10000 values. The expected error
              // quotes only the first sixteen and then "...".
              std::string values = "0";
              for (int i = 1; i < 10000; ++i)
                values += ",1";
              return values;
            }()},
       kExitUsage,
       "amount=0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1...: give 1 to 8 values",
       nothingWritten},
      {"editor: picture and state at one path",
       nullptr,
       {"editor", "--snapshot", "@x.png", "--save-state", "@x.png"},
       kExitFailure,
       "is given for two outputs",
       nothingWritten},
  };
}

class VelmHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(VelmHostile, RefusesOrCopesAndLeavesNothingBehind) {
  const HostileCase& c = GetParam();
  Scene scene;
  // Cases whose setUp is null start from an empty folder.
  if (c.setUp) c.setUp(scene);
  // ASSERT_* in a setUp lambda only leaves the lambda, so a failed setUp is caught here before the
  // program runs.
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // Snapshot of the folder, compared after a failed run to prove nothing was added, removed or
  // renamed.
  const std::vector<std::string> before = scene.Entries();
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult r = velmtest::RunProcess(VELM_TOOL_PATH, scene.Expand(c.args));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // Prints the program's stderr on a mismatch, so the cause is shown in the test output.
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  // A non-empty message means exactly one stderr line, prefixed "velm: ", that contains the case's
  // text.
  if (*c.message) {
    EXPECT_EQ(LineCount(r.err), 1) << r.err;
    EXPECT_THAT(r.err, testing::StartsWith("velm: "));
    EXPECT_THAT(r.err, HasSubstr(c.message));
  } else {
    // Success cases with no message must print nothing on stderr, warnings included.
    EXPECT_EQ(r.err, "");
  }
  // No temporary file, hidden or not, is ever left.
  for (const std::string& name : scene.Entries())
    EXPECT_FALSE(name.starts_with(".")) << name;
  // Only failed runs must leave the folder exactly as before; successful runs create outputs that
  // the case's check examines.
  if (r.exitCode != 0) {
    EXPECT_EQ(scene.Entries(), before);
  }
  // Runs last, after the generic checks. Cases with a null check rely on those alone.
  if (c.check) c.check(scene);
  // A generous bound: what hangs or reads forever takes far longer.
  EXPECT_LT(seconds, 60.0);
}

// gtest parameter names may hold only letters, digits and underscores, so "output is the input"
// becomes "output_is_the_input".
INSTANTIATE_TEST_SUITE_P(Render, VelmHostile, testing::ValuesIn(RenderCases()),
                         [](const auto& info) {
                           std::string name = Describe(info.param);
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });
// Same naming as the Render suite. The two suites share the test body but take their cases from
// separate tables.
INSTANTIATE_TEST_SUITE_P(Other, VelmHostile, testing::ValuesIn(OtherCases()), [](const auto& info) {
  std::string name = Describe(info.param);
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// A FIFO at the output path receives the complete file and stays a FIFO, whichever command
// writes it.
TEST(VelmHostileFifo, OutputFifoIsWrittenThrough) {
  // Each writer's arguments lack the output path. The FIFO path is appended before the run.
  struct Writer {
    std::vector<std::string> args; // the FIFO is the last
    const char* fifoName;
    std::function<void(const std::string& copy)> check;
  };
  const Writer writers[] = {
      {{"render", "@in.wav"},
       "pipe.wav",
       [](const std::string& copy) { EXPECT_EQ(FramesIn(copy), kFrames); }},
      {{"response", "--freq", "1000", "--plot"},
       "pipe.png",
       [](const std::string& copy) { EXPECT_GT(velmtest::PngSize(copy).first, 0); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.args[0]);
    Scene scene;
    scene.WriteTone("in.wav");
    const std::string fifo = scene / w.fifoName;
    // Mode 0600 FIFO in the scene folder. The check after the run shows it was written through and
    // not replaced by a regular file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> received;
    // Opening a FIFO for writing blocks until a reader opens it, so without this thread the
    // subprocess would wait forever. ReadBytes returns once the writer closes.
    std::thread reader([&] { received = ReadBytes(fifo); });
    std::vector<std::string> args = scene.Expand(w.args);
    args.push_back(fifo);
    const ProcessResult r = velmtest::RunProcess(VELM_TOOL_PATH, args);
    // Joined before any check, so received holds the full stream and the thread has finished.
    reader.join();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    // The received bytes are copied to a regular file so that FramesIn and PngSize read them like
    // any other output.
    const std::string copy = scene / "copy";
    WriteBytes(copy, received);
    w.check(copy);
  }
}

// velm render - - between two pipes: any format libsndfile reads from a pipe in (WAV; FLAC it
// reads from files only), WAV (or --format) out, the length unknown until the end; the progress
// line stays on the terminal.
TEST(VelmHostileFifo, PipesInAndOut) {
  Scene scene;
  velmtest::AudioData data = Tone();
  // 16-bit PCM WAV, a format libsndfile can read from a pipe.
  data.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  ASSERT_TRUE(velmtest::WriteAudio(scene / "in.wav", data));
  const std::string velm = VELM_TOOL_PATH;
  for (const auto& [input, format, checked] :
       {std::tuple{"in.wav", "", "out.wav"}, std::tuple{"in.wav", "--format flac", "out.flac"},
        std::tuple{"in.wav", "--format aiff", "out.aiff"}}) {
    SCOPED_TRACE(std::string(input) + " " + format);
    // cat on both sides makes standard input and standard output pipes rather than files, and - -
    // asks velm for both.
    const std::string command = "cat '" + scene / input + "' | '" + velm + "' render - - " +
                                format + " | cat > '" + scene / checked + "'";
    // Runs in the scene folder, so a file wrongly named "-" would appear there and fail the check
    // after the loop.
    const ProcessResult r = velmtest::RunProcess("/bin/sh", {"-c", command}, scene.dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FramesIn(scene / checked), kFrames);
  }
  EXPECT_FALSE(fs::exists(scene / "-"));
  // Single-file form from a pipe with the progress line on: no second opening of the input.
  const std::string command =
      "cat '" + scene / "in.wav" + "' | '" + velm + "' render - '" + scene / "term.wav" + "'";
  // Stderr is a terminal here, which is what turns the progress line on while the input comes from
  // a pipe.
  const ProcessResult shown = velmtest::RunWithTerminalStderr("/bin/sh", {"-c", command});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  // 2000 frames at 48 kHz last about 0.04 s, which the progress line shows as 0:00.0.
  EXPECT_THAT(shown.err, testing::ContainsRegex("rendered 0:00\\.0 of audio in"));
  EXPECT_EQ(FramesIn(scene / "term.wav"), kFrames);
}

// A device that can seek is written directly: no staging copy in the temporary folder.
TEST(VelmHostileFifo, DevicesAreWrittenDirectly) {
  Scene scene;
  scene.WriteTone("in.wav");
  // env sets TMPDIR for the child only, to a folder that does not exist. A staging copy in the
  // temporary folder would fail, so exit 0 shows /dev/null was written directly.
  const ProcessResult r = velmtest::RunProcess(
      "/usr/bin/env", {"TMPDIR=" + scene / "missing", VELM_TOOL_PATH, "render", scene / "in.wav",
                       "/dev/null", "--save-state", "/dev/null"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A bare file name of a module in the current folder is that file, not a library search.
TEST(VelmHostileModule, BareModuleNameLoadsTheFileHere) {
  const fs::path module = VELM_MODULE_PATH;
  // Runs in the module's own folder and passes only its file name, so success means the file in
  // the current folder was loaded.
  const ProcessResult r =
      velmtest::RunProcess(VELM_TOOL_PATH, {"describe", "--module", module.filename().string()},
                           module.parent_path().string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("VELM"));
}

// A module copied out of its bundle (with its editor library) finds no images: an error, not a
// blank picture.
TEST(VelmHostileModule, ModuleOutsideItsBundleIsAnError) {
  // Both libraries are copied out of the build tree into an empty folder, away from the bundle's
  // resources.
  Scene scene;
  fs::copy_file(VELM_MODULE_PATH, scene / "VELM.so");
  fs::copy_file(fs::path(VELM_MODULE_PATH).parent_path() / "VELM-editor.so",
                scene / "VELM-editor.so");
  // No shared copy in a Music folder either.
  const char* home = std::getenv("HOME");
  // HOME and XDG_CONFIG_HOME are changed in this test process and inherited by the child, so its
  // home is the empty scene folder. Both are restored after the run.
  const std::string savedHome = home ? home : "";
  setenv("HOME", scene.dir.Path().c_str(), 1);
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = xdg ? xdg : "";
  unsetenv("XDG_CONFIG_HOME");
  const ProcessResult r = velmtest::RunProcess(
      VELM_TOOL_PATH, {"editor", "--snapshot", scene / "x.png", "--module", scene / "VELM.so"});
  setenv("HOME", savedHome.c_str(), 1);
  // A variable that was unset or empty before stays unset.
  if (!savedXdg.empty()) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  EXPECT_EQ(r.exitCode, kExitFailure);
  EXPECT_EQ(LineCount(r.err), 1) << r.err;
  // The message names BG.png, and no picture may be left behind.
  EXPECT_THAT(r.err, HasSubstr("resources not found (BG.png"));
  EXPECT_FALSE(fs::exists(scene / "x.png"));
}

// A module whose editor library is missing or damaged renders as ever; only the editor fails,
// with one line that names the library, and writes no picture.
TEST(VelmHostileModule, MissingOrDamagedEditorLibraryFailsOnlyTheEditor) {
  Scene scene;
  scene.WriteTone("in.wav");
  fs::copy_file(VELM_MODULE_PATH, scene / "VELM.so");
  // First pass: only VELM.so was copied, so the editor library is missing. Second pass: a text
  // file takes its place.
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    if (damaged) std::ofstream(scene / "VELM-editor.so") << "not a library\n";
    const ProcessResult editor = velmtest::RunProcess(
        VELM_TOOL_PATH, {"editor", "--snapshot", scene / "x.png", "--module", scene / "VELM.so"});
    EXPECT_EQ(editor.exitCode, kExitFailure);
    EXPECT_EQ(LineCount(editor.err), 1) << editor.err;
    EXPECT_THAT(editor.err, HasSubstr("the editor library could not be loaded"));
    EXPECT_THAT(editor.err, HasSubstr("VELM-editor.so"));
    EXPECT_FALSE(fs::exists(scene / "x.png"));
    // Rendering with the same module must still succeed in both passes, showing the editor library
    // is needed only by the editor command.
    const ProcessResult render =
        velmtest::RunProcess(VELM_TOOL_PATH, {"render", scene / "in.wav", scene / "out.wav",
                                              "--module", scene / "VELM.so"});
    EXPECT_EQ(render.exitCode, 0) << render.err;
    EXPECT_TRUE(fs::exists(scene / "out.wav"));
  }
}

} // namespace
