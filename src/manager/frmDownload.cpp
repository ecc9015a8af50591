/*
 * Drives the course download window: opening asks the server for its list, whose names fill
 * ListBox1 while their addresses go to myURLs at the same index, and "Download" requests the
 * selected row's address. Each request goes through request(), which tags the reply with its Kind
 * and row text, records it in m_underWay and watches its redirects and size; giveUp aborts a reply
 * at most once and leaves its reason as a property. A finished reply is deferred by replyFinished
 * to takeReply, which reads everything off it, deletes it, and then takes one branch by status and
 * error. Closing aborts every reply in m_underWay, so any later takeReply finds nothing and
 * returns.
 */
#include "manager/frmDownload.h"

#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "app/CourseFolder.h"
#include "platform/Services.h"
#include "manager/CourseDownload.h"
#include "windows/InfoWindowKit.h"
#include "windows/LinkOpener.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <memory>

namespace {

// Shared by every window and kept across openings; it only matters when a request is made.
int s_transferTimeout = CourseDownload::DefaultTransferTimeoutMs;

// Names of dynamic properties set on each QNetworkReply, so the reply itself carries what it was
// for and why it was given up until takeReply reads them.
const char *const KindProperty = "viraKind";
const char *const RowProperty = "viraRow";
const char *const TooLargeProperty = "viraTooLarge";

// Shown for many failures, not only a broken list: an oversized reply, a course that could not be
// stored, a row without an address, an address request() refuses.
const QString ParseError = QStringLiteral("Error parsing course list.");
const QString NotAWebAddress =
    QStringLiteral("This course cannot be downloaded: its address is not an http or https address.");
// Both set by giveUp; GivenUpProperty is what keeps a second abort from happening.
const char *const RefusedRedirectProperty = "viraRefusedRedirect";
const char *const GivenUpProperty = "viraGivenUp";

} // namespace

frmDownload::frmDownload()
{
    // Deleted when closed; closeEvent aborts the replies still under way before that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(WindowNames::Download);
    // Fixed size; no close, minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Quillmere Rira-Vira Course Downloads"));
    useMenuBar(Menus::Bar::Game); // the default bar; no handlers of its own
    setContentSize(ContentWidth, ContentHeight);
    QWidget *content = centralWidget();
    InfoKit::paintWindowColour(content);

    StaticText1 = new QLabel(QStringLiteral("Available Courses:"), content);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(InfoKit::textFont(12));
    StaticText1->setGeometry(20, 14, 150, 20);

    PushButton3 = new QPushButton(QStringLiteral("Courses Web Site"), content);
    PushButton3->setObjectName(QStringLiteral("PushButton3"));
    PushButton3->setGeometry(199, 12, 130, 22);
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });

    ListBox1 = new QListWidget(content);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(InfoKit::textFont(12));
    ListBox1->setGeometry(20, 42, 309, 102);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    PushButton1 = new QPushButton(QStringLiteral("Close"), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(20, 156, 80, 22);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    InfoKit::makeDefaultAndCancel(PushButton1, this);

    PushButton2 = new QPushButton(QStringLiteral("Download"), content);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(249, 156, 80, 22);
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });

    // A child of the window, so it goes with the window.
    TCPSocket1 = new QNetworkAccessManager(this);
    TCPSocket1->setObjectName(QStringLiteral("TCPSocket1"));
}

frmDownload::~frmDownload() = default;

