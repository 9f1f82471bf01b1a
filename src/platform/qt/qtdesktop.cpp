/*
 * Implements the program's desktop services with Qt Widgets: modal boxes, clipboard, help, a
 * status window for long work, and the loop that runs the forms. A QtDesktop makes or adopts the
 * QApplication first, then builds FormViews, which handles the forms, and an application-wide
 * event filter that stays idle except inside escapePressed. The filter and the status window share
 * one flag, escapeSeen, which is cleared when it is read or when the window hides. Qt's notices
 * take a separate path through process-wide state, so routeQtNotices must run before the
 * constructor for a display that cannot be opened to be reported in the program's words.
 */
#include "platform/qt/qtdesktop.h"

#include "platform/qt/formviews.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::qt {

namespace {

const char* svgMime = "image/svg+xml";
const char* pngMime = "image/png";
const char* pdfMime = "application/pdf";

// What qtNotice needs to word a notice and end the run. It lives outside QtDesktop because Qt's
// message handler is a plain function without an object, and because notices can come while the
// application is still being made.
struct NoticeRoute {
    std::string program;
    int failedExitCode = 1;
    bool starting = false;   // inside the making of the application: its platform is opened
    std::string lastWarning; // Qt's reason comes as a warning before the fatal notice
};
NoticeRoute& noticeRoute()
{
    static NoticeRoute route;
    return route;
}

// A notice of several lines as one: the command tells Qt's notices by their first words, and a
// second line would read as a message of the program's.
std::string oneLine(const QString& message)
{
    return message.simplified().toStdString();
}

// Debug and info notices are dropped, warnings and critical ones are printed and remembered, and a
// fatal one leaves the switch and ends the process below.
void qtNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    NoticeRoute& route = noticeRoute();
    const std::string text = oneLine(message);
    // Qt may pass no category at all, so the pointer is tested before the comparison. The category
    // "default" says nothing and is left out; another one becomes a prefix such as "qt.qpa.plugin:
    // ".
    const std::string category = context.category && std::string(context.category) != "default"
                                     ? std::string(context.category) + ": "
                                     : std::string();
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        return;
    case QtWarningMsg:
    case QtCriticalMsg:
        route.lastWarning = text;
        std::fprintf(stderr, "%s: Qt: %s%s\n", route.program.c_str(), category.c_str(), text.c_str());
        return;
    case QtFatalMsg:
        break;
    }
    // The remembered warning is used only while the application is being made, where it names the
    // cause. Later the last warning may have nothing to do with the failure, so the fatal text
    // itself is printed.
    const std::string reason = route.lastWarning.empty() ? text : route.lastWarning;
    if (route.starting)
        std::fprintf(stderr, "%s: the windows cannot be opened on this display (%s)\n", route.program.c_str(),
                     reason.c_str());
    else
        std::fprintf(stderr, "%s: the windows failed (%s)\n", route.program.c_str(), text.c_str());
    // _Exit runs no destructors or exit handlers and need not flush open streams, so output still
    // buffered could be lost without this flush.
    std::fflush(nullptr);
    std::_Exit(route.failedExitCode);
}

QApplication* makeApplication()
{
    // Qt keeps argc and argv for the life of the application.
    static int argc = 1;
    static char name[] = "projectrelaywizard";
    static char* argv[] = {name, nullptr};
    // The flag spans just the constructor: a fatal notice raised inside it is reported as a
    // display that cannot be opened, a later one as a failure of the windows.
    noticeRoute().starting = true;
    auto* application = new QApplication(argc, argv);
    noticeRoute().starting = false;
    return application;
}

// There are 1440 twips to an inch, so 96 dots per inch give 15 twips per pixel and 144 give 10. A
// density of zero or less falls back to 15, and the result is never below 1, which keeps it usable
// as a divisor.
int twipsPerPixel(double dotsPerInch)
{
    if (dotsPerInch <= 0) return 15;
    return std::max(1, static_cast<int>(std::lround(1440.0 / dotsPerInch)));
}

// A message box that, like the system's, cannot be dismissed with Esc or its close box unless it
// has a Cancel button (or only OK).
class ProgramMessageBox : public QMessageBox {
  public:
    // Set by messageBox before the box runs. When false, both ways out without a button, Esc and
    // the close box, are swallowed here before QMessageBox sees them.
    bool dismissable = true;

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && !dismissable) return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (!dismissable) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// The buttons to show, the default one, and the one that stands for Esc. messageBox also falls
// back on the last two when no button of the set was clicked.
struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;
    QMessageBox::StandardButton escape; // NoButton: Esc does nothing
};

