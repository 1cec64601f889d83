/* A JACK client that plays a signal into a host's inputs and records the host's outputs, period
 * by period, with the frame time of each period: the recording can then be aligned on JACK's
 * frame clock whatever the host's latency, and a period the graph lost shows as a gap.
 * A host may open its ports before its plug-ins are in the path, passing silence through as
 * silence: the lead-in starts once the host's output is not all zero while it gets silence (VELM
 * adds an offset of about 1e-15 to every frame).
 *
 * usage: jack_loop SIGNAL RECORDING TO_1 TO_2 FROM_1 FROM_2
 *   SIGNAL     raw float32 stereo frames, interleaved, played after a lead-in of silence
 *   RECORDING  written: uint32 xruns seen while recording, uint32 period frames, then for each
 *              period uint32 frame time, int64 index into SIGNAL of its first frame (negative
 *              during the lead-in) and its recorded stereo frames (float32, interleaved)
 *   TO_n       the host's input ports the signal goes to; FROM_n its output ports recorded
 * Exits 0 when done, 1 on any failure (with a message), 2 when the run does not finish in time. */

#define _POSIX_C_SOURCE 200809L

#include <jack/jack.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum {
  kChannels = 2,
  kLeadFrames = 48000, /* silence first: the host settles into the recorded graph */
  kTailFrames = 48000, /* then the host's latency and the plug-in's decay are recorded */
  kTimeoutSeconds = 120
};

typedef struct {
  uint32_t frameTime;
  int64_t playIndex;
} PeriodHeader;

static jack_client_t* gClient;
static jack_port_t* gPlay[kChannels];
static jack_port_t* gRecord[kChannels];
static const float* gSignal;
static int64_t gSignalFrames;
static uint32_t gPeriod;
static PeriodHeader* gHeaders; /* one per recorded period */
static float* gRecorded;       /* gPeriod * kChannels floats per recorded period */
static size_t gMaxPeriods;
static size_t gPeriods;
static int64_t gPosition = -kLeadFrames;
static int gPluginHeard; /* the host's output was not silent: the plug-in is in the path */
static atomic_int gRunning;
static atomic_int gDone;
static atomic_uint gXruns;

static int Process(jack_nframes_t nFrames, void* arg) {
  (void)arg;
  float* play[kChannels];
  const float* record[kChannels];
  for (int ch = 0; ch < kChannels; ++ch) {
    play[ch] = jack_port_get_buffer(gPlay[ch], nFrames);
    record[ch] = jack_port_get_buffer(gRecord[ch], nFrames);
  }
  const int active = atomic_load(&gRunning) && !atomic_load(&gDone) && nFrames == gPeriod;
  for (jack_nframes_t i = 0; i < nFrames; ++i) {
    const int64_t index = gPosition + (int64_t)i;
    for (int ch = 0; ch < kChannels; ++ch)
      play[ch][i] =
          active && index >= 0 && index < gSignalFrames ? gSignal[index * kChannels + ch] : 0.0f;
  }
  if (!active) return 0;
  if (!gPluginHeard) {
    for (jack_nframes_t i = 0; i < nFrames; ++i)
      for (int ch = 0; ch < kChannels; ++ch)
        if (record[ch][i] != 0.0f) gPluginHeard = 1;
    return 0; /* still silence played: the lead-in starts with the next period */
  }
  if (gPeriods < gMaxPeriods) {
    gHeaders[gPeriods].frameTime = jack_last_frame_time(gClient);
    gHeaders[gPeriods].playIndex = gPosition;
    float* out = gRecorded + gPeriods * gPeriod * kChannels;
    for (jack_nframes_t i = 0; i < nFrames; ++i)
      for (int ch = 0; ch < kChannels; ++ch)
        out[i * kChannels + ch] = record[ch][i];
    ++gPeriods;
  }
  gPosition += nFrames;
  if (gPosition >= gSignalFrames + kTailFrames || gPeriods == gMaxPeriods) atomic_store(&gDone, 1);
  return 0;
}

static int OnXrun(void* arg) {
  (void)arg;
  if (atomic_load(&gRunning)) atomic_fetch_add(&gXruns, 1u);
  return 0;
}

