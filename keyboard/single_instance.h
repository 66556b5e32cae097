#pragma once

#include <string>

class TApplication;

// Keeps this program to one running copy. The first copy creates the token named by the title;
// a copy that finds it exists surfaces the running copy's application window, keeps its own
// window from being shown and asks the loop to end as soon as it runs.
void GuardSingleInstance(TApplication& application, const std::string& formCaption);
