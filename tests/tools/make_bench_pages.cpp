// SPDX-License-Identifier: AGPL-3.0-or-later
// Writes the pages of scripts/bench-pages into a folder: shapes-10000.pdf,
// shapes-100000.pdf and sign-900.pdf; shapes-2000.pdf, the page of
// scripts/bench-batch; and spot-10000.pdf, the 10 000 shapes stroked in a
// spot colour instead of on a layer (scripts/bench-spot).
//
// Usage: make_bench_pages DIR
#include "support/bench_pages.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool Write(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_pages DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = Write(dir + "/shapes-2000.pdf", Shapes_Page(2000)) &&
                    Write(dir + "/shapes-10000.pdf", Shapes_Page(10000)) &&
                    Write(dir + "/shapes-100000.pdf", Shapes_Page(100000)) &&
                    Write(dir + "/sign-900.pdf", Circle_Sign_900()) &&
                    Write(dir + "/spot-10000.pdf", Shapes_Page(10000, cmSpot));
    if (!ok) std::fprintf(stderr, "make_bench_pages: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
