/* What the process timings share: a monotonic clock, starting a program, and the median with its spread. */
#pragma once
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

extern char** environ;

static long long nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int compare(const void* a, const void* b) {
    long long x = *(const long long*)a, y = *(const long long*)b;
    return (x > y) - (x < y);
}

static pid_t start(char** argv) {
    pid_t pid;
    if (posix_spawn(&pid, argv[0], NULL, NULL, argv, environ) != 0) {
        perror(argv[0]);
        exit(1);
    }
    return pid;
}

/* Starts PROGRAM with the words of WORDS as its arguments, as a shell would split them. */
static pid_t startCommand(char* program, const char* words) {
    static char split[256];
    strncpy(split, words, sizeof split - 1);
    split[sizeof split - 1] = 0;
    char* command[16] = {program};
    int count = 1;
    for (char* word = strtok(split, " "); word && count < 15; word = strtok(NULL, " "))
        command[count++] = word;
    command[count] = NULL;
    return start(command);
}

static void report(long long* samples, int count) {
    qsort(samples, count, sizeof *samples, compare);
    printf("median %.3f ms, min %.3f ms, max %.3f ms over %d runs\n", samples[count / 2] / 1e6, samples[0] / 1e6,
           samples[count - 1] / 1e6, count);
}
