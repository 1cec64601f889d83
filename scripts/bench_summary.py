#!/usr/bin/env python3
"""Runs VELM's benchmark programs and prints one summary table (see bench.sh).

bench_summary.py WORK_DIR REPETITIONS BUILD [BEFORE_BUILD]
"""
import json
import os
import resource
import statistics
import subprocess
import sys

RENDER_SECONDS = 20
RENDER_RATE = 48000
RENDER_RUNS = 5


def run_benchmark(program, repetitions, extra=()):
    """Median of each benchmark of `program`, by name: {name: entry}."""
    if not os.access(program, os.X_OK):
        return {}
    out = subprocess.run(
        [program, f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json",
         "--benchmark_min_time=0.2", *extra],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b
    return medians


def counter_ns(medians, name, counter):
    for run_name, entry in medians.items():
        if run_name.split("/")[0] == name.split("/")[0] and run_name.startswith(name):
            if counter in entry:
                return entry[counter] * 1e9
    return None


def time_in(medians, name, unit):
    scale = {"ms": 1e6, "us": 1e3}[unit]
    for run_name, entry in medians.items():
        if run_name.startswith(name):
            ns = entry["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[entry["time_unit"]]
            return ns / scale
    return None


# The instruction-set variants by their dsp::SimdLevel number.
VARIANTS = ["scalar", "SSE2", "AVX2", "AVX-512"]
WORKLOADS = ["tone", "pink", "music"]
WORKLOAD_BLOCKS = [32, 64, 1024]


def ratio(a, b):
    return a / b if a is not None and b else None


def workload_rows(build, repetitions):
    """The workloads of record and their ratios to the settled tone at the same block size."""
    rows = {}
    per = "per_stereo_frame"
    work = run_benchmark(f"{build}/bin/velm_workload_bench", repetitions)
    for block in WORKLOAD_BLOCKS:
        figures = {}
        for automated in (0, 1):
            for index, signal in enumerate(WORKLOADS):
                figures[signal, automated] = counter_ns(
                    work, f"BM_Workload/signal:{index}/block:{block}/automated:{automated}", per)
        tone = figures["tone", 0]
        rows[f"tone, {block}-frame blocks (ns/frame)"] = tone
        for signal in WORKLOADS[1:]:
            rows[f"{signal} / tone, {block}-frame blocks (x)"] = ratio(figures[signal, 0], tone)
        for signal in WORKLOADS:
            rows[f"{signal} automated / tone, {block}-frame blocks (x)"] = ratio(
                figures[signal, 1], tone)
    for block in (64, 1024):
        mono = counter_ns(work, f"BM_WorkloadMono/signal:1/block:{block}/automated:0", per)
        stereo = counter_ns(work, f"BM_Workload/signal:1/block:{block}/automated:0", per)
        rows[f"mono / stereo, pink, {block}-frame blocks (x)"] = ratio(mono, stereo)

    instances = run_benchmark(f"{build}/bin/velm_instance_bench", repetitions)
    entry = instances.get("BM_InstanceMemory")
    rows["memory per instance (KiB)"] = (
        entry["bytes_per_instance"] / 1024 if entry and "bytes_per_instance" in entry else None)
    one = counter_ns(instances, "BM_Instances/1", per)
    many = counter_ns(instances, "BM_Instances/256", per)
    rows["256 instances / 1 instance, per frame (x)"] = ratio(many, one)
    return rows


def child_cpu_seconds(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def measure(build, work, repetitions, tag, input_wav, baseline):
    rows = {}
    core = run_benchmark(f"{build}/bin/velm_core_bench", repetitions)
    per = "per_stereo_frame"
    rows["settled (ns/frame)"] = counter_ns(core, "BM_ProcessBlockDriveSettled", per)
    rows["gliding (ns/frame)"] = counter_ns(core, "BM_ProcessBlockDriveGliding", per)
    rows["Amount to 0 after loud (ns/frame)"] = counter_ns(core, "BM_WorstAmountToZeroAfterLoud", per)
    rows["Area to 100 % from 0 % (ns/frame)"] = counter_ns(core, "BM_WorstAreaToFullFromZero", per)
    rows["subnormal input (ns/frame)"] = counter_ns(core, "BM_WorstSubnormalInput", per)
    rows["decay after impulse (ns/frame)"] = counter_ns(core, "BM_WorstDecayAfterImpulse", per)

    simd = run_benchmark(f"{build}/bin/velm_simd_bench", repetitions)
    for level, name in enumerate(VARIANTS):
        rows[f"settled, {name} forced (ns/frame)"] = counter_ns(
            simd, f"BM_VariantSettled/{level}", per)
    for level, name in enumerate(VARIANTS):
        rows[f"gliding, {name} forced (ns/frame)"] = counter_ns(
            simd, f"BM_VariantGliding/{level}", per)

    rows.update(workload_rows(build, repetitions))

    host = run_benchmark(f"{build}/bin/velm_aax_bench", repetitions)
    through = counter_ns(host, "BM_RenderThroughModule", "per_frame")
    direct = counter_ns(host, "BM_ProcessBlockDirect", "per_frame")
    rows["render callback (ns/frame)"] = through
    rows["boundary overhead (ns/frame)"] = (
        through - direct if through is not None and direct is not None else None)

    frames = RENDER_SECONDS * RENDER_RATE
    out_wav = os.path.join(work, f"out-{tag}.wav")
    velm = [f"{build}/bin/velm", "render", input_wav, out_wav, "--amount", "5", "--area", "60"]
    rows["velm render, whole process (ns/frame)"] = statistics.median(
        child_cpu_seconds(velm) for _ in range(RENDER_RUNS)) / frames * 1e9
    if baseline:
        rows["straightforward file-to-file (ns/frame)"] = statistics.median(
            child_cpu_seconds([baseline, input_wav, out_wav]) for _ in range(RENDER_RUNS)
        ) / frames * 1e9
        rows["file I/O alone (ns/frame)"] = statistics.median(
            child_cpu_seconds([baseline, input_wav, out_wav, "--copy"])
            for _ in range(RENDER_RUNS)) / frames * 1e9

    editor = run_benchmark(f"{build}/bin/velm_editor_bench", max(3, repetitions // 2))
    for scale in (1, 2, 3):
        rows[f"editor open, screen scale {scale} (ms)"] = time_in(
            editor, f"BM_OpenEditor/{scale}", "ms")
    rows["big knob strip at scale 3, whole decode (ms)"] = time_in(
        editor, "BM_DecodeBigKnobStrip3x", "ms")
    rows["full redraw, draw scale 1 (us)"] = time_in(editor, "BM_FullRedraw/1", "us")
    rows["full redraw, draw scale 2 (us)"] = time_in(editor, "BM_FullRedraw/2", "us")
    rows["knob redraw (us)"] = time_in(editor, "BM_KnobRedraw", "us")
    return rows


def main():
    work, repetitions, builds = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    baseline = f"{builds[0]}/bin/velm_render_baseline"
    if not os.access(baseline, os.X_OK):
        baseline = None
    input_wav = os.path.join(work, "input.wav")
    if baseline:
        subprocess.run([baseline, "--make-input", input_wav, str(RENDER_SECONDS)], check=True)
    else:
        subprocess.run([f"{builds[0]}/bin/velm", "demo-signal", input_wav], check=True,
                       stdout=subprocess.DEVNULL)

    load_before = os.getloadavg()[0]
    tags = ["after", "before"] if len(builds) > 1 else ["this build"]
    results = [measure(b, work, repetitions, t, input_wav, baseline) for b, t in zip(builds, tags)]
    load_after = os.getloadavg()[0]

    names = list(results[0].keys())
    width = max(len(n) for n in names) + 2
    header = "".join(f"{t:>14}" for t in tags)
    if len(builds) > 1:
        header += f"{'after/before':>14}"
    print(f"{'median of ' + str(repetitions) + ' runs':<{width}}{header}")
    for n in names:
        values = [r.get(n) for r in results]
        digits = 2 if n.endswith("(x)") else 1
        line = f"{n:<{width}}" + "".join(
            f"{v:>14.{digits}f}" if v is not None else f"{'-':>14}" for v in values)
        if len(values) > 1 and None not in values and values[1]:
            line += f"{values[0] / values[1]:>14.2f}"
        print(line)
    settled = results[0].get("settled (ns/frame)")
    if settled:
        worst = max(results[0][n] for n in names
                    if n.startswith(("Amount to", "Area to", "subnormal", "decay"))
                    and results[0][n] is not None)
        print(f"{'worst case / settled':<{width}}{worst / settled:>14.2f}")
    render, plain = results[0].get("velm render, whole process (ns/frame)"), results[0].get(
        "straightforward file-to-file (ns/frame)")
    if render and plain:
        print(f"{'velm render / straightforward':<{width}}{render / plain:>14.2f}")
    print(f"load average (1 min) {load_before:.2f} before, {load_after:.2f} after; "
          f"{os.cpu_count()} processors")


if __name__ == "__main__":
    main()