static float* ReadSignal(const char* path, int64_t* nFrames) {
  FILE* file = fopen(path, "rb");
  if (!file) return NULL;
  float* data = NULL;
  if (fseek(file, 0, SEEK_END) == 0) {
    const long bytes = ftell(file);
    const long frameBytes = (long)(sizeof(float) * kChannels);
    if (bytes > 0 && bytes % frameBytes == 0 && fseek(file, 0, SEEK_SET) == 0) {
      data = malloc((size_t)bytes);
      if (data && fread(data, 1, (size_t)bytes, file) == (size_t)bytes) {
        *nFrames = bytes / frameBytes;
      } else {
        free(data);
        data = NULL;
      }
    }
  }
  fclose(file);
  return data;
}

static int WriteRecording(const char* path) {
  FILE* file = fopen(path, "wb");
  if (!file) return 0;
  const uint32_t header[2] = {atomic_load(&gXruns), gPeriod};
  int ok = fwrite(header, sizeof header, 1, file) == 1;
  for (size_t p = 0; ok && p < gPeriods; ++p) {
    ok = fwrite(&gHeaders[p].frameTime, sizeof(uint32_t), 1, file) == 1 &&
         fwrite(&gHeaders[p].playIndex, sizeof(int64_t), 1, file) == 1 &&
         fwrite(gRecorded + p * gPeriod * kChannels, sizeof(float) * kChannels, gPeriod, file) ==
             gPeriod;
  }
  return fclose(file) == 0 && ok;
}

static int Fail(const char* what) {
  fprintf(stderr, "jack_loop: %s\n", what);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 7) return Fail("usage: jack_loop SIGNAL RECORDING TO_1 TO_2 FROM_1 FROM_2");
  gSignal = ReadSignal(argv[1], &gSignalFrames);
  if (!gSignal) return Fail("cannot read the signal (raw float32 stereo frames)");

  gClient = jack_client_open("velm-loop", JackNoStartServer, NULL);
  jack_client_t* client = gClient;
  if (!client) return Fail("cannot connect to the JACK server");
  static const char* const kPlayNames[kChannels] = {"play_1", "play_2"};
  static const char* const kRecordNames[kChannels] = {"record_1", "record_2"};
  for (int ch = 0; ch < kChannels; ++ch) {
    gPlay[ch] =
        jack_port_register(client, kPlayNames[ch], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    gRecord[ch] =
        jack_port_register(client, kRecordNames[ch], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    if (!gPlay[ch] || !gRecord[ch]) return Fail("cannot register the ports");
  }
  gPeriod = jack_get_buffer_size(client);
  gMaxPeriods = (size_t)((kLeadFrames + gSignalFrames + kTailFrames) / gPeriod + 2);
  gHeaders = calloc(gMaxPeriods, sizeof *gHeaders);
  gRecorded = calloc(gMaxPeriods * gPeriod * kChannels, sizeof(float));
  if (!gHeaders || !gRecorded) return Fail("out of memory");
  jack_set_process_callback(client, Process, NULL);
  jack_set_xrun_callback(client, OnXrun, NULL);
  if (jack_activate(client) != 0) return Fail("cannot activate the client");
  for (int ch = 0; ch < kChannels; ++ch) {
    if (jack_connect(client, jack_port_name(gPlay[ch]), argv[3 + ch]) != 0 ||
        jack_connect(client, argv[5 + ch], jack_port_name(gRecord[ch])) != 0)
      return Fail("cannot connect to the host's ports");
  }
  atomic_store(&gRunning, 1);

  const struct timespec tick = {0, 10 * 1000 * 1000};
  int waited = 0;
  while (!atomic_load(&gDone) && waited < kTimeoutSeconds * 100) {
    nanosleep(&tick, NULL);
    ++waited;
  }
  const int done = atomic_load(&gDone);
  jack_deactivate(client);
  jack_client_close(client);
  if (!done) {
    fprintf(stderr, "jack_loop: the run did not finish within %d s\n", kTimeoutSeconds);
    return 2;
  }
  if (!WriteRecording(argv[2])) return Fail("cannot write the recording");
  return 0;
}
