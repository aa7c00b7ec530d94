// SPDX-License-Identifier: AGPL-3.0-or-later
// The batch's worker processes: each worker's standard output and error
// come back whole and in the order written, however much there is, with
// the worker's exit status, and never more workers than asked at a time.
#include "app/cli/worker_processes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<TWorker_Done> Run_All(TWorker_Processes& workers)
{
    std::vector<TWorker_Done> all;
    while (workers.Running() > 0)
        for (TWorker_Done& d : workers.Poll(1000))
            all.push_back(std::move(d));
    return all;
}

TEST(Worker_Processes, OutputAndStatusOfEachWorker)
{
    const struct {
        const char* Script;
        int Exit;
        std::string Output;
    } cases[] = {
        {"printf a; printf b >&2; printf c", 0, "abc"},
        {"printf 'line\\n'; exit 3", 3, "line\n"},
        {"kill -9 $$", 128 + 9, ""},
        // Far more than a pipe holds: the worker must never wait for the
        // caller to read.
        {"head -c 300000 /dev/zero | tr '\\0' x", 0, std::string(300000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        TWorker_Processes workers("/bin/sh", 1);
        ASSERT_EQ(workers.Start(7, {"-c", c.Script}).Message, "");
        const std::vector<TWorker_Done> done = Run_All(workers);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].Tag, 7);
        EXPECT_EQ(done[0].Exit, c.Exit);
        EXPECT_EQ(done[0].Output, c.Output);
    }
}

TEST(Worker_Processes, RoomForAsManyAsAsked)
{
    TWorker_Processes workers("/bin/sh", 2);
    for (int tag = 0; tag < 2; ++tag) {
        ASSERT_TRUE(workers.Has_Room());
        ASSERT_EQ(workers.Start(tag, {"-c", "printf " + std::to_string(tag)}).Message, "");
    }
    EXPECT_FALSE(workers.Has_Room());
    std::vector<TWorker_Done> done = Run_All(workers);
    ASSERT_EQ(done.size(), 2u);
    for (const TWorker_Done& d : done)
        EXPECT_EQ(d.Output, std::to_string(d.Tag));
    EXPECT_TRUE(workers.Has_Room());
}

TEST(Worker_Processes, MissingProgramIsNoWorker)
{
    TWorker_Processes workers("/nonexistent/vantrel-cli", 1);
    const TError error = workers.Start(0, {});
    EXPECT_EQ(error.Kind, TError_Kind::Not_Started);
    EXPECT_NE(error.Message.find("/nonexistent/vantrel-cli"), std::string::npos) << error.Message;
    EXPECT_EQ(workers.Running(), 0);
}

}  // namespace
