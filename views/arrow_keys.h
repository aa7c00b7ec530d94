// The views take the arrow keys so that they do not move the focus away,
// but give them no meaning.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

class QKeyEvent;

// True, with the event accepted, for an arrow key.
bool Keep_Arrow_Key(QKeyEvent* event);