void frmDownload::Show()
{
    frmDownload *window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

void frmDownload::setTransferTimeout(int milliseconds)
{
    // Zero or a negative value restores the default: setTransferTimeout(0) gives 30000 ms again.
    s_transferTimeout = milliseconds > 0 ? milliseconds : CourseDownload::DefaultTransferTimeoutMs;
}

int frmDownload::transferTimeout() { return s_transferTimeout; }

int frmDownload::selectedRow() const
{
    // Being current is not enough: after a click that clears the selection the current row can
    // stay on an unselected item, which must not count as chosen.
    const int row = ListBox1->currentRow();
    if (row < 0 || !ListBox1->item(row) || !ListBox1->item(row)->isSelected())
        return -1;
    return row;
}

// ---- Handlers -----------------------------------------------------------------

void frmDownload::Event_Open()
{
    myMode = 0;
    // The server named in the preferences now, for this opening.
    m_server = CourseDownload::serverBase();
    // Uses the base captured just above, so the list and "Courses Web Site" talk to the same
    // server even if the setting changes while the window is open.
    request(CourseDownload::courseListUrl(m_server), Kind::CourseList, QString());
}

// Goes through closeEvent, which drops the transfers and brings up the course manager.
void frmDownload::PushButton1_Action() { close(); }

void frmDownload::PushButton2_Action()
{
    // Any std::exception while reading the row or starting the request ends in the parse message.
    try {
        const int row = selectedRow();
        if (row < 0) {
            Module1::ShowMessageBox(QStringLiteral("Please choose a course to download."), 0);
            return;
        }
        // An entry that broke off after its name, or that names anything but
        // a web address, is never requested.
        const QString address = myURLs.value(row);
        // value() also gives an empty string when row lies beyond myURLs, so such a row ends here
        // too.
        if (address.isEmpty()) {
            Module1::ShowMessageBox(ParseError, 2);
            return;
        }
        if (!CourseDownload::isRequestable(address)) {
            Module1::ShowMessageBox(NotAWebAddress, 2);
            return;
        }
        myMode = 1;
        // The row's text travels with the request, so the stored file is named after the row
        // chosen now, whatever is selected when the reply comes.
        request(QUrl(address, QUrl::StrictMode), Kind::CourseFile, ListBox1->item(row)->text());
    } catch (const std::exception &) {
        Module1::ShowMessageBox(ParseError, 2);
    }
}

// Opens the page on the server captured by Event_Open, not on a fresh lookup.
void frmDownload::PushButton3_Action() { LinkOpener::open(CourseDownload::webPageUrl(m_server).toString()); }

void frmDownload::EnableMenuItems() { update(); }

void frmDownload::Event_Close() { WindowRegistry::show(WindowNames::ManageCourses); }

void frmDownload::closeEvent(QCloseEvent *event)
{
    // m_closed makes the closing work happen once and stops request() from starting anything
    // afterwards.
    if (!m_closed) {
        m_closed = true;
        // What is still under way is dropped: nothing more is written or shown.
        const QSet<QNetworkReply *> underWay = m_underWay;
        m_underWay.clear();
        for (QNetworkReply *reply : underWay) {
            // Cut before abort(), so the finished signal the abort brings never reaches
            // replyFinished.
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            reply->deleteLater();
        }
        Event_Close();
    }
    event->accept();
}

// ---- Requests and replies -----------------------------------------------------

void frmDownload::request(const QUrl &url, Kind kind, const QString &rowText)
{
    if (m_closed)
        return;
    // Checked again here, since the list address comes from a setting and a course address from
    // the list.
    if (!CourseDownload::isRequestable(url)) {
        Module1::ShowMessageBox(ParseError, 2);
        return;
    }
    QNetworkRequest request(url);
    // Copied into each request, so a later setTransferTimeout only changes later requests.
    request.setTransferTimeout(s_transferTimeout);
    // Every redirect is checked: only to another web address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = TCPSocket1->get(request);
    // Kind and row live on the reply, so how it is taken does not depend on myMode or on the list
    // at the time it arrives.
    reply->setProperty(KindProperty, int(kind));
    reply->setProperty(RowProperty, rowText);
    // Recorded before any of its signals can fire; takeReply only handles replies it finds here.
    m_underWay.insert(reply);
    // Under UserVerifiedRedirectPolicy a redirect is followed only once redirectAllowed is
    // emitted; otherwise giveUp aborts the reply and marks it refused.
    connect(reply, &QNetworkReply::redirected, this, [reply](const QUrl &target) {
        if (CourseDownload::isRequestable(target))
            emit reply->redirectAllowed();
        else
            giveUp(reply, RefusedRedirectProperty);
    });
    // total is -1 while the size is unknown, so then only the bytes received count; either one
    // passing maxBodyBytes stops the transfer.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        if (received > CourseDownload::maxBodyBytes() || total > CourseDownload::maxBodyBytes())
            giveUp(reply, TooLargeProperty);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
}

void frmDownload::giveUp(QNetworkReply *reply, const char *reason)
{
    // One abort per reply: the first reason stands, and whatever the abort
    // still brings (more progress, another redirect) changes nothing.
    if (reply->isFinished() || reply->property(GivenUpProperty).toBool())
        return;
    reply->setProperty(GivenUpProperty, true);
    reply->setProperty(reason, true);
    // abort() still ends the reply with finished, so replyFinished takes it up the usual way.
    reply->abort();
}

void frmDownload::replyFinished(QNetworkReply *reply)
{
    // This runs while the reply announces its end, perhaps inside an abort
    // that has not finished yet: nothing more of the reply is heard, and it
    // is taken up once control is back in the event loop.
    disconnect(reply, nullptr, this, nullptr);
    // A zero-delay timer with this as context: if the window is deleted first, the call never
    // runs.
    QTimer::singleShot(0, this, [this, reply] { takeReply(reply); });
}

void frmDownload::takeReply(QNetworkReply *reply)
{
    // A reply dropped by closing the window meanwhile is gone already.
    if (!m_underWay.remove(reply))
        return;
    // Everything is read off the reply, which then goes, so that the
    // transfer has ended before a message runs the event loop.
    std::unique_ptr<QNetworkReply> owned(reply);
    const auto kind = Kind(reply->property(KindProperty).toInt());
    const QString rowText = reply->property(RowProperty).toString();
    const bool tooLarge = reply->property(TooLargeProperty).toBool();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A redirect to anything but a web address is never followed (here or,
    // for some schemes, by the HTTP client itself).
    const bool refusedRedirect =
        reply->property(RefusedRedirectProperty).toBool()
        || (status.isValid() && CourseDownload::isRefusedRedirect(status.toInt(), reply->url(), reply->rawHeader("Location")));
    const QNetworkReply::NetworkError error = reply->error();
    // A too-large or refused reply is never read; its body stays empty.
    const QByteArray body = tooLarge || refusedRedirect ? QByteArray() : reply->readAll();
    owned.reset();

    // The order picks the one message: size first, then a refused redirect, then a non-2xx status
    // (a 404 shows "Code - 404" even though a network error is set too), and the network error
    // code only when there was no status.
    if (tooLarge)
        Module1::ShowMessageBox(ParseError, 2);
    else if (refusedRedirect)
        Module1::ShowMessageBox(NotAWebAddress, 2);
    else if (status.isValid() && !CourseDownload::isSuccessStatus(status.toInt()))
        TCPSocket1_Error(status.toInt());
    else if (error != QNetworkReply::NoError)
        TCPSocket1_Error(int(error));
    else
        TCPSocket1_PageReceived(kind, rowText, body);
}

void frmDownload::TCPSocket1_PageReceived(Kind kind, const QString &rowText, const QByteArray &body)
{
    // Exceptions from reading the list or storing the course end in the parse message.
    try {
        if (kind == Kind::CourseFile)
            storeCourseFile(rowText, body);
        else
            showCourseList(body);
    } catch (const std::exception &) {
        Module1::ShowMessageBox(ParseError, 2);
    }
}

void frmDownload::TCPSocket1_Error(int code)
{
    // code is either an HTTP status or a QNetworkReply::NetworkError value; the message does not
    // tell which.
    Module1::ShowMessageBox(QStringLiteral("Error communicating with website. Code - ") + QString::number(code), 2);
}

void frmDownload::showCourseList(const QByteArray &body)
{
    // An empty 2xx body is reported as no data, not as a parse error.
    if (body.isEmpty()) {
        Module1::ShowMessageBox(QStringLiteral("No data available"), 1);
        return;
    }
    const CourseDownload::CourseList list = CourseDownload::readCourseList(body);
    // Rows and addresses are appended together, so row i and myURLs[i] stay paired; an entry
    // without an address still gets a row.
    for (const CourseDownload::Entry &entry : list.entries) {
        ListBox1->addItem(entry.name);
        myURLs << entry.address;
        Module1::YieldToMusic();
    }
    // The entries read before the broken one stay listed behind the message.
    if (!list.complete)
        Module1::ShowMessageBox(ParseError, 2);
}

void frmDownload::storeCourseFile(const QString &rowText, const QByteArray &body)
{
    // The name comes from the clock and the row text; storeCourse takes the next free name when
    // that one exists.
    const auto result = CourseDownload::storeCourse(CourseFolder::folder(), Clock::instance().now(), rowText, body);
    // Every result but Stored shows the same parse message, whether the body was no course, there
    // was no place or the write failed.
    if (result == CourseDownload::StoreResult::Stored)
        Module1::ShowMessageBox(QStringLiteral("Download complete."), 0);
    else
        Module1::ShowMessageBox(ParseError, 2);
}
