#pragma once

#include <QApplication>
#include <QFont>

namespace tamcal::test {

// The application's font 1.6 times its size while this lives, as a desktop
// theme with a larger font gives it; windows made meanwhile are laid out in it.
class LargeFont
{
public:
    LargeFont()
    {
        QFont large = m_usual;
        large.setPointSizeF(m_usual.pointSizeF() * 1.6);
        QApplication::setFont(large);
    }
    ~LargeFont() { QApplication::setFont(m_usual); }
    LargeFont(const LargeFont &) = delete;
    LargeFont &operator=(const LargeFont &) = delete;

private:
    QFont m_usual = QApplication::font();
};

} // namespace tamcal::test
