// SPDX-License-Identifier: AGPL-3.0-or-later
// Removal of objects too short to be worth cutting.
#include "core/text_format.h"
#include "core/time_lap.h"
#include "core/units.h"
#include "optimize/passes.h"

#include <string>

namespace {

std::string Small_Report(float ms, int n)
{
    std::string s = "  Optimize SmallObj (" + Ms_Text(ms) + " ms ) / ";
    return s + (n != 0 ? "Total:#" + Fmt("%d", n) : std::string("Not Found"));
}

}  // namespace

// Keeps the objects longer than the threshold (so a NaN length goes too) and
// compacts the list in one sweep; the survivors keep their order.
void Optimize_SmallObj(const TLog_Sink& log, TObj_List& list, float small_mm)
{
    TTime_Lap lap;
    lap.Lap_Start();
    float t = Mm_To_Pt(small_mm);
    size_t w = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Cut_Len > t) list[w++] = std::move(list[i]);
    int removed = static_cast<int>(list.size() - w);
    list.resize(w);
    log(Small_Report(lap.Lap_Ms(), removed));
}
