#pragma once

#include "profile/settings.h"

#include <string>

// What the settings window changes in the calendar the moment OK is pressed:
// the settings the calendar holds, and the background picture it shows. The
// calendar implements it, so the settings window needs nothing else of it.
class CalendarSettings : public tamcal::SettingsHost
{
public:
    // The picture at `path` as the background at once; none for an empty path.
    virtual void showBackground(const std::string &path) = 0;
};
