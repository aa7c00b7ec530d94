// Permission tests that mean the same for every user: root may write into
// any folder, so the checked code runs in a child process that has given
// up root for an ordinary user first.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// The user a child takes when the tests run as root.
inline constexpr unsigned Unprivileged_Id = 65534;  // "nobody"

// Exit code of a child that could not give up root.
inline constexpr int Unprivileged_Unavailable = 77;

// Runs fn in a child process as an ordinary user (the current one, or
// Unprivileged_Id when running as root) and returns what fn returned (0 to
// 76), Unprivileged_Unavailable when root could not be given up, or -1
// when the child did not end normally. Nothing of the child's memory comes
// back: fn reports through its result and the files it leaves.
int Run_Unprivileged(const std::function<int()>& fn);

// Makes path (and so everything under it) reachable by the child: the
// scratch folders of the tests are private to their owner.
void Open_To_Unprivileged(const std::string& path);
