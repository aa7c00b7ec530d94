// SPDX-License-Identifier: AGPL-3.0-or-later
// Fuzz target "numtext": the number fields' text conversions and the
// interface language table.
//
// Input: one byte picking the decimal separator and the decimals of the
// formatting, then the text.
#include "app/common/multilang.h"
#include "app/common/num_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char* const Seps[] = {".", ",", "", "\xD9\xAB", "..", " ", "-", "1"};
    const std::string sep = Seps[data[0] & 7];
    const int decimals = (data[0] >> 3) - 4;  // -4 .. 27
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string error;
    float value = 0;
    Trim_Text(text);
    Is_Num_Text(text, sep);
    if (Str_To_Float(text, value, &error))
        Num_Text(decimals, value, sep);
    Text_Num(text, sep, value, &error);
    if (Text_Num_Def(text, 1.5f, sep, value, &error))
        Num_Text(decimals, value, sep);

    for (const TLang_Line& line : Parse_MultiLang(text))
        Lang_Control_Name(line.No);
    return 0;
}
