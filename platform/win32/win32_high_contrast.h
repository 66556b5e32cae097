#pragma once

// Whether the user has turned high contrast on. Read afresh each time the form paints, as the
// user can turn it on and off while the program runs.
bool HighContrastOn();
