/*
 * Serves report files to the web engine under the report scheme, each preceded by a
 * Content-Security-Policy meta line, and keeps ReportPage from navigating elsewhere. publish()
 * registers a file by name with the single scheme handler and returns its address. open() records
 * that address as the one navigation to accept, then loads it. With scripts on, the policy allows
 * the report script and each toggle handler by SHA-256 hash. A clicked link or user-asked new
 * window goes to the desktop for http, https and mailto, and otherwise raises linkRefused.
 */
#include "forms/reportpage.h"

#include "forms/reportwindows.h"
#include "report/daycells.h"
#include "report/reportdocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <climits>

namespace {

// A published file's path and the policy written before its bytes on each request.
struct ServedPage
{
    QString path;
    QString policy;
};

// Answers for the pages the report windows have shown: each is its file as it
// is now, after a line that gives the page its policy. Nothing else is served.
class ReportSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    static ReportSchemeHandler &on(QWebEngineProfile &profile)
    {
        // One handler is made for the whole run, owned by the application object, and installed on
        // each profile that lacks one.
        static auto *handler = new ReportSchemeHandler(QCoreApplication::instance());
        if (!profile.urlSchemeHandler(tamcal::kReportScheme))
            profile.installUrlSchemeHandler(tamcal::kReportScheme, handler);
        return *handler;
    }

    QUrl publish(const QString &path, const QString &policy)
    {
        // Pages are keyed by file name alone, so a later publish of the same name replaces the
        // earlier entry.
        const QString name = QFileInfo(path).fileName();
        m_pages.insert(name, {path, policy});
        return tamcal::reportPageUrl(name);
    }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const auto page = m_pages.constFind(job->requestUrl().path());
        // A name that was never published gives an empty file name, which fails the file test
        // below.
        QFile file(page == m_pages.constEnd() ? QString() : page->path);
        // The file is read on every request, so the page shows it as it is now. A missing or
        // unreadable file answers UrlNotFound.
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The job owns the buffer, so the buffer lives as long as the reply needs it.
        auto *body = new QBuffer(job);
        // The meta line comes before the file's bytes, so the policy covers the whole page.
        body->setData("<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                      page->policy.toLatin1() + "\">" + file.readAll());
        job->reply("text/html", body);
    }

private:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    QHash<QString, ServedPage> m_pages;
};

// A browser hashes a script as it reads it: every line end is one LF.
QString sourceHash(const std::string &source)
{
    QByteArray text = QByteArray::fromStdString(source);
    // CRLF is replaced first, then any lone CR. "a\r\nb\rc" thus becomes "a\nb\nc", not
    // "a\n\nb\nc".
    text.replace("\r\n", "\n").replace('\r', '\n');
    // This is the CSP hash-source form: 'sha256-' plus the base64 digest, in single quotes.
    return "'sha256-" +
           QString::fromLatin1(
               QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64()) +
           "'";
}

// The report's own script and the handlers of its toggle icons, each allowed by
// its hash. The toggles find their day with eval, which is allowed too.
QString toggleScriptSources(std::size_t listedDays)
{
    QStringList sources = {sourceHash(tamcal::ReportScriptText()), "'unsafe-hashes'",
                           sourceHash(tamcal::kToggleSelectHandler)};
    // One handler hash is added per listed day. The loop stops at SHRT_MAX because the handler
    // takes a short index.
    for (std::size_t k = 0; k < listedDays && k <= SHRT_MAX; ++k)
        sources << sourceHash(tamcal::ToggleClickHandler(static_cast<short>(k)));
    sources << "'unsafe-eval'";
    // The trailing "; " lets scriptlessPolicy follow, so both policies share its default-src
    // 'none'.
    return "script-src " + sources.join(' ') + "; ";
}

bool opensOutside(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

} // namespace

namespace tamcal {

void registerReportScheme()
{
    QWebEngineUrlScheme scheme(kReportScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString scriptlessPolicy()
{
    return "default-src 'none'; style-src 'unsafe-inline'; font-src data:; img-src data:; "
           "base-uri 'none'; form-action 'none'";
}

QString reportPolicy(bool scripts, std::size_t listedDays)
{
    // With scripts off, listedDays is not used.
    return scripts ? toggleScriptSources(listedDays) + scriptlessPolicy() : scriptlessPolicy();
}

} // namespace tamcal

ReportPage::ReportPage(QObject *parent) : QWebEnginePage(parent)
{
    ReportSchemeHandler::on(*profile());
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) {
                // A new window not asked for by the person is ignored.
                if (request.isUserInitiated())
                    openOutside(request.requestedUrl());
            });
}

QUrl ReportPage::publish(const std::string &path, const QString &policy)
{
    return ReportSchemeHandler::on(*profile())
        .publish(QFile::decodeName(QByteArray::fromStdString(path)), policy);
}

void ReportPage::open(const QUrl &url)
{
    // The address is recorded before load() so that acceptNavigationRequest lets this navigation
    // through.
    m_expected = url;
    load(url);
}

bool ReportPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // The expected address is cleared at its first match, so a second navigation to it is refused.
    if (isMainFrame && !m_expected.isEmpty() && url == m_expected) {
        m_expected.clear();
        return true;
    }
    // Every other navigation is refused; only a link clicked in the main frame is handed on.
    if (isMainFrame && type == NavigationTypeLinkClicked)
        openOutside(url);
    return false;
}

void ReportPage::openOutside(const QUrl &url)
{
    if (opensOutside(url))
        QDesktopServices::openUrl(url);
    else
        emit linkRefused(url);
}
