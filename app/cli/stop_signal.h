// SIGINT and SIGTERM as a request to stop after the work in hand, for the
// batch and the hot folder of the command line. A second signal ends the
// program at once, as Catch_Fatal_Signals does; its workers end with it.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// For the whole program: SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the
// temporary files of saves in hand, say so and end the program by the
// signal; SIGXFSZ (a file size limit) is ignored, so that a write past the
// limit fails as any write error does. A worker of a batch (started with
// VANTREL_WORKER_PARENT) also ends when its parent does.
void Catch_Fatal_Signals();

// Installs the handlers (without restarting interrupted waits, so a wait
// returns early when a stop comes) and clears the request.
void Catch_Stop_Signals();

bool Stop_Requested();

// For tests: asks for a stop as a signal would.
void Request_Stop();
