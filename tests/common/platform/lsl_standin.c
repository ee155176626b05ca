/* A stand-in for the lab-streaming library with the C functions the stream devices bind, for
 * the binding's test. Four streams: "groupN.userN-vesko.eeg" (two float channels, two samples
 * waiting), "groupN.userN-sensors.events" (one string channel, one sample),
 * "groupN.userN-vesko.dc" whose pulls report a lost stream and "groupN.userN-vesko.rx" whose
 * opening times out. Every call is appended to
 * a log that the test reads through lsl_standin_log. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* An info holds nothing but a stream index. Name, format and channel count are all looked up by
   that index in the parallel tables below. */
struct info
{
    int stream;
};

struct inlet
{
    /* Copied from the info at creation, so the info can be destroyed while the inlet is still in
       use. */
    int stream;
    /* Samples already handed out. calloc starts it at zero. */
    int pulled;
};

/* Parallel tables indexed by stream 0 to 3, in the order lsl_resolve_all hands the streams out. */
static const char* const names[] = {"groupN.userN-vesko.eeg", "groupN.userN-sensors.events", "groupN.userN-vesko.dc",
                                    "groupN.userN-vesko.rx"};
static const int32_t formats[] = {1, 3, 1, 1};
static const int32_t counts[] = {2, 1, 24, 25};

/* Every note is followed by ';'. Once the buffer is full, later notes are dropped. */
static char log_text[8192];
/* Goes up for each info, inlet or string that is made and down for each one destroyed. A value
   back at its start means every object was freed. */
static int live_objects;

static void note(const char* text)
{
    size_t used = strlen(log_text);
    /* The +2 leaves room for the ';' and the terminating zero. A note that does not fit is dropped
       whole, never cut short. */
    if (used + strlen(text) + 2 < sizeof log_text) {
        strcat(log_text, text);
        strcat(log_text, ";");
    }
}

const char* lsl_standin_log(void)
{
    return log_text;
}

int lsl_standin_live(void)
{
    return live_objects;
}

static struct info* new_info(int stream)
{
    struct info* made = malloc(sizeof *made);
    made->stream = stream;
    ++live_objects;
    return made;
}

/* Makes a fresh info for each of the first min(elements, 4) streams. For example, elements 2
   yields streams 0 and 1 and returns 2. The caller owns each info. wait_time is only logged, e.g.
   1.0 is logged as "1.000". */
int32_t lsl_resolve_all(void** buffer, uint32_t elements, double wait_time)
{
    char text[64];
    snprintf(text, sizeof text, "resolve_all %u %.3f", elements, wait_time);
    note(text);
    int32_t found = 0;
    for (int i = 0; i < 4 && (uint32_t)i < elements; ++i)
        buffer[found++] = new_info(i);
    return found;
}

const char* lsl_get_name(void* info)
{
    return names[((struct info*)info)->stream];
}

int32_t lsl_get_channel_count(void* info)
{
    return counts[((struct info*)info)->stream];
}

int32_t lsl_get_channel_format(void* info)
{
    return formats[((struct info*)info)->stream];
}

/* The copy is a separate counted object, so the original and the copy each need their own destroy. */
void* lsl_copy_streaminfo(void* info)
{
    return new_info(((struct info*)info)->stream);
}

void lsl_destroy_streaminfo(void* info)
{
    --live_objects;
    free(info);
}

/* The buffer arguments are only logged, and the info is not kept. */
void* lsl_create_inlet(void* info, int32_t max_buflen, int32_t max_chunklen, int32_t recover)
{
    char text[64];
    snprintf(text, sizeof text, "create_inlet %d %d %d", max_buflen, max_chunklen, recover);
    note(text);
    struct inlet* made = calloc(1, sizeof *made);
    made->stream = ((struct info*)info)->stream;
    ++live_objects;
    return made;
}

/* Only stream 3 fails to open, with *ec set to -1. Every other stream sets it to 0. */
void lsl_open_stream(void* in, double timeout, int32_t* ec)
{
    char text[64];
    snprintf(text, sizeof text, "open_stream %.3f", timeout);
    note(text);
    *ec = ((struct inlet*)in)->stream == 3 ? -1 : 0;
}

void lsl_destroy_inlet(void* in)
{
    --live_objects;
    free(in);
}

/* Shared body of every numeric pull. Stream 2 sets *ec to -2. Any stream other than 0, and stream
   0 after two samples, returns timestamp 0 with *ec 0. Stream 0's first pull gives 1.5, 3.0 with
   stamp 10.0. Its second gives -2.0, -4.0 with stamp 10.004. */
static double next_numeric(void* in, double* values, int32_t elements, double timeout, int32_t* ec)
{
    struct inlet* inlet = in;
    char text[64];
    snprintf(text, sizeof text, "pull %d %.3f", elements, timeout);
    note(text);
    *ec = 0;
    if (inlet->stream == 2) {
        *ec = -2;
        return 0.0;
    }
    if (inlet->stream != 0 || inlet->pulled >= 2)
        return 0.0;
    for (int32_t i = 0; i < elements; ++i)
        values[i] = inlet->pulled == 0 ? 1.5 * (i + 1) : -2.0 * (i + 1);
    /* pulled is tested before it is incremented, so the first pull gets 10.0. */
    return inlet->pulled++ == 0 ? 10.0 : 10.004;
}

/* elements is clamped to 64 to fit the local array. The caller's buffer is written only when the
   stamp is non-zero. Each value is converted by a C cast, so 1.5 becomes 1 in the integer
   variants. */
#define NUMERIC_PULL(suffix, type)                                                                \
    double lsl_pull_sample_##suffix(void* in, type* buffer, int32_t elements, double timeout,     \
                                    int32_t* ec)                                                  \
    {                                                                                             \
        double values[64] = {0};                                                                  \
        if (elements > 64)                                                                        \
            elements = 64;                                                                        \
        double stamp = next_numeric(in, values, elements, timeout, ec);                           \
        for (int32_t i = 0; i < elements && stamp != 0.0; ++i)                                    \
            buffer[i] = (type)values[i];                                                          \
        return stamp;                                                                             \
    }

/* One pull per sample type: char, int16_t, int32_t, float and double. */
NUMERIC_PULL(c, char)
NUMERIC_PULL(s, int16_t)
NUMERIC_PULL(i, int32_t)
NUMERIC_PULL(f, float)
NUMERIC_PULL(d, double)

double lsl_pull_sample_buf(void* in, char** buffer, uint32_t* lengths, int32_t elements, double timeout, int32_t* ec)
{
    /* Every stream, whatever its index, yields exactly one sample. Each element gets its own
       counted 7-byte copy, and its length includes the inner zero. The caller frees each copy with
       lsl_destroy_string. */
    struct inlet* inlet = in;
    char text[64];
    snprintf(text, sizeof text, "pull_buf %d %.3f", elements, timeout);
    note(text);
    *ec = 0;
    /* The check comes before the increment, so only the first call returns data. Later calls
       return 0 with *ec 0. */
    if (inlet->pulled >= 1)
        return 0.0;
    ++inlet->pulled;
    /* A string with a zero byte inside: its length, not its end, says how long it is. */
    static const char event[] = {'b', 'l', 'i', 'n', 'k', '\0', '2'};
    for (int32_t i = 0; i < elements; ++i) {
        buffer[i] = malloc(sizeof event);
        memcpy(buffer[i], event, sizeof event);
        lengths[i] = sizeof event;
        ++live_objects;
    }
    return 20.5;
}

void lsl_destroy_string(char* text)
{
    --live_objects;
    free(text);
}
