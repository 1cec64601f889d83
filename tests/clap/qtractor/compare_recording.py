"""Holds a recording of Qtractor's Master outputs (made by jack_loop) to velm render's output of
the same signal: aligned on JACK's frame clock, every recorded sample must equal the rendered one
bit for bit.

usage: compare_recording.py RECORDING LEAD:REFERENCE...
  REFERENCE   velm render's output (32-bit float WAV) of the signal after LEAD frames of silence.
              The plug-in adds +-1e-15 with a sign that alternates every frame since it was
              created, which the host's pre-roll decides: references whose leads differ by one
              frame differ in that sign, and one of them must match.
Exits 0 when one matches, 1 when none does, 3 when none does or the recording has gaps in its
frame times after the JACK server reported xruns (the graph may have skipped Qtractor: retry).
"""

import struct
import sys

CHANNELS = 2
# A recorded frame louder than this is the signal's onset; the lead-in is at most 1e-15.
ONSET_LEVEL = 1e-6
MAX_LATENCY = 16384


def read_recording(path):
    data = open(path, "rb").read()
    xruns, period = struct.unpack_from("<II", data, 0)
    offset = 8
    periods = []
    record_bytes = 4 * CHANNELS * period
    while offset < len(data):
        frame_time, play_index = struct.unpack_from("<Iq", data, offset)
        offset += 12
        samples = data[offset:offset + record_bytes]
        offset += record_bytes
        periods.append((frame_time, play_index, samples))
    return xruns, period, periods


def read_float_wav(path):
    """The sample bytes (float32, interleaved) of a WAV file's data chunk."""
    data = open(path, "rb").read()
    offset = 12
    fmt = None
    while offset + 8 <= len(data):
        tag, size = struct.unpack_from("<4sI", data, offset)
        body = data[offset + 8:offset + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body, 0)
        elif tag == b"data":
            if not fmt or fmt[0] != 3 or fmt[1] != CHANNELS or fmt[5] != 32:
                sys.exit(f"{path}: not 32-bit float stereo")
            return body
        offset += 8 + size + (size & 1)
    sys.exit(f"{path}: no audio")


def main():
    recording = sys.argv[1]
    references = [(int(lead), read_float_wav(path))
                  for lead, path in (arg.split(":", 1) for arg in sys.argv[2:])]
    xruns, period, periods = read_recording(recording)
    frame_bytes = 4 * CHANNELS

    # Frames keyed by JACK frame time; a lost period leaves a gap in the times.
    gaps = sum(1 for a, b in zip(periods, periods[1:]) if (b[0] - a[0]) % 2**32 != period)
    if gaps:
        print(f"the recording lost periods ({xruns} xruns, {gaps} gaps in the frame times)")
        return 3
    start = next(p[0] - p[1] for p in periods if p[1] >= 0)  # frame time of signal frame 0
    recorded = b"".join(p[2] for p in periods)
    first_time = periods[0][0]

    values = struct.unpack(f"<{len(recorded) // 4}f", recorded)
    onset = next((i // CHANNELS for i, v in enumerate(values) if abs(v) > ONSET_LEVEL), None)
    if onset is None:
        print("the recording is silent: nothing came through Qtractor's Master bus")
        return 1
    latency = (first_time + onset - start) % 2**32
    if latency > MAX_LATENCY:
        print(f"the onset came {latency} frames after the signal's: not the played signal")
        return 1

    # Recorded frame k is the host's output at frame time first_time + k, for signal frame
    # first_time + k - start - latency, which is reference frame lead + that.
    first_signal = (first_time - start - latency) % 2**32
    first_signal = first_signal - 2**32 if first_signal >= 2**31 else first_signal
    best = None
    for number, (lead, reference) in enumerate(references):
        n_frames = len(recorded) // frame_bytes
        first_ref = first_signal + lead
        lo = max(0, -first_ref)
        hi = min(n_frames, len(reference) // frame_bytes - first_ref)
        if hi - lo < n_frames // 2:
            print("the references do not cover the recording")
            return 1
        got = recorded[lo * frame_bytes:hi * frame_bytes]
        want = reference[(first_ref + lo) * frame_bytes:(first_ref + hi) * frame_bytes]
        if got == want:
            print(f"Qtractor's output equals velm render's bit for bit: {hi - lo} frames, "
                  f"latency {latency} frames, reference {number + 1}, {xruns} xruns")
            return 0
        a = struct.unpack(f"<{len(got) // 4}f", got)
        b = struct.unpack(f"<{len(want) // 4}f", want)
        diffs = [(abs(x - y), i) for i, (x, y) in enumerate(zip(a, b)) if x != y]
        worst = max(diffs)
        summary = (len(diffs), worst[0], (worst[1] // CHANNELS) + lo, number + 1)
        if best is None or summary[0] < best[0]:
            best = summary
    print("Qtractor's output differs from velm render's: %d samples, at most %g (frame %d, "
          "reference %d); latency %d frames, %d xruns" % (best + (latency, xruns)))
    return 3 if xruns else 1


if __name__ == "__main__":
    sys.exit(main())
