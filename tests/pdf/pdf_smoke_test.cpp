// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf_test_util.h"

TEST(PDF_Smoke, NewDocAndLoad)
{
    TComp_Rig rig;
    ASSERT_TRUE(rig.Doc);
    EXPECT_EQ(rig.Doc->PageCount(), 1);
    EXPECT_TRUE(rig.Load(One_Layer_Page(200, 100))) << rig.All_Messages();
    std::vector<std::string> lines;
    EXPECT_TRUE(rig.Doc->Page()->Layer_Script("flexcut", lines, 72)) << rig.All_Messages();
    for (auto& l : lines) std::cout << l << "\n";
    std::cout << rig.All_Messages();
}
