// Campaign aid for the fuzz targets: with QM_FUZZ_SLOWEST naming a folder, each process keeps
// there the input that cost it the most CPU time so far ("slowest-<pid>.bin", with its time in
// microseconds in "slowest-<pid>.txt"). Thread CPU time, not wall time, so a machine busy with
// other work does not make an input look slow. Without the variable it costs one clock read.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

class SlowestInputWatch {
public:
    SlowestInputWatch(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), start_(now()) {}
    SlowestInputWatch(const SlowestInputWatch&) = delete;
    SlowestInputWatch& operator=(const SlowestInputWatch&) = delete;

    ~SlowestInputWatch() {
        static const char* dir = std::getenv("QM_FUZZ_SLOWEST");
        static long long slowest = -1;
        const long long us = (now() - start_) / 1000;
        if (!dir || !*dir || us <= slowest) return;
        slowest = us;
        const std::string base = std::string(dir) + "/slowest-" + std::to_string(getpid());
        if (std::FILE* f = std::fopen((base + ".bin").c_str(), "wb")) {
            if (size_) std::fwrite(data_, 1, size_, f);
            std::fclose(f);
        }
        if (std::FILE* f = std::fopen((base + ".txt").c_str(), "w")) {
            std::fprintf(f, "%lld\n", us);
            std::fclose(f);
        }
    }

private:
    static long long now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    long long start_;
};
