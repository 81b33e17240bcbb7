// Chargement des modules dans les tests : un dossier de modules vide le temps d'un test, et les
// messages du journal reçus pendant ce temps.
#pragma once

#include "main/capture/ChargeurModule.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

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
    QTemporaryDir m_vide;
    QString m_precedent;
};

class JournalDeTest
{
public:
    JournalDeTest()
        : m_precedent(qInstallMessageHandler(&JournalDeTest::recoit))
    {
        courant() = this;
    }
    ~JournalDeTest()
    {
        courant() = nullptr;
        qInstallMessageHandler(m_precedent);
    }
    JournalDeTest(const JournalDeTest&) = delete;
    JournalDeTest& operator=(const JournalDeTest&) = delete;

    const QStringList& messages() const { return m_messages; }

private:
    static JournalDeTest*& courant()
    {
        static JournalDeTest* journal = nullptr;
        return journal;
    }
    static void recoit(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (courant())
            courant()->m_messages << message;
    }

    QtMessageHandler m_precedent;
    QStringList m_messages;
};
