/* An ALSA sequencer for machines without one (no /dev/snd): loaded with LD_PRELOAD into a host
 * that insists on opening the sequencer, it answers every sequencer and timer call the host
 * makes as a successful no-op. No MIDI flows; audio through JACK is untouched. */

#include <errno.h>
#include <stddef.h>
#include <unistd.h>

/* Keeps these symbols exported even under hidden default visibility, so that when preloaded they
   take precedence over the sequencer library's own. */
#define EXPORT __attribute__((visibility("default")))

/* The opaque records the host allocates by their size and fills through setters. */
enum { kRecordBytes = 1024, kClientId = 128, kSkewBase = 0x10000 };

/* The read end of a pipe whose write end is never written, so poll never finds it readable; it is
   made once, by the first snd_seq_open. */
static int gPipe[2] = {-1, -1}; /* a descriptor that never becomes readable, for poll */
/* Only its address is used: the host gets a non-null handle that every stub ignores. */
static char gHandle[64];        /* stands for the sequencer and timer handles */

/* Name, streams and mode are ignored; every open succeeds with the same handle. */
EXPORT int snd_seq_open(void** handle, const char* name, int streams, int mode) {
  (void)name, (void)streams, (void)mode;
  /* A failed pipe returns the negative errno, the library's error convention, and leaves gPipe at
     -1 so the next open tries again. */
  if (gPipe[0] < 0 && pipe(gPipe) != 0) return -errno;
  *handle = gHandle;
  return 0;
}

EXPORT int snd_seq_client_id(void* seq) {
  (void)seq;
  return kClientId;
}

EXPORT int snd_seq_poll_descriptors_count(void* seq, short events) {
  (void)seq, (void)events;
  /* One descriptor, which snd_seq_poll_descriptors then fills in. */
  return 1;
}

/* Only declared, so no poll header is needed; the local struct below mirrors pollfd's three fields
   in order. */
struct pollfd;
EXPORT int snd_seq_poll_descriptors(void* seq, struct pollfd* fds, unsigned int space,
                                    short events) {
  struct {
    int fd;
    short events, revents;
  }* pfd = (void*)fds;
  (void)seq;
  /* With no room the host gets 0 descriptors rather than a write past its array. */
  if (space < 1) return 0;
  pfd->fd = gPipe[0];
  pfd->events = events;
  pfd->revents = 0;
  return 1;
}

EXPORT int snd_seq_event_input(void* seq, void** event) {
  (void)seq;
  *event = NULL;
  /* -EAGAIN tells the host that no event is waiting, as a non-blocking read would. */
  return -EAGAIN;
}

EXPORT int snd_seq_query_next_client(void* seq, void* info) {
  (void)seq, (void)info;
  /* -ENOENT ends each enumeration at once, so the host sees no clients, ports, subscribers or
     timer devices. */
  return -ENOENT;
}
EXPORT int snd_seq_query_next_port(void* seq, void* info) {
  (void)seq, (void)info;
  return -ENOENT;
}
EXPORT int snd_seq_query_port_subscribers(void* seq, void* info) {
  (void)seq, (void)info;
  return -ENOENT;
}
EXPORT int snd_timer_query_next_device(void* timer, void* id) {
  (void)timer, (void)id;
  return -ENOENT;
}
EXPORT int snd_timer_id_get_class(void* id) {
  (void)id;
  return -1; /* no timer class: the end of any enumeration */
}
EXPORT int snd_timer_query_open(void** handle, const char* name, int mode) {
  (void)name, (void)mode;
  *handle = gHandle;
  /* Timer handles are the same shared handle as the sequencer's. */
  return 0;
}
EXPORT int snd_timer_open(void** handle, const char* name, int mode) {
  (void)name, (void)mode;
  *handle = gHandle;
  return 0;
}

EXPORT const char* snd_seq_client_info_get_name(const void* info) {
  (void)info;
  /* A non-null empty string, so a caller can copy or compare it. */
  return "";
}
EXPORT const char* snd_seq_port_info_get_name(const void* info) {
  (void)info;
  return "";
}
EXPORT const char* snd_timer_info_get_name(void* info) {
  (void)info;
  return "";
}
EXPORT int snd_seq_queue_tempo_get_skew_base(const void* info) {
  (void)info;
  /* Skew equal to its base reads as a ratio of 1, normal speed. */
  return kSkewBase;
}
EXPORT unsigned int snd_seq_queue_tempo_get_skew(const void* info) {
  (void)info;
  return kSkewBase;
}

