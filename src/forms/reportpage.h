#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <cstddef>
#include <string>

namespace tamcal {

// Makes the report window's scheme known to the browser engine; must come
// before the engine's first page.
void registerReportScheme();

// What a page may run: the report's own script and toggles when it carries them,
// else nothing at all. Styles and pictures may come from the page itself only.
QString reportPolicy(bool scripts, std::size_t listedDays);
QString scriptlessPolicy();

} // namespace tamcal

// The report window's page. It shows a file of the program's folder under the
// given policy, with the file's bytes as they are, and goes nowhere else: a
// link opens in the desktop's browser, any other navigation is refused.
class ReportPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit ReportPage(QObject *parent);

    // The address under which the file at `path` is shown with `policy`.
    QUrl publish(const std::string &path, const QString &policy);
    // Loads a published page, or about:blank.
    void open(const QUrl &url);

signals:
    // A link of a kind that is not handed to the desktop was followed.
    void linkRefused(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    void openOutside(const QUrl &url);

    // The one navigation this page asked for and has not yet seen.
    QUrl m_expected;
};
