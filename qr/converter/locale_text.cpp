// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qr/converter/locale_text.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

std::string Locale_To_Utf8(const std::string& bytes)
{
    const char* codeset = nl_langinfo(CODESET);
    iconv_t cd = iconv_open("UTF-8", codeset && *codeset ? codeset : "ASCII");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without a converter only ASCII is certain.
        std::string out = bytes;
        for (char& c : out)
            if (static_cast<unsigned char>(c) >= 0x80)
                c = '?';
        return out;
    }
    std::string out;
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char buf[256];
    while (in_left > 0) {
        char* dst = buf;
        std::size_t dst_left = sizeof buf;
        std::size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a character cut at the end: one "?" per byte.
        out += '?';
        ++in;
        --in_left;
    }
    char* dst = buf;
    std::size_t dst_left = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    iconv_close(cd);
    return out;
}
