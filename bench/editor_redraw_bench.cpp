// Costs of the editor, headless: redrawing the whole window at draw scales 1 and 2 (what a resize
// or the bubble moving to another knob costs), one knob moving (what a drag step costs), both at
// screen scale 1, opening the editor at screen scales 1, 2 and 3 (decoding the images of that
// scale as far as the first draw needs), and decoding the largest image whole.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "AAXEditorDelegate.h"
#include "IGraphics.h"
#include "ResourceLookup.h"
#include "VELM.h"
#include "VELMParams.h"
#include "drawing/APIBitmap.h"
#include "platform/headless/HeadlessView.h"

namespace {

namespace fs = std::filesystem;
using namespace iplug::igraphics;

// A bundle of VELM's identifier around the built art, registered once per process.
void RegisterArt() {
  static const bool registered = [] {
    const fs::path bundle =
        fs::temp_directory_path() / ("velm-bench-" + std::to_string(getpid())) / "VELM.aaxplugin";
    fs::create_directories(bundle / "Contents");
    std::ofstream(bundle / "Contents" / "Info.txt") << VELM::GetConfig().bundleID << "\n";
    std::error_code ec;
    fs::create_directory_symlink(VELM_BENCH_ART_DIR, bundle / "Contents" / "Resources", ec);
    RegisterBundlePath(bundle.string());
    return true;
  }();
  (void)registered;
}

struct Editor {
  explicit Editor(float drawScale, float screenScale = 1.f) {
    RegisterArt();
    plug->SetMakeViewFunc([screenScale](IGraphics& ui, void*) {
      return std::make_unique<HeadlessView>(ui, screenScale);
    });
    plug->OpenWindow(nullptr);
    ui = plug->GetUI();
    ui->Resize(ui->Width(), ui->Height(), drawScale);
    ui->DrawAll();
  }
  ~Editor() { plug->CloseWindow(); }
  std::unique_ptr<VELM> instance = std::make_unique<VELM>(iplug::InstanceInfo{});
  std::unique_ptr<iplug::AAXEditorDelegate> plug =
      std::make_unique<iplug::AAXEditorDelegate>(*instance);
  IGraphics* ui = nullptr;
};

void BM_FullRedraw(benchmark::State& state) {
  Editor editor(static_cast<float>(state.range(0)));
  for (auto _ : state) {
    editor.ui->DrawAll();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_KnobRedraw(benchmark::State& state) {
  Editor editor(1.f);
  IControl* amount = nullptr;
  editor.ui->ForControlWithParam(kAmount, [&amount](IControl* c) { amount = c; });
  int step = 0;
  for (auto _ : state) {
    // A new frame each time, as during a drag; the bubble is not involved.
    amount->SetValueFromDelegate((step++ % 51) / 50.0);
    editor.ui->OnRedrawTick();
  }
}
BENCHMARK(BM_KnobRedraw)->Unit(benchmark::kMicrosecond);

// Opening at the screen scale of argument 0: make-graphics, layout (opening every bitmap of that
// scale), the first draw (decoding the rows down to the frames shown) and closing again.
void BM_OpenEditor(benchmark::State& state) {
  const auto screenScale = static_cast<float>(state.range(0));
  for (auto _ : state) {
    Editor editor(1.f, screenScale);
    benchmark::DoNotOptimize(editor.ui);
  }
}
BENCHMARK(BM_OpenEditor)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Decoding all of the largest image, the big knob's strip at scale 3: what opening costs once
// every frame has been shown (spread over idle ticks and drags after the lazy open).
void BM_DecodeBigKnobStrip3x(benchmark::State& state) {
  const std::string path = std::string(VELM_BENCH_ART_DIR) + "/BKNOB@3x.png";
  for (auto _ : state) {
    const auto image = APIBitmap::Load(path, 3);
    if (!image) {
      state.SkipWithError("cannot decode BKNOB@3x.png");
      break;
    }
    benchmark::DoNotOptimize(image->GetSurface());
  }
}
BENCHMARK(BM_DecodeBigKnobStrip3x)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
