#pragma once

#include "tenyearprofile.h"

#include "forms/frmcalview.h"
#include "support/fakeprompt.h"

#include <QSettings>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <unistd.h>

namespace tamcal::bench {

// Before the application object: offscreen unless a screen is named, and the
// browser engine's sandbox off when running as root, as the program does.
inline void prepareWindowBenchmark()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// The windows' placements go beside the profile, not into the person's own store.
inline void keepPlacementsBeside(const TenYearProfile &profile)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(profile.folder().string()));
}

// The calendar window loaded on the ten-year profile as the program starts it,
// its placements beside the profile. Plain hex notes never ask anything.
class TenYearCalendar
{
public:
    TenYearCalendar()
    {
        keepPlacementsBeside(m_profile);
        m_calendar =
            std::make_unique<frmCalView>((m_profile.folder() / "tamcal").string(), &m_prompt);
        m_calendar->Form_Load();
    }

    const TenYearProfile &profile() const { return m_profile; }
    frmCalView &window() { return *m_calendar; }

private:
    TenYearProfile m_profile;
    test::FakePrompt m_prompt;
    std::unique_ptr<frmCalView> m_calendar;
};

} // namespace tamcal::bench