/* The host allocates a record of the answered size and hands it to setters that write nothing. */
#define RECORD_SIZE(name)                                                                          \
  EXPORT size_t name(void) {                                                                       \
    return kRecordBytes;                                                                           \
  }
/* Ten record types, each given the same size, since no stub reads or writes their contents. */
RECORD_SIZE(snd_seq_client_info_sizeof)
RECORD_SIZE(snd_seq_port_info_sizeof)
RECORD_SIZE(snd_seq_port_subscribe_sizeof)
RECORD_SIZE(snd_seq_query_subscribe_sizeof)
RECORD_SIZE(snd_seq_queue_status_sizeof)
RECORD_SIZE(snd_seq_queue_tempo_sizeof)
RECORD_SIZE(snd_seq_queue_timer_sizeof)
RECORD_SIZE(snd_seq_remove_events_sizeof)
RECORD_SIZE(snd_timer_id_sizeof)
RECORD_SIZE(snd_timer_info_sizeof)

/* Everything else: success, zero, nothing. The arguments do not matter to a no-op. */
#define NO_OP(name)                                                                                \
  EXPORT long name(void) {                                                                         \
    return 0;                                                                                      \
  }
NO_OP(snd_seq_alloc_queue)
NO_OP(snd_seq_client_info_get_client)
NO_OP(snd_seq_client_info_set_client)
NO_OP(snd_seq_close)
NO_OP(snd_seq_control_queue)
NO_OP(snd_seq_create_simple_port)
NO_OP(snd_seq_delete_simple_port)
NO_OP(snd_seq_drain_output)
NO_OP(snd_seq_drop_input)
NO_OP(snd_seq_drop_output)
NO_OP(snd_seq_event_input_pending)
NO_OP(snd_seq_event_output)
NO_OP(snd_seq_event_output_direct)
NO_OP(snd_seq_free_event)
NO_OP(snd_seq_free_queue)
NO_OP(snd_seq_get_any_client_info)
NO_OP(snd_seq_get_any_port_info)
NO_OP(snd_seq_get_port_info)
NO_OP(snd_seq_get_queue_status)
NO_OP(snd_seq_get_queue_tempo)
NO_OP(snd_seq_port_info_get_capability)
NO_OP(snd_seq_port_info_get_port)
NO_OP(snd_seq_port_info_set_client)
NO_OP(snd_seq_port_info_set_port)
NO_OP(snd_seq_port_info_set_timestamp_queue)
NO_OP(snd_seq_port_info_set_timestamp_real)
NO_OP(snd_seq_port_info_set_timestamping)
NO_OP(snd_seq_port_subscribe_set_dest)
NO_OP(snd_seq_port_subscribe_set_sender)
NO_OP(snd_seq_query_subscribe_get_addr)
NO_OP(snd_seq_query_subscribe_get_index)
NO_OP(snd_seq_query_subscribe_set_index)
NO_OP(snd_seq_query_subscribe_set_root)
NO_OP(snd_seq_query_subscribe_set_type)
NO_OP(snd_seq_queue_status_get_tick_time)
NO_OP(snd_seq_queue_tempo_set_ppq)
NO_OP(snd_seq_queue_tempo_set_skew)
NO_OP(snd_seq_queue_tempo_set_tempo)
NO_OP(snd_seq_queue_timer_set_id)
NO_OP(snd_seq_queue_timer_set_type)
NO_OP(snd_seq_remove_events)
NO_OP(snd_seq_remove_events_set_channel)
NO_OP(snd_seq_remove_events_set_condition)
NO_OP(snd_seq_remove_events_set_queue)
NO_OP(snd_seq_remove_events_set_tag)
NO_OP(snd_seq_remove_events_set_time)
NO_OP(snd_seq_set_client_name)
NO_OP(snd_seq_set_port_info)
NO_OP(snd_seq_set_queue_tempo)
NO_OP(snd_seq_set_queue_timer)
NO_OP(snd_seq_subscribe_port)
NO_OP(snd_seq_unsubscribe_port)
NO_OP(snd_timer_close)
NO_OP(snd_timer_id_get_card)
NO_OP(snd_timer_id_get_device)
NO_OP(snd_timer_id_get_sclass)
NO_OP(snd_timer_id_get_subdevice)
NO_OP(snd_timer_id_set_card)
NO_OP(snd_timer_id_set_class)
NO_OP(snd_timer_id_set_device)
NO_OP(snd_timer_id_set_subdevice)
NO_OP(snd_timer_info)
NO_OP(snd_timer_info_get_resolution)
NO_OP(snd_timer_info_is_slave)
NO_OP(snd_timer_query_close)
