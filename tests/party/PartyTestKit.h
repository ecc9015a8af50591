#pragma once
// A temporary home for the party window: documents with a courses folder,
// the settings folder with its "Vira.ini", the global state filled as at
// start-up, recorded dialogs, and course files made on demand.
#include "hub/App.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "WindowCatalog.h"
#include "app/iniClass.h"
#include "course/CourseDocument.h"
#include "net/NetProtocol.h"
#include "party/frmNetwork.h"
#include "party/frmPlayers.h"
#include "platform/Dialogs.h"
#include "support/RunState.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QtTest>
#include <memory>
#include <vector>

namespace PartyTestKit {

struct Home
{
    // initialize: fill the global state through the start-up step (needs
    // the run tree's pictures); otherwise only the records and the
    // preferences file are made.
    explicit Home(bool ownResources = false, bool initialize = true) : folders(ownResources)
    {
        coursesDir = folders.folders.documents + QStringLiteral("/Quillmere Rira-Vira/Courses");
        QDir().mkpath(coursesDir);
        const QString settings = folders.folders.applicationSupport + QStringLiteral("/QuillmereDeze");
        QDir().mkpath(settings);
        iniPath = settings + QStringLiteral("/Vira.ini");
        RunState::reset();
        if (initialize)
            App::Initialize();
        else
            Module1::myINI = std::make_shared<iniClass>(iniPath);
        WindowCatalog::registerAll();
        // Hosting and joining here only change the party window: no socket
        // is opened and no address is tried.
        frmNetwork::UseSockets = false;
    }
    ~Home()
    {
        if (frmPlayers *window = frmPlayers::existing())
            window->close();
        frmNetwork::closeExisting();
        frmNetwork::UseSockets = true;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void store(const QString &section, const QString &key, const QString &value)
    {
        iniClass(iniPath).SetPreference(section, key, value);
    }
    // The stored value, or a null text when the key is absent.
    QString stored(const QString &section, const QString &key) const
    {
        QString value;
        if (iniClass(iniPath).GetPreference(section, key, value) == 0)
            return {};
        return value;
    }

    // A course file named `fileName` whose CourseName is `courseName`.
    QString addCourse(const QString &fileName, const QString &courseName) const
    {
        QDomDocument doc;
        if (!CourseDocument::parse(CourseDocument::newCourseText(), doc))
            return {};
        CourseDocument::putValue(CourseDocument::courseNameElement(doc), courseName);
        return addFile(fileName, CourseDocument::serialize(doc));
    }
    QString addFile(const QString &fileName, const QByteArray &bytes) const
    {
        const QString path = coursesDir + u'/' + fileName;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

    // Opens the window as the hub does.
    frmPlayers *open()
    {
        if (!WindowRegistry::show(QStringLiteral("frmPlayers")))
            return nullptr;
        return frmPlayers::existing();
    }
    // Closes the window for good (saving the party).
    static void close()
    {
        if (frmPlayers *window = frmPlayers::existing())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempFolders folders;
    RecordingDialogs dialogs;
    QString coursesDir;
    QString iniPath;
};

// The first of four consecutive ports that are free on this machine now,
// for the network tests: the system names a free port, and the three after
// it must be free as well. The game's own ports (2001 to 2004) are never
// chosen, so a game hosting on this machine meanwhile is left alone.
inline int freePortBase()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::Any, 0))
            continue;
        const int base = probe.serverPort();
        if (base + NetProtocol::Slots - 1 > 65535
            || (base <= NetProtocol::FirstPort + NetProtocol::Slots - 1 && base + NetProtocol::Slots - 1 >= NetProtocol::FirstPort))
            continue;
        std::vector<std::unique_ptr<QTcpServer>> others;
        bool free = true;
        for (int k = 1; k < NetProtocol::Slots && free; ++k) {
            others.push_back(std::make_unique<QTcpServer>());
            free = others.back()->listen(QHostAddress::Any, quint16(base + k));
        }
        if (free)
            return base;
    }
    qFatal("no four consecutive free network ports");
    return 0;
}

// This process's port base, chosen once.
inline int testPortBase()
{
    static const int base = freePortBase();
    return base;
}

}
