// SIGINT and SIGTERM as a request to stop after the work in hand, for the
// batch and the hot folder of the command line. A second signal of the
// same kind ends the program at once.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// Installs the handlers (without restarting interrupted waits, so a wait
// returns early when a stop comes) and clears the request.
void Catch_Stop_Signals();

bool Stop_Requested();

// For tests: asks for a stop as a signal would.
void Request_Stop();