ButtonSet buttonSetOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OK:
        return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    case MessageButtons::OKCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
    case MessageButtons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::NoButton};
    case MessageButtons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                QMessageBox::Cancel};
    case MessageButtons::RetryCancel:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, QMessageBox::Cancel};
    }
    // Reached only by a value outside the enumeration; it is treated as a plain OK box.
    return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
}

MessageAnswer answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    default:
        return MessageAnswer::OK;
    }
}

// For text placed inside HTML, such as a path shown on the help page: a "<" or "&" in it would
// otherwise be read as markup.
QString escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

void routeQtNotices(const std::string& program, int failedExitCode)
{
    noticeRoute().program = program;
    noticeRoute().failedExitCode = failedExitCode;
    qInstallMessageHandler(qtNotice);
}

// Watches the input while long work polls for Esc: the keys and clicks that waited are taken in
// and dropped, so no handler runs in the middle of the work; Esc among them is remembered, and so
// is a click on the status window's Cancel, the one control let through.
class EscapeWatch : public QObject {
  public:
    // True only while escapePressed pumps events. At other times the filter lets everything
    // through, so forms and dialogs get their input as usual.
    bool polling = false;
    bool escapeSeen = false;
    QObject* cancelButton = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!polling) return false;
        // The button pointer is null until the status window is first made, hence the second test.
        if (watched == cancelButton && cancelButton) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (event->type() == QEvent::KeyPress &&
                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                    escapeSeen = true;
                return false;
            default:
                break;
            }
        }
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) escapeSeen = true;
            // Returning true ends the event's delivery here, so the form or widget it was meant
            // for does not see it.
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
            return true;
        default:
            // Painting, timers and posted events still go through, so the status window can redraw
            // itself during a poll.
            return false;
        }
    }
};

QtDesktop::QtDesktop()
{
    // This must come first: Qt needs the application object before screens are queried or widgets
    // made. An application that already runs is used but not owned, so it outlives this object.
    if (!QApplication::instance()) ownApplication_.reset(makeApplication());
    // The windows come and go with the forms; the program decides when it ends.
    QApplication::setQuitOnLastWindowClosed(false);
    // Without a primary screen both scales keep their initial value of 15. FormViews receives them
    // once, below, so they must be settled before it is made.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        twipsPerPixelX_ = twipsPerPixel(screen->logicalDotsPerInchX());
        twipsPerPixelY_ = twipsPerPixel(screen->logicalDotsPerInchY());
    }
    views_ = std::make_unique<FormViews>(twipsPerPixelX_, twipsPerPixelY_);
    views_->onFormShown = [this] { hideStatusWindow(); };
    escapeWatch_ = std::make_unique<EscapeWatch>();
    qApp->installEventFilter(escapeWatch_.get());
}

void QtDesktop::makeStatusWindow()
{
    statusWindow_ = std::make_unique<QWidget>(nullptr, Qt::Window);
    statusWindow_->setObjectName("StatusWindow");
    statusWindow_->setWindowTitle(QApplication::applicationName());
    // The layout, label and button are children of the window and are deleted with it;
    // statusLabel_ and statusCancel_ only point at them.
    auto* layout = new QVBoxLayout(statusWindow_.get());
    statusLabel_ = new QLabel(statusWindow_.get());
    statusLabel_->setMinimumWidth(360);
    // Plain text keeps a status message containing "<" or "&" from being taken for rich text.
    statusLabel_->setTextFormat(Qt::PlainText);
    statusCancel_ = new QPushButton("Cancel", statusWindow_.get());
    layout->addWidget(statusLabel_);
    layout->addWidget(statusCancel_, 0, Qt::AlignRight);
    // Counts as Esc at the next poll of the work that runs.
    QObject::connect(statusCancel_, &QPushButton::clicked, [this] { escapeWatch_->escapeSeen = true; });
    escapeWatch_->cancelButton = statusCancel_;
}

void QtDesktop::hideStatusWindow()
{
    // When the window is absent or already hidden, escapeSeen is left as it is, so an Esc noted
    // for other work is not lost when a form is shown.
    if (!statusWindow_ || !statusWindow_->isVisible()) return;
    statusWindow_->hide();
    // A Cancel meant for the work that ended must not stop the next one.
    escapeWatch_->escapeSeen = false;
}

