// Chargement des modules dans les tests : un dossier de modules vide le temps d'un test, et les
// messages du journal reçus pendant ce temps (le moteur du navigateur écrit aussi depuis ses fils).
#pragma once

#include "main/capture/ChargeurModule.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the module loader at an empty temporary folder while the object lives; whatever
// Capture::remplaceDossierModules returns is kept and handed back to it on destruction.
class DossierModulesVide
{
public:
    DossierModulesVide()
        : m_precedent(Capture::remplaceDossierModules(m_vide.path()))
    {
    }
    ~DossierModulesVide() { Capture::remplaceDossierModules(m_precedent); }
    DossierModulesVide(const DossierModulesVide&) = delete;
    DossierModulesVide& operator=(const DossierModulesVide&) = delete;

    QString path() const { return m_vide.path(); }

private:
    // Declared before m_precedent so it is built first and its path is valid in m_precedent's
    // initializer; it is also still on disk while the destructor body restores the previous
    // folder.
    QTemporaryDir m_vide;
    QString m_precedent;
};

// Collects log messages while alive, through a static pointer shared with the Qt message handler;
// recoit may run on other threads, so each access takes the same mutex. Messages are stored, not
// passed to the previous handler.
class JournalDeTest
{
public:
    JournalDeTest()
    {
        const QMutexLocker verrou(&mutex());
        courant() = this;
        m_precedent = qInstallMessageHandler(&JournalDeTest::recoit);
    }
    ~JournalDeTest()
    {
        // The previous handler is put back before the pointer is cleared, so no message reaches
        // this object once destruction begins.
        qInstallMessageHandler(m_precedent);
        const QMutexLocker verrou(&mutex());
        courant() = nullptr;
    }
    JournalDeTest(const JournalDeTest&) = delete;
    JournalDeTest& operator=(const JournalDeTest&) = delete;

    QStringList messages() const
    {
        const QMutexLocker verrou(&mutex());
        return m_messages;
    }

private:
    static JournalDeTest*& courant()
    {
        static JournalDeTest* journal = nullptr;
        return journal;
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static void recoit(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        const QMutexLocker verrou(&mutex());
        if (courant())
            courant()->m_messages << message;
    }

    QtMessageHandler m_precedent = nullptr;
    QStringList m_messages;
};
