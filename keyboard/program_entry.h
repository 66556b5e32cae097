#pragma once

class TApplication;

// Creates the keyboard window and runs the loop until it closes. An exception that escapes is
// shown by the standard report and the result is 1; a normal end and a second copy give 0.
int ProgramEntry(TApplication& application);
