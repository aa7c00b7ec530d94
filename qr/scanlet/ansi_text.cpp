// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ansi_text.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <vector>

namespace {

// Bytes of the UTF-8 sequence that starts with lead (1 for a stray byte, so
// that skipping always moves on).
std::size_t Utf8_Seq_Len(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Byte-by-byte copy for when iconv cannot be opened: ASCII passes, anything
// else is "?" per character.
std::size_t Ascii_Fallback(const std::string& utf8, char* out, std::size_t size)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size() && n < size;) {
        auto c = static_cast<unsigned char>(utf8[i]);
        out[n++] = c < 0x80 ? static_cast<char>(c) : '?';
        i += Utf8_Seq_Len(c);
    }
    return n;
}

}  // namespace

std::size_t Utf8_To_Ansi(const std::string& utf8, char* out, std::size_t size)
{
    if (!out || size == 0)
        return 0;
    const char* codeset = nl_langinfo(CODESET);
    iconv_t cd = iconv_open(codeset && *codeset ? codeset : "ASCII", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Ascii_Fallback(utf8, out, size);

    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* dst = out;
    std::size_t dst_left = size;
    while (in_left > 0) {
        if (iconv(cd, &in, &in_left, &dst, &dst_left) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;  // E2BIG: iconv stopped before the first character that does not fit
        // Unmappable (or broken) character: one "?" in its place.
        if (dst_left == 0)
            break;
        *dst++ = '?';
        --dst_left;
        std::size_t skip = Utf8_Seq_Len(static_cast<unsigned char>(*in));
        skip = skip < in_left ? skip : in_left;
        in += skip;
        in_left -= skip;
    }
    // Stateful code pages end in their initial shift state when room is left.
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
    iconv_close(cd);
    return static_cast<std::size_t>(dst - out);
}

std::size_t Ansi_Length(const std::string& utf8)
{
    // A buffer that is filled up may have stopped early: try a larger one.
    for (std::size_t size = 4 * utf8.size() + 16;; size *= 2) {
        std::vector<char> scratch(size);
        const std::size_t n = Utf8_To_Ansi(utf8, scratch.data(), size);
        if (n < size)
            return n;
    }
}
