// Kalvo d'un membre, lancé par les tests dans un processus à part : la vraie fenêtre principale,
// dans le dossier courant pris comme dossier d'application, menée par des lignes sur l'entrée
// standard. Le vrai programme ne se lance qu'une fois par utilisateur : celui-ci, sans le verrou
// de l'instance unique, peut tourner en plusieurs exemplaires.
// Entrée, une commande par ligne : "connexion", "reconnexion", "deconnexion", "choisit <pseudo>"
// (page Message, clic sur le membre dans la liste), "ecrit <texte>" (le message, puis Envoyer),
// "repond oui" ou "repond non" (réponse à la prochaine question), "quitte" (fermeture de la fenêtre).
// Sortie : "demarre", puis "fait <commande>" ou "refus <commande>" après chaque commande ; à chaque
// changement de ce que la fenêtre montre, un bloc "vue" … "fin" de lignes "etat", "statut0",
// "statut1", "connecte" (une par entrée de la liste), "recu" (une par ligne des messages reçus) et
// "dialogue" (une par boîte montrée), chaque valeur après une tabulation.
#include "main/app/ApplicationKalvo.h"
#include "main/app/TForm1.h"
#include "main/capture/ChargeurModule.h"
#include "main/capture/Navigateur.h"
#include "support/DialoguesScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

void ecritLigne(const QString& ligne)
{
    std::fputs((ligne + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class Pilote : public QObject
{
public:
    Pilote(TForm1& fenetre, DialoguesScript& script)
        : m_fenetre(fenetre)
        , m_script(script)
        , m_entree(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_entree, &QSocketNotifier::activated, this, &Pilote::lit);
        // La vue est comparée à la dernière écrite : rien ne signale qu'un panneau de la barre
        // d'état a changé.
        connect(&m_guet, &QTimer::timeout, this, &Pilote::montreSiChange);
        m_guet.start(10);
    }

private:
    template <class W> W* c(const char* nom) const { return m_fenetre.findChild<W*>(QLatin1String(nom)); }

    QString vue() const
    {
        QStringList lignes{QStringLiteral("vue"),
                           QStringLiteral("etat\t") + c<QLineEdit>("Editmessage")->text(),
                           QStringLiteral("statut0\t") + m_fenetre.panneauStatut(0)->text(),
                           QStringLiteral("statut1\t") + m_fenetre.panneauStatut(1)->text()};
        const QListWidget* liste = c<QListWidget>("ListBox5");
        for (int i = 0; i < liste->count(); ++i)
            lignes << QStringLiteral("connecte\t") + liste->item(i)->text();
        const QString recus = c<QPlainTextEdit>("RichEdit4")->toPlainText();
        if (!recus.isEmpty())
            for (const QString& recu : recus.split(u'\n'))
                lignes << QStringLiteral("recu\t") + recu;
        for (const DialoguesScript::Appel& appel : m_script.appels())
            lignes << QStringLiteral("dialogue\t") + QString::fromUtf8(nomGenre(appel.genre)) + u'\t' +
                          appel.titre + u'\t' + appel.texte;
        lignes << QStringLiteral("fin");
        return lignes.join(u'\n');
    }

    void montreSiChange()
    {
        const QString v = vue();
        if (v == m_derniereVue)
            return;
        m_derniereVue = v;
        ecritLigne(v);
    }

    void lit()
    {
        char tampon[4096];
        const ssize_t n = ::read(STDIN_FILENO, tampon, sizeof tampon);
        if (n <= 0) {
            // Le test est parti sans dire "quitte" : le programme s'arrête sans rien demander.
            m_entree.setEnabled(false);
            QCoreApplication::exit(1);
            return;
        }
        m_recu.append(tampon, n);
        qsizetype fin;
        while ((fin = m_recu.indexOf('\n')) >= 0) {
            const QString commande = QString::fromUtf8(m_recu.left(fin));
            m_recu.remove(0, fin + 1);
            const bool faite = execute(commande);
            montreSiChange();
            ecritLigne((faite ? QStringLiteral("fait ") : QStringLiteral("refus ")) + commande);
        }
    }

    bool execute(const QString& commande)
    {
        const QString verbe = commande.section(u' ', 0, 0);
        const QString argument = commande.section(u' ', 1);
        if (verbe == u"connexion" || verbe == u"reconnexion" || verbe == u"deconnexion") {
            montrePage("TabSheetConnexion");
            const char* bouton = verbe == u"connexion"     ? "RbButton49"
                                 : verbe == u"reconnexion" ? "RbButton56"
                                                           : "RbButton50";
            auto* b = c<QPushButton>(bouton);
            if (!b->isVisible())
                return false;
            b->click();
            return true;
        }
        if (verbe == u"choisit")
            return choisit(argument);
        if (verbe == u"ecrit") {
            c<QLineEdit>("Edit23")->setText(argument);
            auto* envoi = c<QPushButton>("BoutonEnvoi");
            if (!envoi->isEnabled())
                return false;
            envoi->click();
            return true;
        }
        if (verbe == u"repond" && (argument == u"oui" || argument == u"non")) {
            m_script.repond(argument == u"oui");
            return true;
        }
        if (verbe == u"quitte") {
            m_guet.stop();
            m_entree.setEnabled(false);
            m_fenetre.close();
            return true;
        }
        return false;
    }

    // L'onglet Connect et l'une de ses pages.
    void montrePage(const char* page)
    {
        c<QTabWidget>("PageControl1")->setCurrentWidget(c<QWidget>("TabSheetConnect"));
        c<QTabWidget>("PageControlConnect")->setCurrentWidget(c<QWidget>(page));
    }

    // Comme l'utilisateur : la page Message, puis un clic sur le membre dans la liste.
    bool choisit(const QString& pseudo)
    {
        montrePage("TabSheetMessage");
        auto* liste = c<QListWidget>("ListBox5");
        for (int i = 0; i < liste->count(); ++i) {
            QListWidgetItem* membre = liste->item(i);
            if (!membre->text().startsWith(pseudo + u' '))
                continue;
            liste->scrollToItem(membre);
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(membre).center());
            return true;
        }
        return false;
    }

    TForm1& m_fenetre;
    DialoguesScript& m_script;
    QSocketNotifier m_entree;
    QTimer m_guet;
    QByteArray m_recu;
    QString m_derniereVue;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Navigateur::prepareMoteur();
    // Les modules sont construits à côté de Kalvo, pas à côté de ce programme.
    Capture::remplaceDossierModules(QStringLiteral(KALVO_DOSSIER_MODULES));
    ApplicationKalvo app(argc, argv);
    DialoguesScript script;
    TForm1 fenetre;
    fenetre.show();
    if (!fenetre.demarre()) {
        ecritLigne(QStringLiteral("echec ") + script.textes().join(u' '));
        return 1;
    }
    Pilote pilote(fenetre, script);
    ecritLigne(QStringLiteral("demarre"));
    return QApplication::exec();
}
