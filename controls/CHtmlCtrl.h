#pragma once

#include <functional>

#include <QByteArray>
#include <QPageLayout>
#include <QUrl>
#include <QWebEngineView>

class CHtmlCtrlPage;
class CHtmlRequestInterceptor;
class CHtmlSchemeHandler;
class QTimer;
class QWebEngineProfile;

// A browser view that sits in a dialog like any control and shows a page
// handed over as complete HTML text. The text is generated, so the view is
// locked down: no JavaScript, nothing loaded from anywhere but the control
// itself, no navigation away, no new windows, no context menu. Each control
// has its own off-the-record profile, so nothing is written to disk.
class CHtmlCtrl : public QWebEngineView {
    Q_OBJECT
public:
    explicit CHtmlCtrl(QWidget* parent = nullptr);
    ~CHtmlCtrl() override;

    // Must run before the QApplication is created. Registers the scheme the
    // pages are served from and lets the browser share OpenGL contexts.
    // When the process runs as root it also switches the browser's sandbox
    // off, since QtWebEngine refuses to start as root with it.
    static void prepareApplication();

    // Replaces the child of dialog with the control id itemId by a new view
    // with the same geometry and id. Null, and nothing changed, when the
    // dialog has no such child.
    static CHtmlCtrl* createInPlaceOfItem(QWidget* dialog, int itemId);

    // Shows a complete page given as UTF-8 HTML text. It replaces the page
    // before it whole, whatever its size.
    void showPage(const QByteArray& html);

    // A style sheet the view adds to every page it shows from now on, at the
    // end of the page's head; the page text itself stays as handed over.
    // Takes effect with the next showPage.
    void setUserStyleSheet(const QByteArray& css) { m_userStyleSheet = css; }

    // The page as the view shows it: the page text with the user style sheet.
    static QByteArray withStyleSheet(const QByteArray& html, const QByteArray& css);

    // The page last handed over, and whether it has finished loading.
    const QByteArray& pageText() const { return m_pageText; }
    bool isPageLoaded() const { return m_loaded; }

    static const QByteArray& pageScheme();

    // Lays out a complete document that is not shown (a page that is only
    // printed) as a PDF, in the browser's own process: the window goes on
    // meanwhile. done gets the PDF, or an empty one when it could not be
    // laid out; never once cancelled. A new document cancels the one before.
    void printDocument(const QByteArray& html, const QPageLayout& layout, std::function<void(const QByteArray&)> done);
    void cancelPrintDocument();
    bool isPrintingDocument() const { return m_printPage != nullptr; }

    // The page is zoomed out as far as needed, down to minimumFitZoom, so
    // that a week as wide as it can be fits the view's width; only below
    // that it scrolls. The user's own zoom (zoomOut, zoomIn, resetZoom:
    // Ctrl+minus, Ctrl+plus, Ctrl+0) applies on top of it.
    static constexpr double minimumFitZoom = 0.5;
    void zoomOut();
    void zoomIn();
    void resetZoom();
    double fitZoom() const { return m_fitZoom; }
    double userZoom() const { return m_userZoom; }

signals:
    // The page last handed over has finished loading.
    void pageShown(bool ok);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onLoadFinished(bool ok);
    void refuseDrops(QObject* object);
    void lockDown(CHtmlCtrlPage* page);
    // Measures the narrowest width the page can take and zooms to it.
    void fitToWidth();
    void applyZoom();

    QWebEngineProfile* m_profile;
    CHtmlSchemeHandler* m_handler;
    CHtmlRequestInterceptor* m_interceptor;
    CHtmlCtrlPage* m_page;
    QByteArray m_pageText;
    QByteArray m_userStyleSheet;
    QUrl m_pageUrl;
    quint64 m_pageSerial = 0;
    bool m_loaded = false;
    CHtmlCtrlPage* m_printPage = nullptr;
    quint64 m_printSerial = 0;
    double m_fitZoom = 1;
    double m_userZoom = 1;
    int m_neededWidth = 0; // CSS pixels, of the page shown
    QTimer* m_refit = nullptr;
};
