// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qr_image.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

std::string Make_Temp_Folder()
{
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vantrel-qr-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        return "";
    return tmpl + "/";
}

std::vector<std::string> Qr_Modules(const std::string& text)
{
    // The text goes through a file: no quoting of arbitrary bytes in a command.
    std::string folder = Make_Temp_Folder();
    if (folder.empty())
        return {};
    std::string in = folder + "text";
    std::ofstream(in, std::ios::binary) << text;
    std::string cmd = "qrencode -t ASCII -m 0 -8 -r '" + in + "' -o - 2>/dev/null";
    std::vector<std::string> rows;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::string line;
        for (int c; (c = std::fgetc(p)) != EOF;) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            // Two characters per module.
            std::string row;
            for (std::size_t i = 0; i + 1 < line.size() + 1; i += 2)
                row += line[i] == '#' ? '#' : ' ';
            rows.push_back(row);
            line.clear();
        }
        if (pclose(p) != 0)
            rows.clear();
    }
    std::remove(in.c_str());
    rmdir(folder.c_str());
    return rows;
}

TBitmap32 Qr_Bitmap(const std::vector<std::string>& modules, int px, int x, int y, int width, int height)
{
    const int n = static_cast<int>(modules.size());
    TBitmap32 bmp;
    bmp.Resize(width > 0 ? width : x + n * px + 4 * px, height > 0 ? height : y + n * px + 4 * px);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < static_cast<int>(modules[r].size()); ++c) {
            if (modules[r][c] != '#')
                continue;
            for (int dy = 0; dy < px; ++dy)
                for (int dx = 0; dx < px; ++dx) {
                    int X = x + c * px + dx, Y = y + r * px + dy;
                    if (X < bmp.Width && Y < bmp.Height)
                        bmp.Scan_Line(Y)[X] = 0xFF000000u;
                }
        }
    return bmp;
}

bool Have_Qrencode()
{
    static const bool have = !Qr_Modules("x").empty();
    return have;
}

std::string Qr_Inline_Image(const std::vector<std::string>& modules, float x, float y, float size)
{
    const int q = 4, n = static_cast<int>(modules.size()) + 2 * q;
    std::string hex;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int mr = r - q, mc = c - q;
            bool dark = mr >= 0 && mr < n - 2 * q && mc >= 0 && mc < static_cast<int>(modules[mr].size()) &&
                        modules[mr][mc] == '#';
            hex += dark ? "00" : "FF";
        }
        hex += '\n';
    }
    char head[160];
    std::snprintf(head, sizeof head, "q\n%g 0 0 %g %g %g cm\nBI /W %d /H %d /CS /G /BPC 8 /F /AHx ID\n", size, size,
                  x, y, n, n);
    return std::string(head) + hex + ">\nEI\nQ";
}
