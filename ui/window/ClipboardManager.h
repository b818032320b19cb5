#pragma once

// Whether a clipboard manager runs, to take over what the program put on
// the clipboard when it ends. Without one, a copy dies with the program:
// on X11 the clipboard is only ever a promise of the program that owns it.
// Where it cannot be told (Wayland, no display), the answer is no.
bool ClipboardManagerRunning();
