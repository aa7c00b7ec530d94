// SPDX-License-Identifier: AGPL-3.0-or-later
// The program's one pool of worker threads, sized to the processors, for
// work split into independent parts whose results do not depend on which
// thread computed them: each part writes only its own slots, and the caller
// merges them in a fixed order afterwards.
#pragma once

#include <functional>

// Runs part(begin, end) over [0, n) cut into consecutive ranges of at least
// min_chunk indices, on the pool's threads and the calling thread, and
// returns when every range is done. An exception of a part is rethrown here
// (the first one caught) after all ranges have finished. Called from inside
// a part, or with a single range, everything runs on the calling thread.
void Parallel_For(int n, int min_chunk, const std::function<void(int begin, int end)>& part);

// Runs task(0) .. task(n - 1), each on its own, on the pool's threads and
// the calling thread, which starts with task 0; returns when all are done.
// Tasks are started in index order, so a caller lists its longest first.
// Errors and nesting as for Parallel_For.
void Parallel_Tasks(int n, const std::function<void(int task)>& task);

// Threads that take part in Parallel_For, the calling one included.
int Worker_Count();
