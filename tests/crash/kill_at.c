/*
 * Preloaded into a process under test: kills it with SIGKILL at a chosen
 * file operation, as a power supply or an operator's kill would, without
 * ptrace. Configured by the environment:
 *   TARVELO_KILL_OP    "write" (write, pwrite, pwrite64) or "unlink"
 *   TARVELO_KILL_FILE  a shell pattern matched against the file's base name
 *   TARVELO_KILL_NTH   kill at the nth matching call (default 1)
 * The kill happens before the call reaches the kernel, so the file never sees it.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fnmatch.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static const char* killOp;
static const char* killFile;
static long remaining = 1;

__attribute__((constructor)) static void readConfiguration(void)
{
    killOp = getenv("TARVELO_KILL_OP");
    killFile = getenv("TARVELO_KILL_FILE");
    const char* nth = getenv("TARVELO_KILL_NTH");
    if (nth)
        remaining = atol(nth);
}

static int nameMatches(const char* path)
{
    const char* slash = strrchr(path, '/');
    return fnmatch(killFile, slash ? slash + 1 : path, 0) == 0;
}

static int descriptorMatches(int fd)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return 0;
    path[length] = '\0';
    return nameMatches(path);
}

static int watching(const char* op)
{
    return killOp && killFile && strcmp(op, killOp) == 0;
}

static void hit(void)
{
    if (--remaining <= 0)
        kill(getpid(), SIGKILL);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buffer, size_t size)
{
    if (watching("write") && descriptorMatches(fd))
        hit();
    return NEXT(write)(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset)
{
    if (watching("write") && descriptorMatches(fd))
        hit();
    return NEXT(pwrite)(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset)
{
    if (watching("write") && descriptorMatches(fd))
        hit();
    return NEXT(pwrite64)(fd, buffer, size, offset);
}

int unlink(const char* path)
{
    if (watching("unlink") && nameMatches(path))
        hit();
    return NEXT(unlink)(path);
}
