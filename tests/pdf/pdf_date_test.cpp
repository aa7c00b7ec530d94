// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/pdf_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for one test and puts the old value back.
class TZone {
public:
    // tz is a POSIX zone string, whose offset is what is added to local time to get UTC: JST-9 is
    // nine hours ahead of UTC.
    explicit TZone(const char* tz)
    {
        // getenv points into the environment, which setenv may change, so the value is copied
        // first.
        if (const char* old = std::getenv("TZ"))
            Old_ = old, Had_ = true;
        setenv("TZ", tz, 1);
        // Makes the C library take up the changed TZ for its local time conversions.
        tzset();
    }
    ~TZone()
    {
        if (Had_)
            setenv("TZ", Old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string Old_;
    // Tells an unset TZ from an empty one, so that the destructor can remove the variable instead
    // of setting it.
    bool Had_ = false;
};

// 2017-07-29 12:34:56 UTC, a summer date: daylight saving is in force
// where a zone has it.
constexpr std::time_t Summer = 1501331696;

}  // namespace

TEST(Pdf_Date, Zones)
{
    // In the last row 12:34:56 UTC becomes 08:34:56, four hours back for summer time, while the
    // offset written is -05'00'.
    struct {
        const char* tz;
        const char* expected;
    } cases[] = {
        {"UTC0", "D:20170729123456+00'00'"},
        {"JST-9", "D:20170729213456+09'00'"},
        {"IST-5:30", "D:20170729180456+05'30'"},
        // Local time is summer time, the offset is that of standard time.
        {"EST5EDT,M3.2.0,M11.1.0", "D:20170729083456-05'00'"},
    };
    for (const auto& c : cases) {
        TZone zone(c.tz);
        std::string date = Pdf_Date(Summer);
        EXPECT_EQ(date, c.expected) << c.tz;
        // "D:" is 2 characters, date and time 14, the offset with its sign and two apostrophes 7:
        // 23 in all.
        EXPECT_EQ(date.size(), 23u) << c.tz;
    }
}

TEST(Pdf_Date, Normal_Form_Of_Stored_Dates)
{
    // Missing parts are filled in: month and day with 01, times with 00, the zone with +00'00'.
    // Month 13 makes the whole result empty.
    struct {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"D:20170729123456+09'00'", "D:20170729123456+09'00'"},
        {"D:20170729123456Z", "D:20170729123456+00'00'"},
        {"D:20170729123456Z00'00'", "D:20170729123456+00'00'"},
        {"D:20170729123456-05'30", "D:20170729123456-05'30'"},
        {"D:2017", "D:20170101000000+00'00'"},
        {"20170729", "D:20170729000000+00'00'"},
        {"", ""},
        {"yesterday", ""},
        {"D:20171329", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Normal_Pdf_Date(c.stored), c.expected) << c.stored;
}

TEST(Pdf_Date, Shown_As_Date_And_Time)
{
    // The time is shown as stored, without applying the +09'00'. Text that is not in the normal
    // form gives "-".
    EXPECT_EQ(Pdf_Date_Text("D:20170729123456+09'00'"), "2017-07-29 12:34:56");
    EXPECT_EQ(Pdf_Date_Text("D:20170729123456Z"), "-");
    EXPECT_EQ(Pdf_Date_Text(""), "-");
    EXPECT_EQ(Pdf_Date_Text("X:20170729123456+09'00'"), "-");
}
