// SPDX-License-Identifier: AGPL-3.0-or-later
// Replays saved inputs through a fuzz target's entry point, built with the
// normal compiler: every file named, and every file inside every folder
// named, is fed once. A crash or a sanitizer report fails the run; a file
// that cannot be read fails it too, a folder that does not exist is
// skipped (a target may have no regression cases yet).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

bool Replay(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto start = std::chrono::steady_clock::now();
    // A copy of exactly the file's size, so that reading past its end is
    // caught by the sanitizers as it is under the fuzzer.
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%8.1f ms  %s\n", ms, file.c_str());
    return true;
}

std::vector<fs::path> Files_Of(const fs::path& arg)
{
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_directory(arg, ec)) {
        for (const auto& entry : fs::directory_iterator(arg, ec))
            if (entry.is_regular_file(ec) && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else if (fs::exists(arg, ec)) {
        files.push_back(arg);
    }
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i)
        for (const fs::path& file : Files_Of(argv[i])) {
            ok = Replay(file) && ok;
            ++count;
        }
    std::printf("%d inputs replayed\n", count);
    return ok ? 0 : 1;
}