QtDesktop::~QtDesktop()
{
    // The filter is detached before anything it points to goes. The status window goes before the
    // watch, because its button's slot writes to the watch. The application, if owned, is the
    // first member declared and so is destroyed after the other members, when no widget is left.
    qApp->removeEventFilter(escapeWatch_.get());
    statusWindow_.reset();
    helpWindow_.reset();
    views_.reset();
    escapeWatch_.reset();
}

MessageAnswer QtDesktop::messageBox(const std::string& text, MessageButtons buttons, const std::string& title)
{
    ButtonSet set = buttonSetOf(buttons);
    ProgramMessageBox box;
    box.setText(QString::fromStdString(text));
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(title.empty() ? QApplication::applicationName() : QString::fromStdString(title));
    box.setStandardButtons(set.buttons);
    box.setDefaultButton(set.first);
    if (set.escape != QMessageBox::NoButton) box.setEscapeButton(set.escape);
    // Left to itself, QMessageBox looks for an escape button and would settle on No in a Yes/No
    // box. The flag blocks Esc and the close box there, so the user has to choose.
    box.dismissable = set.escape != QMessageBox::NoButton;
    // Must come before exec, which does not return until the box is answered.
    waitingOn(box.windowTitle().toStdString());
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    QMessageBox::StandardButton answer = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    // Covers a box that ended without a click on one of its own buttons. With OK and Cancel the
    // answer is then Cancel; with Yes and No, which has no escape button, it is the default, Yes.
    if (!(set.buttons & answer) || answer == QMessageBox::NoButton)
        answer = set.escape != QMessageBox::NoButton ? set.escape : set.first;
    return answerOf(answer);
}

void QtDesktop::setClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string QtDesktop::clipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtDesktop::setClipboardPicture(const Picture& delayed)
{
    // Other programs take the clipboard's formats at once: each is drawn now.
    const Picture picture = drawnPicture(delayed);
    // Held by a unique_ptr while it is filled, then released to the clipboard, which takes
    // ownership in setMimeData.
    auto data = std::make_unique<QMimeData>();
    auto bytesOf = [](const std::string& text) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    const QByteArray bytes = bytesOf(picture.bytes);
    if (picture.format == "svg") {
        data->setData(svgMime, bytes);
    } else if (picture.format == "pdf") {
        data->setData(pdfMime, bytes);
    }
    // The bitmap goes beside the drawing, so that programs that take only bitmaps can paste it.
    const QByteArray png = picture.format == "png" ? bytes : bytesOf(picture.png);
    if (!png.isEmpty()) {
        data->setData(pngMime, png);
        QImage image;
        // The decoded image serves programs that ask for an image and not for PNG data. If
        // decoding fails, the PNG bytes are still offered.
        if (image.loadFromData(png)) data->setImageData(image);
    }
    ownPicture_ = picture;
    // Kept only to be compared in clipboardPicture; the object belongs to the clipboard, so it
    // must not be read or deleted through this pointer.
    ownMimeData_ = data.get();
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::optional<Picture> QtDesktop::clipboardPicture()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return std::nullopt;
    // Our own picture still on the clipboard keeps its natural size.
    if (data == ownMimeData_ && ownPicture_) return ownPicture_;
    auto read = [&](const char* mime) {
        QByteArray bytes = data->data(mime);
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    };
    const std::string png = data->hasFormat(pngMime) ? read(pngMime) : std::string();
    // Drawings win over the bitmap, SVG before PDF, since they scale without loss. The PNG, if
    // present, travels along as the companion bitmap and becomes the picture itself only when no
    // drawing is there.
    if (data->hasFormat(svgMime)) return Picture{"svg", read(svgMime), png};
    if (data->hasFormat(pdfMime)) return Picture{"pdf", read(pdfMime), png};
    if (!png.empty()) return Picture{"png", png};
    return std::nullopt;
}

