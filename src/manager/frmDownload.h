#pragma once
// "Quillmere Rira-Vira Course Downloads": asks the course server for its
// course list when it opens, shows the courses' names, and "Download" stores
// the chosen course as a new file in the courses folder. Closing it brings
// up a new course manager, which lists the new files.
//
// Every request carries what it was made for (the course list, or a course
// file and the row it was asked for), so a reply is always taken the way it
// was requested, and the stored file is named after the row that was chosen
// when "Download" was pressed. A reply only counts with a 2xx status; a
// course file only when its body is a whole course. Replies still under way
// when the window closes are dropped unread.
#include "ui/ViraWindow.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

class QLabel;
class QListWidget;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

class frmDownload : public ViraWindow, public SingleInstance<frmDownload>
{
    Q_OBJECT
public:
    static constexpr int ContentWidth = 349;
    static constexpr int ContentHeight = 190;

    frmDownload();
    ~frmDownload() override;

    // Creates the window when needed, shows it and brings it to the front.
    static void Show();

    // How long a transfer may take before it is given up (tests shorten it).
    static void setTransferTimeout(int milliseconds);
    static int transferTimeout();

    // ---- Controls ------------------------------------------------------------
    QLabel *StaticText1 = nullptr;      // "Available Courses:"
    QPushButton *PushButton3 = nullptr; // "Courses Web Site"
    QListWidget *ListBox1 = nullptr;    // the courses' names
    QPushButton *PushButton1 = nullptr; // "Close" (Return and Escape)
    QPushButton *PushButton2 = nullptr; // "Download"
    QNetworkAccessManager *TCPSocket1 = nullptr; // every request of the window

    // The address of each row: myURLs[i] belongs to row i (empty for an entry
    // that broke off after its name).
    QStringList myURLs;
    // What the last request asked for: 0 the course list, 1 a course file.
    int myMode = 0;

    // ---- Handlers --------------------------------------------------------------
    void Event_Open();  // asks for the course list
    void Event_Close(); // shows the course manager
    void PushButton1_Action(); // "Close"
    void PushButton2_Action(); // "Download"
    void PushButton3_Action(); // "Courses Web Site"
    void EnableMenuItems() override;

    // The selected row, or -1 when none is selected.
    int selectedRow() const;
    // Requests not yet answered.
    int requestsUnderWay() const { return int(m_underWay.size()); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Kind { CourseList, CourseFile };
    void request(const QUrl &url, Kind kind, const QString &rowText);
    // Ends a reply early for `reason` (a flag set on it), once.
    static void giveUp(QNetworkReply *reply, const char *reason);
    // The reply has ended (or was given up): taken up by takeReply from the
    // event loop, which shows the one message and deletes the reply.
    void replyFinished(QNetworkReply *reply);
    void takeReply(QNetworkReply *reply);
    // A 2xx reply with its whole body.
    void TCPSocket1_PageReceived(Kind kind, const QString &rowText, const QByteArray &body);
    // A failed request: the HTTP status when there was one, else the
    // network error code.
    void TCPSocket1_Error(int code);
    void showCourseList(const QByteArray &body);
    void storeCourseFile(const QString &rowText, const QByteArray &body);

    QSet<QNetworkReply *> m_underWay;
    bool m_closed = false;
    QUrl m_server; // the course server's base, looked up when the window opened
};
