// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/text_format.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace {

// One "C" locale for the whole process; created on first use and kept, since
// freeing it at exit could race with late formatting from static destructors.
locale_t C_Locale()
{
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Switches the calling thread to the "C" locale for the lifetime of the guard.
class TLocale_Guard {
public:
  TLocale_Guard()
  {
    locale_t loc = C_Locale();
    Old_ = loc ? uselocale(loc) : static_cast<locale_t>(0);
  }
  ~TLocale_Guard()
  {
    if (Old_) uselocale(Old_);
  }
  TLocale_Guard(const TLocale_Guard&) = delete;
  TLocale_Guard& operator=(const TLocale_Guard&) = delete;

private:
  locale_t Old_;
};

}  // namespace

std::string VFmt(const char* fmt, va_list args)
{
  if (!fmt) return {};
  TLocale_Guard guard;
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof(small), fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof(small)) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  va_copy(copy, args);
  std::vsnprintf(out.data(), out.size(), fmt, copy);
  va_end(copy);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Fmt(const char* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  std::string out = VFmt(fmt, args);
  va_end(args);
  return out;
}

void Append_Fixed(std::string& out, double v, int decimals, int width)
{
  // to_chars writes the digits printf's "%.*f" writes, rounded the same way.
  char buf[400];
  std::to_chars_result r{buf, std::errc::value_too_large};
  if (std::isfinite(v) && decimals >= 0 && decimals <= 17)
    r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {
    out += Fmt("%*.*f", width, decimals, v);
    return;
  }
  const int n = static_cast<int>(r.ptr - buf);
  if (n < width) out.append(static_cast<size_t>(width - n), ' ');
  out.append(buf, static_cast<size_t>(n));
}

std::string Fixed_Text(double v, int decimals, int width)
{
  std::string out;
  Append_Fixed(out, v, decimals, width);
  return out;
}

void Append_Fixed_Pair(std::string& out, double a, double b, int decimals, int width)
{
  Append_Fixed(out, a, decimals, width);
  out += ',';
  Append_Fixed(out, b, decimals, width);
}

std::string Fixed_Pair(double a, double b, int decimals, int width)
{
  std::string out;
  Append_Fixed_Pair(out, a, b, decimals, width);
  return out;
}

std::string Upper_Ascii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}