// Only the path matters here; the other two arguments are ignored.
void QtDesktop::showDocument(const std::string& path, bool, long)
{
    // Without a screen there is nobody to show it to.
    if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal")
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void QtDesktop::showHelp(const std::string& helpFile, long contextId)
{
    try {
        // For "docs\guide.hlp" and topic 12 the page is "docs/guide/12.html", then
        // "docs/guide/index.html". Backslashes are turned first, because outside Windows Qt does
        // not take them as separators. Only the last extension is removed, so "guide.v2.hlp" leads
        // to the folder "guide.v2".
        QString path = QString::fromStdString(helpFile).replace('\\', '/');
        QFileInfo file(path);
        QDir folder(file.dir().filePath(file.completeBaseName()));
        QString page = folder.filePath(QString::number(contextId) + ".html");
        if (!QFileInfo::exists(page)) page = folder.filePath("index.html");

        // Made at the first request and reused afterwards, so a second topic replaces the first in
        // the same window.
        if (!helpWindow_) {
            helpWindow_ = std::make_unique<QTextBrowser>();
            helpWindow_->setOpenExternalLinks(true);
            helpWindow_->resize(640, 480);
        }
        helpWindow_->setWindowTitle(QApplication::applicationName() + " Help");
        if (QFileInfo::exists(page)) {
            helpWindow_->setSource(QUrl::fromLocalFile(page));
        } else {
            helpWindow_->setHtml("<p>There is no help page for this topic (" + QString::number(contextId) +
                                 ").</p><p>Looked in: " + escaped(folder.path().toStdString()) + "</p>");
        }
        helpWindow_->show();
        helpWindow_->raise();
    } catch (...) {
        // Help must never fail the page that asked for it.
    }
}

std::string qtFileFilter(const std::string& filter)
{
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Steps over whole pairs, so a last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed().replace(';', ' ');
        filters << parts[i].trimmed() + " (" + patterns + ")";
    }
    // Text without a bar holds no pair and is passed to Qt unchanged.
    if (filters.isEmpty() && !filter.empty()) filters << QString::fromStdString(filter);
    return filters.join(";;").toStdString();
}

std::optional<std::string> QtDesktop::fileOpenDialog(const std::string& title, const std::string& filter)
{
    // The substitute title serves only the onWaiting message; the dialog itself still receives the
    // empty title.
    waitingOn(title.empty() ? std::string("Open") : title);
    QString chosen = QFileDialog::getOpenFileName(nullptr, QString::fromStdString(title), QString(),
                                                  QString::fromStdString(qtFileFilter(filter)));
    // Qt returns an empty name when the user cancels.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

// Pumps the waiting events once with the filter switched on, then reads and clears the flag in one
// step, so one Esc is reported to one caller only. An Esc noted before this call counts as well.
bool QtDesktop::escapePressed()
{
    escapeWatch_->polling = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    escapeWatch_->polling = false;
    return std::exchange(escapeWatch_->escapeSeen, false);
}

void QtDesktop::setStatusText(const std::string& text)
{
    // Stored even when a form is shown and no window is made, so statusText() gives the latest
    // text in either case.
    statusText_ = text;
    if (views_->anyFormShown()) return;
    if (!statusWindow_) makeStatusWindow();
    statusLabel_->setText(QString::fromStdString(text));
    // Raised and activated only when it appears. Later texts just change the label, so frequent
    // updates do not keep taking the focus from other windows.
    if (!statusWindow_->isVisible()) {
        statusWindow_->show();
        statusWindow_->raise();
        statusWindow_->activateWindow();
    }
}

std::string QtDesktop::documentsFolder() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return folder.toStdString();
}

std::string QtDesktop::tempFolder() const
{
    // A TEMP variable that is set and not empty wins over Qt's own choice of folder.
    if (const char* temp = std::getenv("TEMP"); temp && *temp) return temp;
    return QDir::tempPath().toStdString();
}

forms::FormHost* QtDesktop::formHost()
{
    return views_.get();
}

void QtDesktop::runEventLoop()
{
    // Calls onWaiting directly, because waitingOn stays silent as soon as a form is shown, which
    // is just the case here. The first caption is read only after the list is known not to be
    // empty.
    if (const auto shown = views_->shownCaptions(); onWaiting && !shown.empty()) onWaiting(shown.front());
    views_->run();
}

void QtDesktop::waitingOn(const std::string& title)
{
    // A window over a form the user is at already needs no word.
    if (onWaiting && !views_->anyFormShown()) onWaiting(title);
}

std::exception_ptr QtDesktop::takeFailure()
{
    return views_->takeFailure();
}

QWidget* QtDesktop::windowOf(const forms::Form& form) const
{
    return views_->windowOf(form);
}

QWidget* QtDesktop::widgetOf(const forms::Control& control) const
{
    return views_->widgetOf(control);
}

} // namespace platform::qt
