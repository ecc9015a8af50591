#pragma once
// While it lives, no file of this process may grow past `limit` bytes: a
// write past it fails part-way with EFBIG, as on a disk that fills up (the
// signal that would end the process is ignored meanwhile).
#include <csignal>
#include <sys/resource.h>

struct FileSizeLimit
{
    rlimit saved {};
    void (*handler)(int) = nullptr;
    bool ok = false;
    explicit FileSizeLimit(rlim_t limit)
    {
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
            return;
        handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = limit;
        ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
};
